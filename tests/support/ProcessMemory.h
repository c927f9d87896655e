#pragma once

// This process's resident memory as the kernel counts it
// (/proc/self/status), in KiB; -1 when it cannot be read. The peak (VmHWM)
// is this process's own since it started its program or since the peak was
// last reset (resetPeakResident()); unlike getrusage()'s
// ru_maxrss it does not keep the memory a child inherited at fork. Header
// only, Qt Core.

#include "ProcSelfFields.h"

#include <QFile>

namespace kxtest {

inline long processStatusKib(const char* field)
{
    return long(procSelfField("status", field));
}

inline long peakResidentKib()
{
    return processStatusKib("VmHWM");
}

inline long residentKib()
{
    return processStatusKib("VmRSS");
}

// Brings the peak down to what the process holds now (a write of "5" to
// /proc/self/clear_refs); false when the kernel did not take it.
inline bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1 && clear.flush();
}

} // namespace kxtest
