#pragma once

#include "ISyncService.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// What the synchronisation service holds as its observer: it passes the
// service's calls on to the controller while the controller lives, and
// remembers that the service has finished. A synchronisation stopped before
// it ran may still be run later by the service's thread; the relay then
// outlives the controller and the call goes nowhere.
class SyncObserverRelay final : public ISyncResultObserver
{
public:
    explicit SyncObserverRelay(ISyncResultObserver* target) : m_target(target) {}

    void onProgress(int percent, const QString& text) override;
    void onFinished() override;

    // True once onFinished has been passed on; waits at most timeout for it.
    bool waitFinished(std::chrono::milliseconds timeout);
    // From now on nothing is passed on.
    void detach();

private:
    std::mutex m_mutex;
    std::condition_variable m_finishedChanged;
    ISyncResultObserver* m_target;
    bool m_finished = false;
};
