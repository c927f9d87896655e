/*
 * Defines clock_gettime, gettimeofday and time with C linkage, so they are used in place of the C
 * library's. The real-time clocks come back shifted by an atomic offset of whole seconds that
 * WallClockShift::set stores, and the other two functions read that shifted clock.
 */
#include "WallClockShift.h"

#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<std::int64_t> g_offsetSeconds{0};

bool isWallClock(clockid_t clock)
{
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE || clock == CLOCK_TAI;
}

// The kernel's clock itself, past every library's wrapper of it.
int kernelClock(clockid_t clock, timespec* now)
{
    // A direct system call, so reading the real clock does not land back in this file's own
    // clock_gettime.
    return int(::syscall(SYS_clock_gettime, clock, now));
}

} // namespace

namespace WallClockShift {

void set(std::int64_t seconds)
{
    g_offsetSeconds.store(seconds);
}

} // namespace WallClockShift

extern "C" {

int clock_gettime(clockid_t clock, timespec* now)
{
    const int result = kernelClock(clock, now);
    // The clock is shifted only on success: with an offset of 3600, a wall clock reads one hour
    // later, and a monotonic clock is unchanged.
    if (result == 0 && isWallClock(clock))
        now->tv_sec += time_t(g_offsetSeconds.load());
    return result;
}

int gettimeofday(timeval* now, void* zone)
{
    (void)zone;
    timespec wall{};
    if (clock_gettime(CLOCK_REALTIME, &wall) != 0)
        return -1;
    if (now) {
        now->tv_sec = wall.tv_sec;
        // Nanoseconds are truncated to microseconds, so 1999 ns gives 1 µs.
        now->tv_usec = suseconds_t(wall.tv_nsec / 1000);
    }
    return 0;
}

time_t time(time_t* out)
{
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    if (out)
        *out = wall.tv_sec;
    return wall.tv_sec;
}

} // extern "C"
