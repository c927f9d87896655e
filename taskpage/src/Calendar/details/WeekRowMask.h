#pragma once

#include <cstdint>

// The days of one calendar row that notes cover: bit d is day d
// (0 Monday ... 6 Sunday).
class WeekRowMask
{
public:
    // Covers first ... last when none of them is covered yet.
    bool tryOccupy(int first, int last)
    {
        const auto outside = std::uint8_t((0xFF << (last + 1)) | (0xFF >> (8 - first)));
        if (m_mask & std::uint8_t(~outside))
            return false;
        m_mask |= std::uint8_t(~outside);
        return true;
    }
    void clear() { m_mask = 0; }
    std::uint8_t bits() const { return m_mask; }

private:
    std::uint8_t m_mask = 0;
};
