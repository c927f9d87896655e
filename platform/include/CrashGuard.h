#pragma once

#include "KXPlatformGlobal.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

// What a program does when it crashes: SIGSEGV, SIGBUS, SIGILL, SIGFPE and
// SIGABRT (std::terminate ends in abort) are caught on an alternate stack, a
// short report is written into a folder, a reporter program is started on its
// own, and the process then dies by its signal as it would have without us.
//
// The report is plain text: the signal, the faulting address, the thread, the
// call stack and the memory map of the process; never memory contents. Its name
// is "HHMMSS-<ticks>_<channel>_<version>.dmp": local time of day, milliseconds
// since the machine started as a signed 32-bit number, and the program's
// channel and version.
//
// The handler runs in a broken process, so it only makes async-signal-safe
// calls and uses nothing it did not prepare at install().
namespace CrashGuard {

struct Setup
{
    QString dumpFolder;            // made (0700) at crash time when missing
    int channel = 1000;
    int version = 0;
    QString reporter;              // started after a report was written; empty: none
    QStringList reporterArguments; // before the report's file name, the last argument
};

// Prepares everything and installs the handlers; false (nothing installed)
// when a path is empty, relative or too long. Install once, early: a second
// call replaces the setup.
KXPLATFORM_EXPORT bool install(const Setup& setup);

// The report's file name into buffer (NUL-terminated); its length, or -1 when
// it does not fit. Async-signal-safe.
KXPLATFORM_EXPORT int formatDumpName(char* buffer, std::size_t size, int hour, int minute, int second, std::int32_t ticks,
                   int channel, int version);
KXPLATFORM_EXPORT QString dumpName(int hour, int minute, int second, std::int32_t ticks, int channel, int version);

// Whether name is a report name as formatDumpName() writes them.
KXPLATFORM_EXPORT bool isDumpName(const QString& name);

// Milliseconds since the machine started, wrapped into a signed 32-bit number
// (negative from about 24.9 days on, 0 again after about 49.7 days).
KXPLATFORM_EXPORT std::int32_t tickCount();

} // namespace CrashGuard
