#pragma once

// A figure of this process as the kernel tells it in a file of /proc/self
// made of "<field>: <number> ..." lines (status, io): the first number on
// the line of the field given; -1 when the file cannot be read or has no
// such line. Header only, Qt Core.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>

namespace kxtest {

inline qint64 procSelfField(const char* file, const char* field)
{
    QFile lines(QStringLiteral("/proc/self/") + QLatin1String(file));
    if (!lines.open(QIODevice::ReadOnly))
        return -1;
    const int length = int(std::strlen(field));
    for (QByteArray line = lines.readLine(); !line.isEmpty(); line = lines.readLine()) {
        if (line.startsWith(field) && line.size() > length && line.at(length) == ':')
            return line.mid(length + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace kxtest
