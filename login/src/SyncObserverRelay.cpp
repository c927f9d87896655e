/*
 * Forwards a synchronisation's progress and end to a target under one mutex, so detach() can cut
 * the target off mid-report; waitFinished() blocks until the end is reported.
 */
#include "details/SyncObserverRelay.h"

void SyncObserverRelay::onProgress(int percent, const QString& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_target)
        m_target->onProgress(percent, text);
}

void SyncObserverRelay::onFinished()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_target)
        m_target->onFinished();
    // Set even when detached, so a waiter still wakes.
    m_finished = true;
    m_finishedChanged.notify_all();
}

bool SyncObserverRelay::waitFinished(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_finishedChanged.wait_for(lock, timeout, [this] { return m_finished; });
}

void SyncObserverRelay::detach()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_target = nullptr;
}
