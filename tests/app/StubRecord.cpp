/*
 * Gives a test its own stub record file, which the stub finds through KX_STUB_RECORD. It reads the
 * file back as one tab-separated line per start, and copies the built stub program to a chosen
 * path.
 */
#include "StubRecord.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QThread>

StubRecord::StubRecord(const QString& folder)
    : m_path(folder + QStringLiteral("/stub-record.txt"))
{
    // Drops a record left by an earlier run, so starts() counts only this record's starts.
    QFile::remove(m_path);
    qputenv("KX_STUB_RECORD", QFile::encodeName(m_path));
}

StubRecord::~StubRecord()
{
    qunsetenv("KX_STUB_RECORD");
}

QList<QStringList> StubRecord::starts() const
{
    QList<QStringList> result;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // Empty lines, including the one after a final newline, are skipped.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            result << QString::fromUtf8(line).split(QLatin1Char('\t'));
    }
    return result;
}

bool StubRecord::waitForStarts(int count, int timeoutMs) const
{
    return waitUntil([this, count] { return starts().size() >= count; }, timeoutMs);
}

bool StubRecord::installAt(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(KX_STUB_PROGRAM), path))
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
