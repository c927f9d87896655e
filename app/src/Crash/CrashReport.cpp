/*
 * Installs the crash handler, finds report files in the dump folder, and wraps the report form in
 * a dialog. After a crash the handler restarts the program as reporter with crashReportArgument().
 * The dialog's accept and reject are wired to the form, so the file is removed on either answer.
 */
#include "Crash/CrashReport.h"

#include "ClientConfig.h"
#include "CrashGuard.h"
#include "Crash/BugReportDialog.h"
#include "ProgramFolder.h"
#include "VQButton.h"
#include "VQStaticDialog.h"
#include "AppLog.h"
#include "details/ProgramResources.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPushButton>

QString dumpDirectory()
{
    return ProgramFolder::path() + QStringLiteral("/dump/");
}

bool installCrashReport(const QString& reporter)
{
    ClientConfigInfo local;
    loadClientConfig(local);
    CrashGuard::Setup setup;
    // No trailing slash here, unlike dumpDirectory().
    setup.dumpFolder = ProgramFolder::path() + QStringLiteral("/dump");
    setup.channel = local.channel;
    setup.version = local.version;
    setup.reporter = reporter;
    setup.reporterArguments = QStringList{crashReportArgument()};
    if (!CrashGuard::install(setup)) {
        qCDebug(lcApp) << "crash reports are off: cannot prepare" << setup.dumpFolder << reporter;
        return false;
    }
    return true;
}

QString crashReportFile(const QString& name)
{
    if (!CrashGuard::isDumpName(name))
        return QString();
    const QFileInfo file(dumpDirectory() + name);
    // A link is refused even when it points at a plain file, so the result never names a file
    // outside the dump folder.
    if (file.isSymLink() || !file.isFile())
        return QString();
    return file.filePath();
}

std::unique_ptr<VQStaticDialog> createBugReport(const QString& reportFile)
{
    initProgramResources();
    auto host = std::make_unique<VQStaticDialog>(nullptr);
    host->setTitleTxt(QStringLiteral("啊哦，崩溃了"));
    // A child of the dialog, so it is deleted with host.
    auto* report = new BugReportDialog(host.get());
    host->setBottomHalf(report);
    report->setDumpPath(reportFile);
    // The upload ends on its own thread: the dialog closes in its own loop.
    QObject::connect(report, &BugReportDialog::accept, host.get(), &QDialog::accept);
    QObject::connect(report->declineButton(), &QPushButton::clicked, host.get(), &QDialog::reject);
    QObject::connect(host.get(), &QDialog::rejected, report, &BugReportDialog::decline);
    return host;
}

void showBugReport(const QString& reportFile)
{
    createBugReport(reportFile)->exec();
}
