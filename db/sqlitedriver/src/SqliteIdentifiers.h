#pragma once

#include <string>

namespace ostrel {
namespace sqlite {

// A table or column name in double quotes (inner quotes doubled), for the
// statements the driver writes itself.
inline std::string quotedIdentifier(const std::string& name)
{
    std::string text = "\"";
    for (char c : name) {
        if (c == '"')
            text += '"';
        text += c;
    }
    return text + '"';
}

} // namespace sqlite
} // namespace ostrel
