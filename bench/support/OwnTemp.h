#pragma once

// The benchmark's own temporary location, taken first thing in main(): a
// folder of its own below the machine's temporary folder
// (<temp>/kx-bench-XXXXXX) becomes TMPDIR, and so QDir::tempPath(), for the
// whole run, before anything reads it. The benchmark's scratch folders, the
// programs and stand-ins it starts and the program's private folder below the
// temporary location (<temp>/kx-temp-<uid>, with its copies of downloaded
// pictures kept by their keys) then lie there, never in the folder the user's
// program and the demo use, nor in another run's; it goes, with all it holds,
// when the object does. A process the benchmark starts (a --child run) keeps
// the temporary location it was given. Header only, Qt Core.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kxbench {

class OwnTemp
{
public:
    OwnTemp()
    {
        if (qEnvironmentVariableIsSet(kVariable))
            return;
        m_folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kx-bench-XXXXXX"));
        if (!m_folder->isValid()) {
            std::fprintf(stderr, "cannot make a temporary folder of the benchmark's own in %s\n",
                         qPrintable(QDir::tempPath()));
            std::exit(1);
        }
        const QByteArray path = QFile::encodeName(m_folder->path());
        qputenv("TMPDIR", path);
        qputenv(kVariable, path);
    }

    OwnTemp(const OwnTemp&) = delete;
    OwnTemp& operator=(const OwnTemp&) = delete;

private:
    // Names the run's own folder to the processes it starts.
    static constexpr const char* kVariable = "KX_BENCH_TEMP";

    std::unique_ptr<QTemporaryDir> m_folder;
};

} // namespace kxbench
