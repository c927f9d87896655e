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

#include <QByteArray>
#include <QFile>

namespace kxtest {

inline qint64 bytesReadSoFar()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (io.open(QIODevice::ReadOnly)) {
        for (QByteArray line = io.readLine(); !line.isEmpty(); line = io.readLine()) {
            if (line.startsWith("rchar:"))
                return line.mid(6).trimmed().toLongLong();
        }
    }
    qFatal("cannot read what this process has read from /proc/self/io");
    return -1;
}

} // namespace kxtest
