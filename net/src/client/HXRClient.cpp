#include "HXRClient.h"

#include "details/ClientImpl.h"

HXRClient::HXRClient(ProgramState state)
    : m_impl(state == ProgramOnline ? static_cast<IHXRClientImpl*>(new BaseImpl<hxr::OnlineClientImpl>())
                                    : static_cast<IHXRClientImpl*>(new BaseImpl<hxr::OfflineClientImpl>()))
{
}

HXRClient::~HXRClient()
{
    m_impl->release();
}

bool HXRClient::open(const QString& uid, INetResponseReceiver* receiver)
{
    return m_impl->open(uid, receiver);
}

void HXRClient::close()
{
    m_impl->close();
}

bool HXRClient::post(const pb_req_t_req& request, INetResponseReceiver* receiver)
{
    return m_impl->post(request, receiver);
}

bool HXRClient::send(const pb_req_t_req& request, NetResponse& response, int timeoutMs)
{
    return m_impl->send(request, response, timeoutMs);
}

bool HXRClient::execute(const pb_req_t_req& request, int timeoutMs)
{
    NetResponse response;
    return send(request, response, timeoutMs) && response.code() == 0;
}
