#pragma once

#include "SqlKitGlobal.h"

#include <string>

namespace ostrel {
namespace details {

inline char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares as _stricmp does: ASCII letters without regard to case, bytes
// otherwise, whatever the locale.
inline int compareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(asciiLower(*a));
        const unsigned char cb = static_cast<unsigned char>(asciiLower(*b));
        if (ca != cb || ca == 0)
            return int(ca) - int(cb);
    }
}

struct SQLKIT_EXPORT LessNoCase
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return compareNoCase(a.c_str(), b.c_str()) < 0;
    }
};

} // namespace details
} // namespace ostrel
