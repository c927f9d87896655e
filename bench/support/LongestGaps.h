#pragma once

// The longest time the event loop stood still in each measured run of a case
// (EventLoopGaps.h of the tests' support), reported beside the case's ratio:
// what a person feels as a window that does not answer.

#include "Spread.h"

#include <QtGlobal>

#include <cstdio>
#include <string>
#include <vector>

namespace kxbench {

// "<title> longest gap of the event loop: median <n> ms, at most <m> ms (aim: 200 ms)".
inline void printLongestGaps(const std::string& title, std::vector<qint64> gapsMs)
{
    const Spread<qint64> spread = spreadOf(std::move(gapsMs));
    std::printf("%-44s longest gap of the event loop: median %lld ms, at most %lld ms (aim: 200 ms)\n", title.c_str(),
                static_cast<long long>(spread.median), static_cast<long long>(spread.highest));
}

} // namespace kxbench
