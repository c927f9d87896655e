// How our programs meet: reaching another program's single-instance socket,
// waiting for a process to end, running an installer, starting a program
// detached.
#include "InstallerProcess.h"
#include "ProcessEndWatch.h"
#include "RunningInstance.h"
#include "SocketFolder.h"
#include "UserRuntimeFolder.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {


// A private runtime folder of the test's own, so no real program is reached.
class RuntimeFolder : public ::testing::Test
{
protected:
    // Every test of this fixture sees XDG_RUNTIME_DIR pointing at the fixture's own folder.
    // TearDown unsets it after each test.
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void TearDown() override { qunsetenv("XDG_RUNTIME_DIR"); }

    SocketFolder runtime; // made owner-only
};

// A listener like the single-instance guard: records what each client sends.
class Listener
{
public:
    explicit Listener(const QString& name)
    {
        // Limits the socket to the current user, as the single-instance guard's server does.
        server.setSocketOptions(QLocalServer::UserAccessOption);
        listening = server.listen(UserRuntimeFolder::socketPath(name));
        // Drains every pending connection on each signal. Each client's data is appended as it
        // becomes readable, so received keeps arrival order.
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QLocalSocket::readyRead,
                                 [this, socket] { received.append(socket->readAll()); });
            }
        });
    }

    QLocalServer server;
    bool listening = false;
    QByteArrayList received;
};

TEST_F(RuntimeFolder, SocketPathIsTheNameInTheRuntimeFolder)
{
    EXPECT_EQ(UserRuntimeFolder::socketPath(QStringLiteral("DVNUpdate")), runtime.path() + QStringLiteral("/DVNUpdate"));
}

TEST_F(RuntimeFolder, NobodyListening)
{
    const RunningInstance other(QStringLiteral("kx-nobody"));
    EXPECT_FALSE(other.isRunning());
    // 0 stands for "no process reached". When a listener answers, requestClose returns its pid, as
    // the close test shows.
    EXPECT_EQ(other.requestClose(), 0);
}

TEST_F(RuntimeFolder, RunningCheckSendsLiveCheckAtOnce)
{
    Listener listener(QStringLiteral("kx-main"));
    ASSERT_TRUE(listener.listening);
    EXPECT_TRUE(RunningInstance(QStringLiteral("kx-main")).isRunning());
    // isRunning returns before the listener's event loop has read anything, so waitUntil spins
    // events until data arrives. The list must then hold exactly live_check, so the check sends
    // nothing else.
    ASSERT_TRUE(waitUntil([&] { return !listener.received.isEmpty(); }));
    EXPECT_EQ(listener.received, QByteArrayList{"live_check"});
}

TEST_F(RuntimeFolder, CloseRequestNamesTheListeningProcess)
{
    Listener listener(QStringLiteral("kx-main"));
    ASSERT_TRUE(listener.listening);
    // The listener lives in this test process, so the pid that comes back is the test's own.
    EXPECT_EQ(RunningInstance(QStringLiteral("kx-main")).requestClose(), QCoreApplication::applicationPid());
    ASSERT_TRUE(waitUntil([&] { return !listener.received.isEmpty(); }));
    EXPECT_EQ(listener.received, QByteArrayList{"close"});
}

TEST_F(RuntimeFolder, SocketLeftByACrashedProgramIsNotRunning)
{
    const QByteArray path = QFile::encodeName(UserRuntimeFolder::socketPath(QStringLiteral("kx-crashed")));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The zero-initialised address supplies the terminating zero that this copy leaves out.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd); // bound, never listened, not removed
    // The socket file exists, so the false and 0 results below show the check is more than the
    // file's existence: with nothing listening, a connection is refused.
    ASSERT_TRUE(QFileInfo::exists(QFile::decodeName(path)));

    const RunningInstance crashed(QStringLiteral("kx-crashed"));
    EXPECT_FALSE(crashed.isRunning());
    EXPECT_EQ(crashed.requestClose(), 0);
}

// timeoutMs is the limit given to watch; expected is the bool that finished must carry.
struct EndCase
{
    const char* name;
    bool endsByItself;
    int timeoutMs;
    bool expected;
};

class ProcessEnd : public ::testing::TestWithParam<EndCase>
{
};

TEST_P(ProcessEnd, ReportsOnceFromTheEventLoop)
{
    const EndCase& c = GetParam();
    QProcess child;
    child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted(5000));

    ProcessEndWatch watch;
    QSignalSpy spy(&watch, &ProcessEndWatch::finished);
    watch.watch(child.processId(), c.timeoutMs);
    // Killed right after watch returns, so the process ends while the watch is already in place.
    if (c.endsByItself)
        child.kill();
    // Even with the process killed, nothing has been emitted yet: the result comes only through
    // the event loop.
    EXPECT_EQ(spy.count(), 0) << "never reported from inside watch()";
    ASSERT_TRUE(waitUntil([&] { return spy.count() > 0; }, 10000));
    EXPECT_EQ(spy.at(0).at(0).toBool(), c.expected);
    // More event processing after the first report, so a second emission (such as a timeout
    // arriving after the end) would raise the count above 1.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(spy.count(), 1);
    // In the timeout case sleep is still running, so it is killed and reaped here to keep it from
    // outliving the test.
    child.kill();
    child.waitForFinished(3000);
}

