#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Points the temporary location (QDir::tempPath(), through TMPDIR) at folder
// while it lives, so that what a test makes there stays in its own scratch
// folder.
class ScopedTempLocation
{
public:
    explicit ScopedTempLocation(const QString& folder)
        : m_old(qgetenv("TMPDIR"))
        , m_hadOld(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(folder));
    }
    ~ScopedTempLocation()
    {
        if (m_hadOld)
            qputenv("TMPDIR", m_old);
        else
            qunsetenv("TMPDIR");
    }

    ScopedTempLocation(const ScopedTempLocation&) = delete;
    ScopedTempLocation& operator=(const ScopedTempLocation&) = delete;

private:
    QByteArray m_old;
    bool m_hadOld;
};
