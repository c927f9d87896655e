#pragma once

// The middle of a benchmark's measurements and their ends, as the reports
// print them ("median … (lowest …, highest …)"). Header only.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace kxbench {

template <typename T>
struct Spread
{
    T median{};
    T lowest{};
    T highest{};
};

// Of the values; all zero when there are none. With an even count the median
// is the mean of the two middle values.
template <typename T>
Spread<T> spreadOf(std::vector<T> values)
{
    Spread<T> spread;
    if (values.empty())
        return spread;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    spread.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    spread.lowest = values.front();
    spread.highest = values.back();
    return spread;
}

template <typename T>
T median(std::vector<T> values)
{
    return spreadOf(std::move(values)).median;
}

} // namespace kxbench
