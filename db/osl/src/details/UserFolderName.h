#pragma once

#include <QString>

namespace ostrel {
namespace details {

// Whether a user's folder name is exactly one folder below UserData/: not
// empty, not "." or "..", without '/', '\\' or NUL. The name comes from the
// sign-in, so it must never lead outside that folder.
inline bool isSingleFolderName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() == 0)
            return false;
    }
    return true;
}

} // namespace details
} // namespace ostrel
