/*
 * Keeps one process-wide RequestTimeLimits behind a mutex: current() returns a copy of it, and
 * setCurrent() replaces it whole.
 */
#include "objectstore/RequestTimeLimits.h"

#include <mutex>

namespace {

std::mutex g_lock;
RequestTimeLimits g_limits;

} // namespace

RequestTimeLimits RequestTimeLimits::current()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_limits;
}

void RequestTimeLimits::setCurrent(const RequestTimeLimits& limits)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_limits = limits;
}
