#pragma once

#include "ClientConfig.h"
#include "DVNCommunication.h"
#include "details/HXRCNet.h"
#include "details/ReceiverSlot.h"

#include <QList>
#include <QReadWriteLock>

#include <atomic>
#include <memory>
#include <mutex>

namespace hxr {

// The process-wide face of the transport: holds the configuration, opens the
// transport once, starts the heartbeat and hands pushes to every registered
// receiver. Created on first use; it lives until the process ends.
class HXRCNetFacade
{
public:
    static HXRCNetFacade& instance();

    // Counts the opening; the first one opens the transport. Always true.
    bool open();
    // Counts the closing; the transport itself stays open.
    void close();
    void StartHeartBeat(int uin);
    bool isConnected() const;
    // Queues a request; timeoutSeconds null means 5 seconds.
    bool request(std::uint32_t uin, int cmd, const QByteArray& body, NetCallback callback,
                 const int* timeoutSeconds);

    // Pushes reach every registered slot, once per registration, in order.
    void addReceiver(const std::shared_ptr<ReceiverSlot>& receiver);
    void removeReceiver(const std::shared_ptr<ReceiverSlot>& receiver);
    void dispatchPush(const __HXRNetArg& arg);

    const ServerConfig& config() const { return m_config; }

private:
    HXRCNetFacade();
    ~HXRCNetFacade() = delete;
    void runOpeningSteps();

    ServerConfig m_config;
    std::mutex m_openMutex;
    int m_openCount = 0;
    QList<std::shared_ptr<ReceiverSlot>> m_receivers;
    mutable QReadWriteLock m_receiversLock;
    std::atomic<int> m_heartbeatUin{0};
};

} // namespace hxr
