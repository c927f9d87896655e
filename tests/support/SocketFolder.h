#pragma once

#include <QDir>
#include <QTemporaryDir>

// A temporary folder for a test's sockets: a runtime folder
// (XDG_RUNTIME_DIR), or a temporary location (TMPDIR) that the program makes
// its runtime folder in. A socket's path holds at most 107 bytes, more than a
// folder below a test's own temporary location deep in the build tree leaves
// (tests/support/own_temp.sh), so this one lies in the machine's temporary
// folder, under a name of its own, closed to others and removed with the
// object. It is for sockets alone: the program's private folder with its
// copies stays in the test's own temporary location.
class SocketFolder : public QTemporaryDir
{
public:
    SocketFolder()
        : QTemporaryDir(machineTemp() + QStringLiteral("/kx-sockets-XXXXXX"))
    {
    }

    // The machine's temporary folder, which own_temp.sh passes on
    // (KX_MACHINE_TEMP); a test started by hand has it as its own.
    static QString machineTemp()
    {
        const QString given = qEnvironmentVariable("KX_MACHINE_TEMP");
        return QDir::isAbsolutePath(given) ? QDir::cleanPath(given) : QDir::tempPath();
    }
};
