// What closing the main window and quitting from the tray do: the updater's
// marker, the "closePolicy" option and the observers that may refuse.
#include "Close/KXTray.h"
#include "CloseActivity.h"
#include "CloseObserver.h"
#include "MessageCapture.h"
#include "RunningInstance.h"

#include "BraskSettings.h"
#include "ScopedEnvironment.h"
#include "SocketFolder.h"
#include "TempProgramFolder.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <signal.h>
#include <string>
#include <vector>

namespace {

// An observer that writes down that it was asked and answers as told.
class RecordingObserver : public CloseObserver
{
public:
    RecordingObserver(std::string name, bool allow, std::vector<std::string>& asked)
        : m_name(std::move(name)), m_allow(allow), m_asked(asked)
    {
        CloseActivity::instance().attach(this);
    }
    ~RecordingObserver() { CloseActivity::instance().detach(this); }

    void notify(bool& mayClose) override
    {
        m_asked.push_back(m_name);
        EXPECT_TRUE(mayClose);
        if (!m_allow)
            mayClose = false;
    }

private:
    std::string m_name;
    bool m_allow;
    std::vector<std::string>& m_asked;
};

enum class Policy { Unset, Hide, Quit };

struct CloseCase
{
    const char* name;
    bool marker;
    Policy policy;
    std::vector<bool> observers; // each one's answer, in attachment order
    bool accepted;
    bool putAway; // minimised: the offscreen platform has no tray to hide it to
    std::vector<std::string> asked;
};

class HandleCloseTest : public ::testing::TestWithParam<CloseCase>
{
};

TEST_P(HandleCloseTest, DecidesByMarkerPolicyAndObservers)
{
    const CloseCase& c = GetParam();
    TempProgramFolder folder;
    if (c.policy != Policy::Unset)
        BraskSettings().setOptionValue(QStringLiteral("closePolicy"), c.policy == Policy::Hide);
    if (c.marker)
        ASSERT_TRUE(folder.writeFile(QStringLiteral("update"), QByteArray()));

    std::vector<std::string> asked;
    std::vector<std::unique_ptr<RecordingObserver>> observers;
    for (size_t i = 0; i < c.observers.size(); ++i)
        observers.push_back(std::make_unique<RecordingObserver>("observer " + std::to_string(i + 1), c.observers[i], asked));

    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
    QWidget window;
    window.show();
    QCloseEvent event;
    event.accept();
    EXPECT_EQ(CloseActivity::instance().handleClose(&event, &window), c.accepted);
    if (!c.accepted)
        EXPECT_FALSE(event.isAccepted());
    EXPECT_FALSE(window.isHidden());
    EXPECT_EQ(window.isMinimized(), c.putAway);
    EXPECT_EQ(asked, c.asked);
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("update"))));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandleCloseTest,
    ::testing::Values(
        // The updater's marker wins over the policy and over refusing observers, and goes.
        CloseCase{"MarkerWins", true, Policy::Hide, {false}, true, false, {}},
        // The default policy puts the window away without asking anyone.
        CloseCase{"DefaultPutsAway", false, Policy::Unset, {false}, false, true, {}},
        CloseCase{"HidePolicy", false, Policy::Hide, {true}, false, true, {}},
        // A quitting policy asks the observers in order and stops at the first refusal.
        CloseCase{"FirstRefuses", false, Policy::Quit, {false, true}, false, false, {"observer 1"}},
        CloseCase{"SecondRefuses", false, Policy::Quit, {true, false}, false, false, {"observer 1", "observer 2"}},
        CloseCase{"AllAgree", false, Policy::Quit, {true, true}, true, false, {"observer 1", "observer 2"}},
        CloseCase{"NoObservers", false, Policy::Quit, {}, true, false, {}}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST(CloseActivity, DetachRemovesTheFirstOccurrenceOnly)
{
    std::vector<std::string> asked;
    RecordingObserver observer("twice", true, asked);
    CloseActivity::instance().attach(&observer);
    CloseActivity::instance().detach(&observer);
    EXPECT_TRUE(CloseActivity::instance().askObservers());
    EXPECT_EQ(asked, std::vector<std::string>{"twice"});
    RecordingObserver* never = nullptr;
    CloseActivity::instance().detach(never); // not attached: nothing happens
}

// A program listening as the updater, in a runtime folder of this test. It
// runs detached, as the real updater does, so it is not a child that would
// linger unreaped after its end.
class UpdaterStandIn
{
public:
    explicit UpdaterStandIn(const QString& runtime)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.setProgram(QStringLiteral(KX_SINGLE_INSTANCE_HELPER));
        process.setArguments({QStringLiteral("DVNUpdate")});
        process.setStandardOutputFile(QProcess::nullDevice());
        process.startDetached(&m_pid);
    }
    ~UpdaterStandIn()
    {
        if (running())
            ::kill(pid_t(m_pid), SIGKILL);
    }

    bool listening() const
    {
        return waitUntil([] { return RunningInstance(QStringLiteral("DVNUpdate")).isRunning(); });
    }
    // Alive and not merely waiting to be reaped (this container's first
    // process may never reap it).
    bool running() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
        if (m_pid <= 0 || !stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const int state = line.lastIndexOf(')') + 2;
        return state > 1 && state < line.size() && line.at(state) != 'Z';
    }

private:
    qint64 m_pid = 0;
};

TEST(Tray, QuitAsksTheObserversAndClosesTheUpdaterFirst)
{
    TempProgramFolder folder;
    SocketFolder runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

    UpdaterStandIn updater(runtime.path());
    ASSERT_TRUE(updater.listening());

    QWidget window;
    KXTray tray(&window);
    std::vector<std::string> asked;
    {
        // A refusing observer keeps everything running, the updater too.
        RecordingObserver refusing("busy", false, asked);
        tray.quitAction()->trigger();
        EXPECT_TRUE(updater.running());
    }
    EXPECT_EQ(asked, std::vector<std::string>{"busy"});

    MessageCapture messages;
    tray.quitAction()->trigger();
    // closeUpdaterWindow waits for the updater to end before it returns, and
    // the updater ends on the request, not after the wait has run out.
    EXPECT_FALSE(updater.running());
    EXPECT_FALSE(messages.contains(QStringLiteral("the updater did not end within"))) << messages.lines().join('\n').toStdString();
}

TEST(Tray, AClickBringsTheWindowBackMaximisedWhenItWasMinimised)
{
    QWidget window;
    KXTray tray(&window);
    EXPECT_EQ(tray.toolTip(), QStringLiteral("Kexon"));
    ASSERT_NE(tray.contextMenu(), nullptr);
    EXPECT_EQ(tray.contextMenu()->parent(), &window);
    EXPECT_EQ(tray.quitAction()->text(), QStringLiteral("退出"));

    window.hide();
    tray.trayiconActivated(QSystemTrayIcon::Context);
    EXPECT_TRUE(window.isHidden());
    tray.trayiconActivated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());

    window.showMinimized();
    tray.trayiconActivated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(window.isMaximized());
}

} // namespace
