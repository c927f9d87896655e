/*
 * Runs a single-instance helper program as separate processes and checks what they print, how they
 * end and what they leave on disk. Each start passes the test's server name and any extra flags,
 * and runs with an offscreen platform, the test's own runtime folder and any environment overrides
 * the test set. A first start must print "listening" before anything else happens, so startFirst
 * waits for that line; later starts are expected to end on their own, or the first is sent
 * commands through its local socket. Every started process is kept in started, and TearDown kills
 * any still running, even after a failed assertion.
 */
#include "SocketFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets a runtime folder of its own and a fresh server name, so
// instances of parallel test runs never meet.
class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        // The static counter makes each test in this process use a different name, and the pid
        // keeps two runs at once apart, e.g. kx-single-4242-1 and then kx-single-4242-2.
        static int counter = 0;
        serverName = QStringLiteral("kx-single-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
    }

    void TearDown() override
    {
        // Kills helpers that are still running, whether the test passed or stopped at a failed
        // assertion; the three-second wait lets each one end before the QProcess objects are
        // destroyed with the fixture.
        for (auto& process : started) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }

    QProcess* start(const QStringList& extra = {})
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Applied after the two fixed entries, so a test that overrides XDG_RUNTIME_DIR replaces
        // the fixture's folder.
        for (auto it = environmentOverrides.cbegin(); it != environmentOverrides.cend(); ++it)
            environment.insert(it.key(), it.value());
        process->setProcessEnvironment(environment);
        // The server name is always the first argument; flags such as --window or --keep-on-close
        // follow it.
        process->start(QStringLiteral(KX_SINGLE_INSTANCE_HELPER), QStringList{serverName} + extra);
        EXPECT_TRUE(process->waitForStarted(5000));
        // The vector owns the process, so the returned raw pointer stays valid until the fixture
        // is destroyed.
        started.push_back(std::move(process));
        return started.back().get();
    }

    // Reads the process's standard output until `line` arrives.
    static bool waitForLine(QProcess* process, const QByteArray& line, int timeoutMs = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            // A line that is already buffered is read without waiting; otherwise each pass waits
            // at most 100 ms, so the deadline is checked often. Lines before the wanted one are
            // read and dropped.
            if (process->canReadLine() || process->waitForReadyRead(100)) {
                while (process->canReadLine()) {
                    if (process->readLine().trimmed() == line)
                        return true;
                }
            }
            // A process that has ended with nothing left to read can never print the line, so this
            // stops at once instead of waiting out the timeout.
            if (process->state() == QProcess::NotRunning && !process->canReadLine())
                return false;
        }
        return false;
    }

    QProcess* startFirst(const QStringList& extra = {})
    {
        QProcess* first = start(extra);
        EXPECT_TRUE(waitForLine(first, "listening"));
        return first;
    }

    QString socketPath() const { return runtime.path() + QLatin1Char('/') + serverName; }

    // The first start's socket lies in folder, which only its owner may
    // enter, and a second start finds it there.
    void expectGuardIn(const QString& folder)
    {
        struct stat info {};
        // stat must succeed, so the folder must exist. Only the permission bits are compared: 0700
        // means the owner may read, write and enter, and the group and others may do nothing.
        ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + serverName));
        QProcess* second = start();
        ASSERT_TRUE(second->waitForFinished(5000));
        EXPECT_TRUE(second->readAllStandardError().contains("already running"));
    }

    void send(const QByteArray& command)
    {
        QLocalSocket client;
        client.connectToServer(socketPath());
        ASSERT_TRUE(client.waitForConnected(2000));
        client.write(command);
        ASSERT_TRUE(client.waitForBytesWritten(2000));
        // Gives the server a short time to close the connection; the result is not checked because
        // a command such as live_check need not close it.
        client.waitForDisconnected(300);
    }

    SocketFolder runtime;
    QString serverName;
    QMap<QString, QString> environmentOverrides;
    std::vector<std::unique_ptr<QProcess>> started;
};

} // namespace

