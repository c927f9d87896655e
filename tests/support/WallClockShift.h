#pragma once

#include <cstdint>

// Sets this process's wall clock, as far as the process can see: a test
// program that links the library KXTestWallClock reads time(), gettimeofday()
// and clock_gettime() of the real-time clocks through it, for every library
// of the process (the program's own definitions come first), and gets the
// machine's time shifted by the offset set here, as if the clock had been
// set; the steady clocks (CLOCK_MONOTONIC, CLOCK_BOOTTIME) stay as they are.
// The offset is 0 until a test sets it; any thread may read the clock
// meanwhile.
namespace WallClockShift {

void set(std::int64_t seconds);

} // namespace WallClockShift
