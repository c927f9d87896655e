#pragma once

#include "KXPlatformGlobal.h"

#include <QObject>
#include <QProcess>
#include <QStringList>

// Runs an installation program as a child process: no shell, its output goes
// straight to ours, it reads nothing from us. Only its exit code counts.
class KXPLATFORM_EXPORT InstallerProcess : public QObject
{
    Q_OBJECT
public:
    // Reported when the program could not be started or did not exit by
    // itself (killed, crashed): never a success.
    static constexpr int NotCompleted = -1;

    explicit InstallerProcess(QObject* parent = nullptr);
    // A program still running is killed; nothing is reported then.
    ~InstallerProcess() override;

    // Reports finished() once, from the event loop.
    void start(const QString& program, const QStringList& arguments);
    bool isRunning() const;

signals:
    void finished(int exitCode);

private:
    QProcess m_process;
};

// Starts program on its own, outliving us: no arguments, no shell, working in
// the program's folder. False when it could not be started.
KXPLATFORM_EXPORT bool startDetachedProgram(const QString& program);
