#pragma once

#include <malloc.h>

#include <cstddef>
#include <functional>

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer the program's blocks come from the sanitizer's
// own allocator, which the C library's figures never see; it tells its own.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// The bytes the program's heap holds in use now.
inline long long heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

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
    const long long before = heapInUse();
    for (int i = 0; i < rounds; ++i)
        step();
    return heapInUse() - before;
}
