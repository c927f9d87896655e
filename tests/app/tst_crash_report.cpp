// A crash leaves one report in the program folder's "dump", starts the
// reporter with its name and still ends the process by its signal.
#include "CrashGuard.h"

#include "StubRecord.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

// posix_spawn is handed this process's environment, so the crashing child inherits the same
// variables as the test.
extern char** environ;

namespace {

// how is the crash mode passed to the child as its third argument. signal is the signal the child
// is expected to die by.
struct CrashCase
{
    const char* how;
    int signal;
};

class CrashReportTest : public ::testing::TestWithParam<CrashCase>
{
};

// Runs the crashing child and returns its wait status.
int runChild(const QString& folder, const QString& reporter, const char* how)
{
    // The child gets three arguments: the program folder, the reporter's path and the crash mode.
    const QByteArray program = KX_CRASH_CHILD;
    const QByteArray folderArg = QFile::encodeName(folder);
    const QByteArray reporterArg = QFile::encodeName(reporter);
    // posix_spawn takes non-const char pointers. The byte arrays these point into stay alive until
    // the child has ended.
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(folderArg.constData()),
                    const_cast<char*>(reporterArg.constData()), const_cast<char*>(how), nullptr};
    pid_t child = 0;
    // When the spawn fails the function returns -1, and WIFSIGNALED below does not accept that
    // value.
    if (posix_spawn(&child, program.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    // Blocks until the child has ended, so every check below sees the files the child left behind.
    waitpid(child, &status, 0);
    return status;
}

TEST_P(CrashReportTest, LeavesOneReportAndStartsTheReporter)
{
    TempProgramFolder folder;
    // Channel 7 and version "13" are the values that end up in the dump's name as "_7_13.dmp".
    ASSERT_TRUE(folder.writeFile("config/config", R"({"channel": 7, "version": "13"})"));
    const QString reporter = folder.filePath("reporter");
    ASSERT_TRUE(StubRecord::installAt(reporter));
    StubRecord record(folder.path());

    const int status = runChild(folder.path(), reporter, GetParam().how);
    // The child must be ended by its signal; exiting normally with a status does not count.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);

    const QStringList reports = QDir(folder.filePath("dump")).entryList(QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    const QString name = reports.first();
    EXPECT_TRUE(CrashGuard::isDumpName(name)) << name.toStdString();
    EXPECT_TRUE(name.endsWith("_7_13.dmp")) << name.toStdString();
    // Neither group nor others may read the report; only the owner's bits may be set.
    EXPECT_EQ(QFile(folder.filePath("dump/" + name)).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    QFile file(folder.filePath("dump/" + name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString report = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(report.startsWith(QStringLiteral("signal: %1 (").arg(GetParam().signal))) << report.left(200).toStdString();
    EXPECT_TRUE(report.contains("\nthread: "));
    EXPECT_TRUE(report.contains("\nbacktrace:\n"));
    // After its header line, the memory map has to start with a hexadecimal start-end address
    // range followed by a space.
    EXPECT_TRUE(report.contains(QRegularExpression("\nmemory map:\n[0-9a-f]+-[0-9a-f]+ ")));
    if (GetParam().signal == SIGSEGV)
        EXPECT_TRUE(report.contains("\naddress: 0x10\n"));

    ASSERT_TRUE(record.waitForStarts(1));
    // The reporter is started exactly once, with its own path, the "--kx-crash-report" flag and
    // the bare name of the dump.
    EXPECT_EQ(record.starts(), (QList<QStringList>{{reporter, "--kx-crash-report", name}}));
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashReportTest,
                         ::testing::Values(CrashCase{"segv-ui", SIGSEGV}, CrashCase{"segv-worker", SIGSEGV},
                                           CrashCase{"segv-two", SIGSEGV},
                                           CrashCase{"abort", SIGABRT}, CrashCase{"terminate", SIGABRT}),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
                             // googletest allows only letters, digits and underscores in parameter
                             // names, so "segv-ui" becomes "segvui".
                             QString name = QString::fromLatin1(info.param.how);
                             return name.remove('-').toStdString();
                         });

} // namespace
