#pragma once

// A file written whole. Header only, Qt Core.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kxbench {

// Writes bytes to the file at path, made or emptied first; false unless all
// of them were written.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace kxbench
