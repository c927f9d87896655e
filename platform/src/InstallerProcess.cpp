/*
 * Runs an installer as a child process and reports its end through one finished code. Output goes
 * straight to ours and input comes from the null device. A crash, kill or failed start is reported
 * as NotCompleted.
 */
#include "InstallerProcess.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcInstaller, "kx.platform.installer")

} // namespace

InstallerProcess::InstallerProcess(QObject* parent)
    : QObject(parent)
    , m_process(this)
{
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    connect(&m_process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this](int exitCode, QProcess::ExitStatus status) {
                // The exit code is passed on only after a normal exit; a crash gives NotCompleted.
                emit finished(status == QProcess::NormalExit ? exitCode : NotCompleted);
            });
    // Queued: a start can fail inside start() itself.
    connect(
        &m_process, &QProcess::errorOccurred, this,
        [this](QProcess::ProcessError error) {
            // Other errors, such as a crash, are followed by QProcess::finished, which reports
            // them.
            if (error != QProcess::FailedToStart)
                return;
            qCDebug(lcInstaller) << "installer could not be started:" << m_process.program()
                                 << m_process.errorString();
            emit finished(NotCompleted);
        },
        Qt::QueuedConnection);
}

InstallerProcess::~InstallerProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Disconnected first, so that killing the child emits no finished from an object being
    // destroyed; the wait lasts at most 3 seconds.
    m_process.disconnect(this);
    m_process.kill();
    m_process.waitForFinished(3000);
}

void InstallerProcess::start(const QString& program, const QStringList& arguments)
{
    m_process.start(program, arguments, QIODevice::ReadOnly);
}

bool InstallerProcess::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

bool startDetachedProgram(const QString& program)
{
    const QFileInfo file(program);
    // A relative program is resolved against the current folder, and the program starts in its own
    // folder.
    if (!QProcess::startDetached(file.absoluteFilePath(), QStringList(), file.absolutePath())) {
        qCDebug(lcInstaller) << "could not start" << program;
        return false;
    }
    return true;
}
