#pragma once

#include <QString>

#include <memory>

class VQStaticDialog;

// Crash reports of the program. When it crashes, a report goes into the
// program folder's "dump" folder and the program is started again as the
// reporter (the argument below and the report's file name), which asks the
// user whether to send it.

// The private argument that makes the program the crash reporter.
inline QString crashReportArgument()
{
    return QStringLiteral("--kx-crash-report");
}

// "<program folder>/dump/".
QString dumpDirectory();

// Installs the crash handler; reports carry the channel and version of the
// local version file. reporter is the program started after a crash.
bool installCrashReport(const QString& reporter);

// The report file that name stands for: a report name of the dump folder
// that is a plain file there. Empty for anything else (other folders, links).
QString crashReportFile(const QString& name);

// The report form for the file in its dialog ("啊哦，崩溃了"), not shown yet.
// The dialog is accepted once a report was sent (or its upload failed), and
// declines when it is rejected ("暂不上报" or its close button). Either way
// the file is gone afterwards.
std::unique_ptr<VQStaticDialog> createBugReport(const QString& reportFile);

// Runs that dialog until the user has decided and, after a yes, the upload
// has ended.
void showBugReport(const QString& reportFile);
