#pragma once

#include <malloc.h>

#include <functional>

// How many bytes more the heap holds in use after repeating step rounds times
// than before, once warmUp repetitions have filled the caches that one use
// fills for good. A step that keeps something each time shows it times
// rounds; what the heap keeps on its own (other threads, caches of the
// toolkit) comes in far smaller numbers, so a caller compares against a
// generous bound, never against 0.
inline long long heapGrowth(int warmUp, int rounds, const std::function<void()>& step)
{
    for (int i = 0; i < warmUp; ++i)
        step();
    const long long before = static_cast<long long>(mallinfo2().uordblks);
    for (int i = 0; i < rounds; ++i)
        step();
    return static_cast<long long>(mallinfo2().uordblks) - before;
}
