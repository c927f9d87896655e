/*
 * Wraps the HXRCNet singleton: a count of open() calls runs the opening steps on the first open
 * only, requests pass through with a default time-out, and push messages that HXRCNet hands to
 * dispatchPush reach every registered receiver. Opening sets the push callback and channel first,
 * then the cipher and connection only when the configuration has a host.
 */
#include "details/HXRCNetFacade.h"

#include "details/NetLog.h"

#include <QDebug>

namespace hxr {

namespace {
constexpr int kDefaultTimeoutSeconds = 5;
}

HXRCNetFacade& HXRCNetFacade::instance()
{
    // Allocated once and never deleted, so the instance, and the this that the push callback
    // captures, stay valid even during static destruction.
    static HXRCNetFacade* const facade = new HXRCNetFacade();
    return *facade;
}

HXRCNetFacade::HXRCNetFacade()
    : m_config(ServerConfig::forTransport())
{
}

bool HXRCNetFacade::open()
{
    std::lock_guard<std::mutex> lock(m_openMutex);
    // Post-increment: only the call that takes the count from 0 to 1 runs the opening steps, and
    // every call returns true.
    if (m_openCount++ == 0)
        runOpeningSteps();
    return true;
}

void HXRCNetFacade::close()
{
    std::lock_guard<std::mutex> lock(m_openMutex);
    // Only lowers the count, never below zero; nothing here closes the connection.
    if (m_openCount > 0)
        --m_openCount;
}

void HXRCNetFacade::runOpeningSteps()
{
    HXRCNet& net = HXRCNet::instance();
    net.setPushCallback([this](__HXRNetArg arg) { dispatchPush(arg); });
    net.setChannel(std::uint16_t(m_config.channel()));
    if (!m_config.hasHost()) {
        // Nothing to connect to: the transport stays unopened and refuses every request.
        qCDebug(lcNet) << "HXRCNetFacade open: no backend host in the server configuration";
        return;
    }
    net.setCipher(m_config.client().body_key, m_config.client().check_start);
    net.open(m_config.firstHostIp().toStdString(), m_config.firstHostPort(), std::uint32_t(m_config.version()));
    qCritical() << "HXRCNetFacade open";
}

void HXRCNetFacade::StartHeartBeat(int uin)
{
    // exchange stores the new uin and returns the old one, so asking again for the same uin does
    // nothing.
    if (m_heartbeatUin.exchange(uin) == uin)
        return;
    qCritical() << "HXRCNetFacade StartHeartBeat" << uin;
    HXRCNet::instance().StartHeartBeat(uin);
}

bool HXRCNetFacade::isConnected() const
{
    return HXRCNet::instance().isConnected();
}

bool HXRCNetFacade::request(std::uint32_t uin, int cmd, const QByteArray& body, NetCallback callback,
                            const int* timeoutSeconds)
{
    // A null pointer means the default: passing nullptr waits 5 seconds.
    const int seconds = timeoutSeconds ? *timeoutSeconds : kDefaultTimeoutSeconds;
    HXRCNet::instance().Request(uin, cmd, seconds, body, std::move(callback));
    return true;
}

void HXRCNetFacade::addReceiver(const std::shared_ptr<ReceiverSlot>& receiver)
{
    QWriteLocker lock(&m_receiversLock);
    m_receivers.append(receiver);
}

void HXRCNetFacade::removeReceiver(const std::shared_ptr<ReceiverSlot>& receiver)
{
    QWriteLocker lock(&m_receiversLock);
    m_receivers.removeOne(receiver);
}

void HXRCNetFacade::dispatchPush(const __HXRNetArg& arg)
{
    // Delivered outside the lock: a receiver may close or reopen a client (its
    // own or another) from inside onData, which changes the list. A receiver
    // removed meanwhile is detached and skipped.
    QList<std::shared_ptr<ReceiverSlot>> receivers;
    {
        QReadLocker lock(&m_receiversLock);
        receivers = m_receivers;
    }
    for (const std::shared_ptr<ReceiverSlot>& receiver : qAsConst(receivers))
        receiver->deliver(arg);
}

} // namespace hxr
