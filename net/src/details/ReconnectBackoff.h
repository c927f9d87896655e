#pragma once

#include "DVNCommunicationGlobal.h"

#include <atomic>
#include <chrono>

namespace hxr {

// When the transport may try to connect again while the server is away: at
// once after a connection was lost, then after a delay that doubles with every
// failed attempt up to a ceiling, back to at once after a success. The delays
// may be changed from any thread; the rest belongs to the worker.
class DVNCOMM_TEST_EXPORT ReconnectBackoff
{
public:
    using Clock = std::chrono::steady_clock;

    ReconnectBackoff(std::chrono::milliseconds first, std::chrono::milliseconds ceiling);

    void setDelays(std::chrono::milliseconds first, std::chrono::milliseconds ceiling);
    bool isDue(Clock::time_point now) const { return now >= m_nextAttempt; }
    // Time left until the next attempt (zero when it is due).
    std::chrono::milliseconds untilDue(Clock::time_point now) const;
    // Returns the delay before the next attempt.
    std::chrono::milliseconds failed(Clock::time_point now);
    void succeeded();

private:
    std::atomic<long long> m_firstMs{0};
    std::atomic<long long> m_ceilingMs{0};
    int m_failures = 0;
    Clock::time_point m_nextAttempt{};
};

} // namespace hxr
