#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

// The longest time the calling thread's event loop went without turning while
// the meter lived: what a person feels as a window that does not answer. A
// timer of zero interval ticks at every turn of the loop; the meter keeps the
// longest time between two ticks (from its start to the first one, too).
class EventLoopGaps
{
public:
    EventLoopGaps()
    {
        m_clock.start();
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }

    EventLoopGaps(const EventLoopGaps&) = delete;
    EventLoopGaps& operator=(const EventLoopGaps&) = delete;

    // Up to now, including a gap that has not ended yet.
    qint64 longestMs() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
