// The client handle and the per-user transport handle handed out by createDVNClient().
#include "DVNCommunication.h"

#include "details/HXRCNetFacade.h"
#include "details/NetLog.h"
#include "details/ReceiverSlot.h"
#include "details/SyncWait.h"

#include <memory>
#include <mutex>

namespace hxr {
namespace {

// Reads the uid as a decimal number; anything non-numeric or beyond the unsigned range gives 0,
// which is then used as the uin.
std::uint32_t parseUin(const QString& uid)
{
    bool ok = false;
    const uint value = uid.toUInt(&ok, 10);
    return ok ? value : 0;
}

// One user's handle: it sends requests under that user's uin and routes replies and pushes to its
// receiver through a ReceiverSlot, so deliveries stop once the handle is destroyed.
class HXRTransport : public IHXRTransport
{
public:
    HXRTransport(const QString& uid, IHXRDataReceiver* receiver)
        : m_receiver(receiver)
        , m_uin(parseUin(uid))
        , m_slot(std::make_shared<ReceiverSlot>(receiver))
    {
        if (m_receiver)
            HXRCNetFacade::instance().addReceiver(m_slot);
    }

    // Unregisters from pushes first, then detaches, so replies to earlier post() calls that still
    // hold the slot are dropped instead of reaching a receiver that may be gone.
    ~HXRTransport() override
    {
        if (m_receiver)
            HXRCNetFacade::instance().removeReceiver(m_slot);
        m_slot->detach();
    }

    bool post(int cmd, const QByteArray& body, IHXRDataReceiver* receiver) override
    {
        HXRCNetFacade& facade = HXRCNetFacade::instance();
        IHXRDataReceiver* target = receiver ? receiver : m_receiver;
        if (!target) {
            qCDebug(lcNet) << "post refused: no receiver for the reply of command" << cmd;
            return false;
        }
        if (!facade.isConnected())
            return false;
        // The reply goes to the transport's own receiver through the shared slot, which the lambda
        // keeps alive until the request ends.
        if (!receiver) {
            std::shared_ptr<ReceiverSlot> slot = m_slot;
            return facade.request(m_uin, cmd, body, [slot](__HXRNetArg arg) { slot->deliver(arg); }, nullptr);
        }
        // An explicit receiver is captured as a plain pointer and called directly, so destroying
        // this handle does not stop its reply.
        return facade.request(m_uin, cmd, body, [target](__HXRNetArg arg) { target->onData(arg); }, nullptr);
    }

    bool send(int cmd, const QByteArray& body, __HXRNetArg& result, int timeoutMs) override
    {
        HXRCNetFacade& facade = HXRCNetFacade::instance();
        if (!facade.isConnected())
            return false;
        if (HXRCNet::instance().isWorkerThread()) {
            // The worker would wait for a reply only it can read.
            qCDebug(lcNet) << "synchronous request of command" << cmd << "refused on the transport thread";
            result = __HXRNetArg();
            result.code = HXR_ON_WORKER_THREAD;
            result.cmd = cmd;
            return false;
        }
        auto call = std::make_shared<SyncCall>();
        call->prepare();
        // Only whole seconds are passed: 2500 ms gives 2, and 999 ms or a non-positive value gives
        // 0. Because a pointer is always passed, the facade's five-second default never applies
        // here.
        const int seconds = timeoutMs > 0 ? timeoutMs / 1000 : 0;
        facade.request(m_uin, cmd, body, [call](__HXRNetArg arg) { call->complete(std::move(arg)); }, &seconds);
        result = call->waitForResult();
        // Returns true once a result has arrived, whatever its code; timeouts and send failures
        // show up in result.code.
        return true;
    }

private:
    IHXRDataReceiver* m_receiver;
    std::uint32_t m_uin;
    std::shared_ptr<ReceiverSlot> m_slot;
};

class DVNClientImpl : public IDVNClient
{
public:
    IHXRTransport* open(const QString& uid, IHXRDataReceiver* receiver) override
    {
        HXRCNetFacade& facade = HXRCNetFacade::instance();
        facade.open();
        // The heartbeat uin is set again on every open, from the same uid that the new handle
        // uses.
        facade.StartHeartBeat(int(parseUin(uid)));
        m_transport.reset();  // unregister the earlier receiver first
        m_transport = makeReleasingShared<IHXRTransport>(new BaseImpl<HXRTransport>(uid, receiver));
        return m_transport.get();
    }

    void close() override
    {
        // Unregistering and detaching the handle happens before the facade's count goes down, so
        // no push reaches the receiver after close() returns.
        m_transport.reset();
        HXRCNetFacade::instance().close();
    }

private:
    std::shared_ptr<IHXRTransport> m_transport;
};

} // namespace
} // namespace hxr

IDVNClient* createDVNClient()
{
    return new BaseImpl<hxr::DVNClientImpl>();
}
