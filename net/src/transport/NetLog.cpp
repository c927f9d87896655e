/*
 * Printf-style debug logging into kx.net; formatting is skipped when debug is off, and lines are
 * cut to 511 characters.
 */
#include "details/NetLog.h"

#include <cstdarg>
#include <cstdio>

Q_LOGGING_CATEGORY(lcNet, "kx.net")

namespace hxr {

void netLog(const char* format, ...)
{
    if (!lcNet().isDebugEnabled())
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    qCDebug(lcNet).noquote() << line;
}

} // namespace hxr