TEST_F(SingleInstanceTest, SecondInstanceSaysSoAndEndsWithZero)
{
    QProcess* first = startFirst();
    QProcess* second = start();
    ASSERT_TRUE(second->waitForFinished(5000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    // Its first line; a sanitizer build may add its own report after it.
    const QByteArray said = second->readAllStandardError();
    // Only the text up to and including the first newline is compared. Without a newline, indexOf
    // gives -1 and left(0) is empty, so the check fails.
    EXPECT_EQ(said.left(said.indexOf('\n') + 1), (serverName + QStringLiteral(" already running.\n")).toLocal8Bit());
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, CloseCommandEndsTheRunningInstance)
{
    QProcess* first = startFirst();
    send("live_check");
    // If this 300 ms wait ends with the process still running, live_check left it alone.
    EXPECT_FALSE(first->waitForFinished(300)) << "live_check changes nothing";

    send("close");
    ASSERT_TRUE(first->waitForFinished(5000));
    EXPECT_EQ(first->exitCode(), 0);
    EXPECT_TRUE(first->readAllStandardError().contains("recevice close command , quit process"));
    // A normal quit removes the socket file; a killed instance leaves it behind, as the
    // stale-socket test shows.
    EXPECT_FALSE(QFileInfo::exists(socketPath()));

    // The name is free again: the next start is a first instance.
    startFirst();
}

TEST_F(SingleInstanceTest, CloseHandlerDecidesInsteadOfQuitting)
{
    QProcess* first = startFirst({QStringLiteral("--keep-on-close")});
    send("close");
    // With --keep-on-close the helper prints this line instead of quitting; the next two checks
    // show it neither ended nor printed the quit message.
    EXPECT_TRUE(waitForLine(first, "close refused"));
    EXPECT_FALSE(first->waitForFinished(300));
    EXPECT_FALSE(first->readAllStandardError().contains("recevice close command"));

    // Still the first instance, still listening.
    QProcess* second = start();
    ASSERT_TRUE(second->waitForFinished(5000));
    EXPECT_TRUE(second->readAllStandardError().contains("already running"));
    // A second close gets the same refusal, which shows the server still accepts commands after
    // refusing one.
    send("close");
    EXPECT_TRUE(waitForLine(first, "close refused"));
}

TEST_F(SingleInstanceTest, StaleSocketOfACrashedInstanceIsRecovered)
{
    QProcess* crashed = startFirst();
    // kill gives the process no chance to clean up, so its socket file stays; the next startFirst
    // must still reach "listening" despite that file.
    crashed->kill();
    ASSERT_TRUE(crashed->waitForFinished(5000));
    ASSERT_TRUE(QFileInfo::exists(socketPath())) << "a killed instance leaves its socket behind";

    QProcess* next = startFirst();
    QProcess* third = start();
    ASSERT_TRUE(third->waitForFinished(5000));
    EXPECT_TRUE(third->readAllStandardError().contains("already running"));
    EXPECT_EQ(next->state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, SecondStartBringsTheMinimisedWindowBackMaximised)
{
    QProcess* first = startFirst({QStringLiteral("--window")});
    QProcess* second = start();
    ASSERT_TRUE(second->waitForFinished(5000));
    EXPECT_TRUE(waitForLine(first, "maximized"));
}

TEST_F(SingleInstanceTest, SocketIsOpenToItsOwnerOnly)
{
    startFirst();
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // Masks the group and other bits, so any of them being set fails the check; the full mode is
    // printed in octal.
    EXPECT_EQ(info.st_mode & 077, 0u) << std::oct << info.st_mode;
}

TEST_F(SingleInstanceTest, RuntimeFolderOpenToOthersIsNotUsed)
{
    // A runtime folder anyone may write to would let other users take or
    // answer the name: the guard moves to a private folder of its own.
    SocketFolder open;
    SocketFolder temp;
    ASSERT_TRUE(open.isValid() && temp.isValid());
    // chmod sets 0777 exactly, without the umask, so anyone may write to this runtime folder.
    ASSERT_EQ(chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    environmentOverrides.insert(QStringLiteral("XDG_RUNTIME_DIR"), open.path());
    environmentOverrides.insert(QStringLiteral("TMPDIR"), temp.path());

    startFirst();
    EXPECT_FALSE(QFileInfo::exists(open.path() + QLatin1Char('/') + serverName));
    // The private folder is named after the numeric user id and placed under TMPDIR, e.g.
    // kx-runtime-1000.
    expectGuardIn(temp.path() + QStringLiteral("/kx-runtime-%1").arg(getuid()));
}

TEST_F(SingleInstanceTest, ATemporaryFolderTakenByAnotherUserLeavesTheGuardInTheCacheFolder)
{
    // No usable runtime folder, and another user took the temporary name
    // first (a folder open to all): the user's own cache folder holds the
    // socket, and a second start still finds the first.
    SocketFolder open;
    SocketFolder temp;
    SocketFolder cache;
    ASSERT_TRUE(open.isValid() && temp.isValid() && cache.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(open.path()).constData(), 0777), 0);
    const QString planted = temp.path() + QStringLiteral("/kx-runtime-%1").arg(getuid());
    // mkdir's mode is reduced by the umask, so chmod follows to make the planted folder really
    // 0777.
    ASSERT_EQ(mkdir(QFile::encodeName(planted).constData(), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(planted).constData(), 0777), 0);
    environmentOverrides.insert(QStringLiteral("XDG_RUNTIME_DIR"), open.path());
    environmentOverrides.insert(QStringLiteral("TMPDIR"), temp.path());
    environmentOverrides.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());

    QProcess* first = startFirst();
    // Nothing may be created in the planted folder; the socket must be in kx-runtime under the
    // cache folder.
    EXPECT_FALSE(QFileInfo::exists(planted + QLatin1Char('/') + serverName));
    expectGuardIn(cache.path() + QStringLiteral("/kx-runtime"));
    EXPECT_EQ(first->state(), QProcess::Running);
}
