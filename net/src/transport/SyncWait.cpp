#include "details/SyncWait.h"

#include <thread>

namespace hxr {
namespace {

// The wait object installed by the program, with the thread it serves.
struct InstalledWait
{
    std::mutex mutex;
    WaitableObject* object = nullptr;
    std::thread::id owner;
    bool busy = false;  // a synchronous request is already waiting on it
};

InstalledWait& installed()
{
    static InstalledWait* const state = new InstalledWait();
    return *state;
}

} // namespace

void DefaultWaitObject::preWait()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_permit = false;
}

void DefaultWaitObject::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_permit; });
    m_permit = false;
}

void DefaultWaitObject::abort()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_permit = true;
    }
    // Woken after the lock is free, the waiter runs on at once instead of
    // waking only to wait for the lock (one more turn of the scheduler).
    m_changed.notify_all();
}

SyncCall::SyncCall()
    : m_waiter(&m_own)
{
}

void SyncCall::prepare()
{
    // The installed object (a waiting dialog) serves the thread that installed
    // it, one request at a time; any other wait uses this call's own object.
    InstalledWait& state = installed();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.object && !state.busy && state.owner == std::this_thread::get_id()) {
            state.busy = true;
            m_usesInstalled = true;
            m_waiter = state.object;
        }
    }
    m_waiter->preWait();
}

void SyncCall::complete(__HXRNetArg arg)
{
    m_result = std::move(arg);
    m_done.store(true, std::memory_order_release);
    m_waiter->abort();
}

__HXRNetArg SyncCall::waitForResult()
{
    // Always waits once (an abort that came first lets it return at once), and
    // again while this call's own result is not in: a wait object may return
    // early.
    do {
        m_waiter->wait();
    } while (!m_done.load(std::memory_order_acquire));
    if (m_usesInstalled) {
        InstalledWait& state = installed();
        std::lock_guard<std::mutex> lock(state.mutex);
        state.busy = false;
    }
    return m_result;
}

} // namespace hxr

void hxr_install_sync_object(WaitableObject* object)
{
    hxr::InstalledWait& state = hxr::installed();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.object = object;
    state.owner = std::this_thread::get_id();
}

void hxr_clear_sync_object()
{
    hxr::InstalledWait& state = hxr::installed();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.object = nullptr;
}
