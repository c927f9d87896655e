#include "details/KXDataPushServiceImpl.h"

#include "details/PushLog.h"

namespace {

void destroy(MessageContext* context)
{
    delete context->message;
    delete context;
}

} // namespace

KXDataPushServiceImpl* KXDataPushServiceImpl::instance()
{
    static KXDataPushServiceImpl service;
    return &service;
}

KXDataPushServiceImpl::KXDataPushServiceImpl()
    : m_client(ProgramOnline)
{
    qRegisterMetaType<MessageContext*>();
    // Emitted on the transport's thread, so the slot runs from the owner's event queue.
    connect(this, &KXDataPushServiceImpl::dispatchMessage, this, &KXDataPushServiceImpl::dispatchMessage_s,
            Qt::AutoConnection);
}

KXDataPushServiceImpl::~KXDataPushServiceImpl()
{
    // No push may arrive while the queue is emptied.
    stop();
    QMutexLocker lock(&m_queuedLock);
    for (MessageContext* context : qAsConst(m_queued))
        destroy(context);
    m_queued.clear();
}

bool KXDataPushServiceImpl::start(const QString& userId)
{
    const bool opened = m_client.open(userId, this);
    if (!opened)
        qCDebug(lcPush) << "data push service: the client did not open";
    m_started = opened;
    return opened;
}

void KXDataPushServiceImpl::stop()
{
    if (!m_started)
        return;
    m_client.close();
    m_started = false;
}

void KXDataPushServiceImpl::attach(KxDataPushServiceObserver* observer)
{
    if (!observer)
        return;
    QWriteLocker lock(&m_lock);
    m_observers.append(observer);
}

void KXDataPushServiceImpl::detach(KxDataPushServiceObserver* observer)
{
    QWriteLocker lock(&m_lock);
    m_observers.removeAll(observer);
}

bool KXDataPushServiceImpl::isAttached(KxDataPushServiceObserver* observer) const
{
    QReadLocker lock(&m_lock);
    return m_observers.contains(observer);
}

void KXDataPushServiceImpl::onResponse(NetResponse& response)
{
    // The transport destroys the response after this call: the observers get a copy.
    auto* context = new MessageContext;
    context->cmd = response.cmd();
    context->message = new pb_clt_t_user(*response.get());
    {
        QMutexLocker lock(&m_queuedLock);
        m_queued.append(context);
    }
    emit dispatchMessage(context);
}

void KXDataPushServiceImpl::dispatchMessage_s(MessageContext* message)
{
    {
        QMutexLocker lock(&m_queuedLock);
        if (!m_queued.removeOne(message))
            return;  // not one of ours
    }
    // The observers run without the lock, so that one may attach or detach
    // from inside its callback; each entry is checked again right before its
    // call, so a detached observer is not called any more.
    QList<KxDataPushServiceObserver*> snapshot;
    {
        QReadLocker lock(&m_lock);
        snapshot = m_observers;
    }
    for (KxDataPushServiceObserver* observer : qAsConst(snapshot)) {
        if (isAttached(observer))
            observer->onReceiveMessage(*message);
    }
    destroy(message);
}

int KXDataPushServiceImpl::queuedCount() const
{
    QMutexLocker lock(&m_queuedLock);
    return m_queued.size();
}
