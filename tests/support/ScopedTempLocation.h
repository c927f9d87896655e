#pragma once

#include "ScopedEnvironment.h"

#include <QFile>
#include <QString>

// Points the temporary location (QDir::tempPath(), through TMPDIR) at folder
// while it lives, so that what a test makes there stays in its own scratch
// folder.
class ScopedTempLocation
{
public:
    explicit ScopedTempLocation(const QString& folder)
        : m_variable("TMPDIR", QFile::encodeName(folder))
    {
    }

private:
    ScopedEnvironment m_variable;
};