// Ended: killed at once with 5 s allowed, so true. StillRunningAfterTheTime: sleep 30 against 100
// ms, so false.
const EndCase kEnds[] = {
    {"Ended", true, 5000, true},
    {"StillRunningAfterTheTime", false, 100, false},
};

// Each case's name becomes the test name's suffix, for example
// Processes/ProcessEnd.ReportsOnceFromTheEventLoop/Ended.
INSTANTIATE_TEST_SUITE_P(Processes, ProcessEnd, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

TEST(ProcessEndWatch, ProcessThatIsAlreadyGone)
{
    QProcess child;
    child.start(QStringLiteral("/bin/true"), QStringList());
    ASSERT_TRUE(child.waitForStarted(5000));
    const qint64 pid = child.processId();
    // The child is already reaped here, so watch gets a pid with no process behind it and must
    // report true instead of waiting out the 5 s.
    ASSERT_TRUE(child.waitForFinished(5000));
    ProcessEndWatch watch;
    QSignalSpy spy(&watch, &ProcessEndWatch::finished);
    watch.watch(pid, 5000);
    ASSERT_TRUE(waitUntil([&] { return spy.count() > 0; }));
    EXPECT_TRUE(spy.at(0).at(0).toBool());
}

// A program that writes its arguments, one a line, and exits with a code.
class Installer : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString script(const QByteArray& body)
    {
        const QString path = folder.filePath(QStringLiteral("installer.sh"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        // setPermissions replaces all bits, leaving the script readable and executable by its
        // owner only.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return path;
    }

    // Waits up to 10 s for finished, then processes 50 ms more events so a second emission would
    // be counted. The first signal argument is the result; the fixed fallback is returned only
    // when no signal arrived.
    int run(const QString& program, const QStringList& arguments)
    {
        InstallerProcess installer;
        QSignalSpy spy(&installer, &InstallerProcess::finished);
        installer.start(program, arguments);
        EXPECT_TRUE(waitUntil([&] { return spy.count() > 0; }, 10000));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(spy.count(), 1);
        return spy.isEmpty() ? 12345 : spy.at(0).at(0).toInt();
    }

    QByteArray recorded() const
    {
        QFile file(folder.filePath(QStringLiteral("args")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(Installer, ExitCodeAndArgumentsWithoutAShell)
{
    // The script appends each argument as its own line to args beside it, then exits 3.
    const QString program = script("for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/args\"; done\nexit 3\n");
    // The second argument holds shell substitution and a glob. The recorded lines show it reached
    // the program as one unchanged argument, and the absent file shows nothing expanded or ran it.
    EXPECT_EQ(run(program, {QStringLiteral("/VERYSILENT"), QStringLiteral("$(touch pwned) *")}), 3);
    EXPECT_EQ(recorded(), QByteArray("/VERYSILENT\n$(touch pwned) *\n"));
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("pwned"))));
}

TEST_F(Installer, FailuresNeverLookLikeSuccess)
{
    EXPECT_EQ(run(folder.filePath(QStringLiteral("missing")), {}), InstallerProcess::NotCompleted);
    // Death by signal gives no exit code, so it must come back as NotCompleted, not 0, just as a
    // missing or non-executable program does.
    EXPECT_EQ(run(script("kill -9 $$\n"), {}), InstallerProcess::NotCompleted);
    const QString notExecutable = script("exit 0\n");
    // Leaves only ReadOwner, removing the execute bit that script set.
    QFile::setPermissions(notExecutable, QFileDevice::ReadOwner);
    EXPECT_EQ(run(notExecutable, {}), InstallerProcess::NotCompleted);
    EXPECT_EQ(run(script("exit 0\n"), {}), 0);
}

TEST_F(Installer, DetachedStartTakesNoArgumentsAndRunsInItsFolder)
{
    // Records the argument count and the working folder, joined with |.
    const QString program = script("printf '%s|' \"$#\" \"$PWD\" > \"$(dirname \"$0\")/args\"\n");
    ASSERT_TRUE(startDetachedProgram(program));
    ASSERT_TRUE(waitUntil([&] { return !recorded().isEmpty(); }));
    // Both sides are compared in canonical form, so a temporary folder reached through a link
    // still matches.
    EXPECT_EQ(recorded(), "0|" + QFile::encodeName(QFileInfo(folder.path()).canonicalFilePath()) + "|");
    EXPECT_FALSE(startDetachedProgram(folder.filePath(QStringLiteral("missing"))));
}

} // namespace
