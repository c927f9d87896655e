#pragma once

#include "DVNCommunication.h"

#include <mutex>

namespace hxr {

// A receiver as seen by replies and pushes still on their way to it: once its
// transport handle is gone the receiver may be gone too, so it is detached and
// later deliveries are dropped. Delivery and detaching exclude each other, so
// no call reaches the receiver after detach() returned; a receiver may still
// close or reopen its own client from inside onData (same thread, hence the
// recursive mutex).
class ReceiverSlot
{
public:
    explicit ReceiverSlot(IHXRDataReceiver* receiver) : m_receiver(receiver) {}

    void deliver(const __HXRNetArg& arg)
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_receiver)
            m_receiver->onData(arg);
    }

    void detach()
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_receiver = nullptr;
    }

private:
    std::recursive_mutex m_mutex;
    IHXRDataReceiver* m_receiver;
};

} // namespace hxr
