#pragma once

#include "DVNCommunication.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace hxr {

// The built-in wait: one permit, given by abort() and taken by wait().
class DefaultWaitObject final : public WaitableObject
{
public:
    void preWait() override;
    void wait() override;
    void abort() override;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_permit = false;
};

// One synchronous request in flight. Its callback fills the result and wakes
// only this call's wait object, so concurrent callers never see each other's
// replies. Held by a shared pointer that the callback keeps too.
class SyncCall
{
public:
    SyncCall();

    SyncCall(const SyncCall&) = delete;
    SyncCall& operator=(const SyncCall&) = delete;

    // On the caller's thread, before the request is queued.
    void prepare();
    // On the worker thread: the request ended.
    void complete(__HXRNetArg arg);
    // On the caller's thread: returns the result once complete() ran.
    __HXRNetArg waitForResult();

private:
    WaitableObject* m_waiter = nullptr;  // the installed object, or m_own
    DefaultWaitObject m_own;
    bool m_usesInstalled = false;
    std::atomic<bool> m_done{false};
    __HXRNetArg m_result;
};

} // namespace hxr
