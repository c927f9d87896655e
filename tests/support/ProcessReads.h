#pragma once

// What this process has read so far through read(2) and its kin, from files
// and sockets alike, as the kernel counts it: "rchar" of /proc/self/io, the
// sum over all the process's threads, ended ones too. Qt reads its TCP
// sockets so, on a thread of its own: the bytes our HTTP client has taken
// from its connections are counted here when it takes them, however much more
// a server sent and the sockets still hold. What else the process reads
// meanwhile (a request the test server takes, a file) counts as well: a
// caller bounds what a download took from above, never expects an exact
// figure. Header only, Qt Core.

#include "ProcSelfFields.h"

#include <QtGlobal>

namespace kxtest {

inline qint64 bytesReadSoFar()
{
    const qint64 read = procSelfField("io", "rchar");
    if (read < 0)
        qFatal("cannot read what this process has read from /proc/self/io");
    return read;
}

} // namespace kxtest
