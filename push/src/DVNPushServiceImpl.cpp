/*
 * Holds what both kinds of client share: the backend client, the subscribed ids, the decoders, the
 * sink and the group id. Answers that have no receiver of their own reach onResponse. It filters
 * them by error code and push type, then hands them to the subclass. Page answers go through a
 * proxy that can outlive the client, and onResponse drops every answer until a start has set the
 * sink and the decoders.
 */
#include "details/DVNPushServiceImpl.h"

#include "details/DVNPushServiceProxy.h"
#include "details/MessageContextDecoder.h"
#include "details/PrjIdSubscribeMgr.h"
#include "BackendCommands.h"
#include "details/PushLog.h"

DVNPushServiceImpl::DVNPushServiceImpl(int pushType)
    : m_client(ProgramOnline)
    , m_pushType(pushType)
    , m_subscriptions(std::make_shared<PrjIdSubscribeMgr>())
    , m_proxy(new DVNPushServiceProxy(this))
{
}

DVNPushServiceImpl::~DVNPushServiceImpl()
{
    shutdown();
}

// Closes the client before detaching the proxy, so no new answer reaches this object. Both steps
// are guarded, so the base and subclass destructors may each call this.
void DVNPushServiceImpl::shutdown()
{
    if (m_started) {
        m_client.close();
        m_started = false;
    }
    if (m_proxy) {
        m_proxy->detach();
        m_proxy = nullptr;
    }
}

bool DVNPushServiceImpl::start(const QString& userId, IPushServiceSink* sink)
{
    // The decoders and sink are published under the state lock only once the client has opened.
    auto decoders = std::make_shared<MessageContextDecoder>();
    if (!m_client.open(userId, this)) {
        qCDebug(lcPush) << "push service start failed !";
        m_started = false;
        return false;
    }
    m_started = true;
    {
        QMutexLocker lock(&m_stateLock);
        m_decoders = std::move(decoders);
        m_sink = sink;
    }
    m_proxy->setSink(sink);
    onStarted(userId);
    return true;
}

void DVNPushServiceImpl::stop()
{
    if (m_started) {
        m_client.close();
        m_started = false;
    }
    onStopped();
}

bool DVNPushServiceImpl::subscribe(const QString& id)
{
    m_subscriptions->add(id);
    pb_hxr_req_helper request;
    buildSubscribeRequest(id, request);
    // No receiver of its own: the answer reaches onResponse.
    const bool posted = m_client.post(request, nullptr);
    if (!posted)
        qCDebug(lcPush) << "subscribe failed !";
    return posted;
}

void DVNPushServiceImpl::unsubscribe(const QString& id)
{
    m_subscriptions->remove(id);
}

void DVNPushServiceImpl::getMsgs(int first, int count)
{
    postPageRequest(first, count, groupId());
}

void DVNPushServiceImpl::postPageRequest(int first, int count, const QString& groupId)
{
    pb_hxr_req_helper request(CmdGroupMessages);
    request->add_f_i_args(first);
    request->add_f_i_args(count);
    request.addArgs_s(groupId);
    // The proxy holds one reference for each page answer it is owed. When the post fails, that
    // reference is taken back, because no answer will come to release it.
    m_proxy->expectAnswer();
    if (m_client.post(request, m_proxy))
        return;
    m_proxy->cancelAnswer();
    // Nobody would hear of the lost page otherwise.
    qCDebug(lcPush) << "getMsgs failed !";
    if (IPushServiceSink* target = sink())
        target->onError(HXR_NOT_OPENED);
}

void DVNPushServiceImpl::onResponse(NetResponse& response)
{
    std::shared_ptr<MessageContextDecoder> decoders;
    IPushServiceSink* target = nullptr;
    {
        QMutexLocker lock(&m_stateLock);
        decoders = m_decoders;
        target = m_sink;
    }
    if (!target || !decoders)
        return;  // not started yet

    const int cmd = response.cmd();
    // An error answer reaches the sink only for commands the subclass reports. Other error answers
    // fall through to decoding and handling.
    if (response.code() != 0 && reportsErrorFor(cmd)) {
        target->onError(response.code());
        return;
    }
    int type = 0;
    // Commands the subclass handles itself skip decoding. Any other answer is passed on only when
    // its decoded push type matches this client's, so a project-feed client ignores related-to-me
    // messages.
    if (handlesCommand(cmd) || (decoders->decode(response, type) && type == m_pushType))
        handleResponse(response);
}

void DVNPushServiceImpl::deliverMessage(NetResponse& response)
{
    IPushServiceSink* target = sink();
    if (!target)
        return;
    MessageContext context;
    context.cmd = response.cmd();
    context.message = response.get();
    target->onReceiveMessage(context);
}

QString DVNPushServiceImpl::groupId() const
{
    QMutexLocker lock(&m_stateLock);
    return m_groupId;
}

IPushServiceSink* DVNPushServiceImpl::sink() const
{
    QMutexLocker lock(&m_stateLock);
    return m_sink;
}

void DVNPushServiceImpl::onStarted(const QString&)
{
}

void DVNPushServiceImpl::onStopped()
{
}

bool DVNPushServiceImpl::handlesCommand(int) const
{
    return false;
}

bool DVNPushServiceImpl::reportsErrorFor(int) const
{
    return true;
}
