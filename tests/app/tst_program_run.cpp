// The built program, started the way scripts/run starts it: the sample
// user's stand-in servers and a program folder of its own, here with a saved
// automatic sign-in. A second start ends at once; the updater's "close" (with
// its marker) ends the running program, which signs the user out.
#include "BraskSettings.h"
#include "OslTestFolder.h"
#include "RunningInstance.h"
#include "SampleStandIns.h"
#include "SocketFolder.h"
#include "UserLoginConfigInfo.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

QByteArray logs(const QString& folder)
{
    QByteArray all;
    QDirIterator files(folder + QStringLiteral("/log"), QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

// The program's environment: its folder, the runtime folder given, no
// display, and its log written at once.
QProcessEnvironment programEnvironment(const QString& folder, const QString& runtime)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX_PROGRAM_DIR"), folder);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("GLOG_logbufsecs"), QStringLiteral("0"));
    return environment;
}

void startProgram(QProcess& program, const QProcessEnvironment& environment)
{
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(KX_VEQUA_PROGRAM), QStringList());
}

// The program started with a saved automatic sign-in, running its main window.
class SignedInProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(layout.isReady()) << "the build has no SQLite driver or database template";
        ASSERT_TRUE(layout.folder().writeFile(QStringLiteral("config/config"), R"({"channel": 1000, "version": "7"})"));
        ASSERT_TRUE(layout.folder().copyFromBuild(QStringLiteral("resources/combox/closePolicy")));
        servers = std::make_unique<SampleServers>(folder);
        ASSERT_TRUE(servers->ready());

        UserLoginConfigInfo saved;
        saved.user = QStringLiteral("10001");
        saved.phone = QStringLiteral("13800010001");
        saved.password = QStringLiteral("sample");
        saved.rememberPassword = true;
        saved.autoLoginOn = true;
        ASSERT_TRUE(BraskSettings().saveLoginInfo(saved));

        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        environment = programEnvironment(folder, runtime.path());

        startProgram(program, environment);
        ASSERT_TRUE(program.waitForStarted());
        const bool running = waitUntil([&] { return logs(folder).contains("main window running for 10001"); }, 30000);
        ASSERT_TRUE(running) << "the program did not sign in:\n" << logs(folder).toStdString();
    }

    void TearDown() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }

    OslTestFolder layout;
    const QString folder = layout.folder().path();
    std::unique_ptr<SampleServers> servers;
    SocketFolder runtime;
    QProcessEnvironment environment;
    QProcess program;
};

TEST_F(SignedInProgram, ASecondStartEndsAtOnceAndTheUpdatersCloseEndsTheProgram)
{
    // A second start hands over to the running program and ends by itself;
    // one that did not would sit at its sign-in window until killed. The
    // bound is generous because a loaded two-core runner starts Qt slowly.
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(KX_VEQUA_PROGRAM), QStringList());
    ASSERT_TRUE(second.waitForFinished(15000)) << "a second start did not end by itself";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(program.state(), QProcess::Running);

    // The updater leaves its marker and asks the program to close.
    ASSERT_TRUE(layout.folder().writeFile(QStringLiteral("update"), QByteArray()));
    EXPECT_GT(RunningInstance(QStringLiteral("kexon_ostrel")).requestClose(), 0);
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/update")));
    EXPECT_TRUE(logs(folder).contains("login out : 10001"));
}

// SIGTERM (the desktop's log-out, a service manager) ends the program as its
// own quit does: the user is signed out and the program ends with 0.
TEST_F(SignedInProgram, SigtermEndsTheProgramAsItsQuitDoes)
{
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(logs(folder).contains("login out : 10001")) << logs(folder).toStdString();
    // The sign-out was answered: the stop is taken once, and the sign-out's
    // own wait on the account service is not ended by it again.
    const QByteArray served = servers->httpOutput();
    EXPECT_TRUE(served.contains("signed out /account/logout/10001")) << served.toStdString();
    EXPECT_FALSE(logs(folder).contains("login out failed")) << logs(folder).toStdString();
}

// Where no private runtime folder can be had (each place open to others),
// the program runs without its single-instance guard and says so in its log,
// not only on the standard error stream before the log began.
TEST(ProgramRun, RunningWithoutTheGuardIsWrittenToTheLog)
{
    OslTestFolder layout;
    ASSERT_TRUE(layout.isReady()) << "the build has no SQLite driver or database template";
    const QString folder = layout.folder().path();
    ASSERT_TRUE(layout.folder().writeFile(QStringLiteral("config/config"), R"({"channel": 1000, "version": "7"})"));
    // Its checks before the sign-in ask these, never a remote host.
    SampleServers servers(folder);
    ASSERT_TRUE(servers.ready());

    SocketFolder open;
    ASSERT_TRUE(open.isValid());
    for (const QString& place : {QStringLiteral("runtime"), QStringLiteral("tmp/kx-runtime-%1").arg(getuid()),
                                 QStringLiteral("cache/kx-runtime")}) {
        ASSERT_TRUE(QDir().mkpath(open.filePath(place)));
        ASSERT_EQ(chmod(QFile::encodeName(open.filePath(place)).constData(), 0777), 0);
    }
    QProcessEnvironment environment = programEnvironment(folder, open.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("TMPDIR"), open.filePath(QStringLiteral("tmp")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), open.filePath(QStringLiteral("cache")));

    QProcess program;
    startProgram(program, environment);
    ASSERT_TRUE(program.waitForStarted());
    const bool said = waitUntil([&] { return logs(folder).contains("running without the single-instance guard"); }, 30000);
    program.kill();
    program.waitForFinished();
    EXPECT_TRUE(said) << logs(folder).toStdString();
}

} // namespace
