#include "details/ClientImpl.h"

#include <QDebug>

namespace hxr {
namespace {

QByteArray serialise(const pb_req_t_req& request)
{
    QByteArray bytes(int(request.ByteSizeLong()), Qt::Uninitialized);
    request.SerializeToArray(bytes.data(), bytes.size());
    return bytes;
}

} // namespace

HXRDataReceiverAdaptor::HXRDataReceiverAdaptor(INetResponseReceiver* receiver, bool oneShot)
    : m_receiver(receiver)
    , m_oneShot(oneShot)
{
}

void HXRDataReceiverAdaptor::onData(const __HXRNetArg& arg)
{
    NetResponse response;
    response.fromNetArgs(arg);
    m_receiver->onResponse(response);
    if (m_oneShot)
        release();
}

OnlineClientImpl::~OnlineClientImpl()
{
    // The handle first: it unregisters the adaptor, so no push reaches a deleted one.
    m_transport = nullptr;
    m_client.reset();
    m_adaptor.reset();
}

bool OnlineClientImpl::open(const QString& uid, INetResponseReceiver* receiver)
{
    m_transport = nullptr;
    m_client.reset();
    m_client = makeReleasingShared<IDVNClient>(createDVNClient());
    if (receiver)
        m_adaptor = makeReleasingShared<HXRDataReceiverAdaptor>(
            new BaseImpl<HXRDataReceiverAdaptor>(receiver, false));
    m_transport = m_client->open(uid, m_adaptor.get());
    return m_transport != nullptr;
}

void OnlineClientImpl::close()
{
    if (m_client)
        m_client->close();
    m_transport = nullptr;
}

bool OnlineClientImpl::post(const pb_req_t_req& request, INetResponseReceiver* receiver)
{
    if (!m_transport)
        return false;
    const QByteArray bytes = serialise(request);
    if (!receiver)
        return m_transport->post(request.f_cmd(), bytes, nullptr);
    auto* adaptor = new BaseImpl<HXRDataReceiverAdaptor>(receiver, true);
    const bool queued = m_transport->post(request.f_cmd(), bytes, adaptor);
    if (!queued)
        adaptor->release();
    return queued;
}

bool OnlineClientImpl::send(const pb_req_t_req& request, NetResponse& response, int timeoutMs)
{
    // Refused without an answer (not open, or the connection is down): the
    // response says "not sent" instead of keeping stale values.
    __HXRNetArg arg;
    arg.code = HXR_NOT_OPENED;
    arg.cmd = request.f_cmd();
    const bool sent = m_transport && m_transport->send(request.f_cmd(), serialise(request), arg, timeoutMs);
    response.fromNetArgs(arg);
    if (response.code() != 0) {
        qDebug().nospace() << "send data error , code is " << response.code() << ",cmd is " << request.f_cmd();
        return false;
    }
    return sent;
}

bool OfflineClientImpl::open(const QString&, INetResponseReceiver* receiver)
{
    m_receiver = receiver;
    return true;
}

bool OfflineClientImpl::send(const pb_req_t_req& request, NetResponse& response, int)
{
    __HXRNetArg arg;
    arg.code = 0;
    arg.sequence = -1;
    arg.cmd = request.f_cmd();
    response.fromNetArgs(arg);
    return true;
}

bool OfflineClientImpl::post(const pb_req_t_req& request, INetResponseReceiver* receiver)
{
    NetResponse response;
    const bool sent = send(request, response, 5000);
    INetResponseReceiver* target = receiver ? receiver : m_receiver;
    if (target)
        target->onResponse(response);
    return sent;
}

} // namespace hxr
