#pragma once

#include <QLoggingCategory>

// The transport's log lines: fixed printf-style texts on the debug stream of the
// "kx.net" category (switch it off with QT_LOGGING_RULES="kx.net.debug=false").
// Nothing logged here may carry a body or the cipher settings.
Q_DECLARE_LOGGING_CATEGORY(lcNet)

namespace hxr {

// Formats like printf into a 512-byte line and writes it when the category is on.
void netLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace hxr
