/*
 * Doubling reconnect delay: each failure doubles the delay from the first value up to the ceiling
 * and sets when the next attempt is due; success resets both.
 */
#include "details/ReconnectBackoff.h"

#include <algorithm>

namespace hxr {

ReconnectBackoff::ReconnectBackoff(std::chrono::milliseconds first, std::chrono::milliseconds ceiling)
{
    setDelays(first, ceiling);
}

void ReconnectBackoff::setDelays(std::chrono::milliseconds first, std::chrono::milliseconds ceiling)
{
    const long long firstMs = std::max<long long>(first.count(), 1);
    m_firstMs.store(firstMs);
    m_ceilingMs.store(std::max<long long>(ceiling.count(), firstMs));
}

std::chrono::milliseconds ReconnectBackoff::untilDue(Clock::time_point now) const
{
    if (now >= m_nextAttempt)
        return std::chrono::milliseconds(0);
    return std::chrono::ceil<std::chrono::milliseconds>(m_nextAttempt - now);
}

std::chrono::milliseconds ReconnectBackoff::failed(Clock::time_point now)
{
    const long long ceiling = m_ceilingMs.load();
    long long delay = m_firstMs.load();
    // With first 100 ms and ceiling 1000 ms, failures give 100, 200, 400, 800, then 1000 ms. The
    // count stops growing at the ceiling, so the doubling stays bounded.
    for (int i = 0; i < m_failures && delay < ceiling; ++i)
        delay *= 2;
    delay = std::min(delay, ceiling);
    if (delay < ceiling)
        ++m_failures;
    m_nextAttempt = now + std::chrono::milliseconds(delay);
    return std::chrono::milliseconds(delay);
}

void ReconnectBackoff::succeeded()
{
    m_failures = 0;
    m_nextAttempt = Clock::time_point{};
}

} // namespace hxr
