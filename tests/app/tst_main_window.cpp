// The main window over the real sign-in, services and backend: the start for a
// user, signing out and in as another, opening projects, and a start that
// fails. Its own main(): the window registers with the single-instance
// application, as in the program.
#include "MainWindow/Vequa.h"

#include "Close/KXTray.h"
#include "CheckUpdate/TipUpdateWidget.h"
#include "ChildSanitizerLogs.h"
#include "HomeFrame.h"
#include "PrjMainFrame.h"
#include "Session/UserServices.h"
#include "Session/UserSession.h"
#include "ShellPages.h"
#include "Startup/VequaStartup.h"
#include "TitleBar/VQTitlebar.h"
#include "UserInfoCache.h"

#include "BraskSettings.h"
#include "ComboxItemValueWidget.h"
#include "ContactBook.h"
#include "DVNLogin.h"
#include "FakeBackend.h"
#include "LoginPageShown.h"
#include "LoginTestSupport.h"
#include "LoginUserInfo.h"
#include "OnlyOneApplication.h"
#include "OslTestFolder.h"
#include "SocketFolder.h"
#include "VQLabel.h"
#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

using Reply = TestHttpServer::Reply;

class MainWindowEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        folder = std::make_unique<OslTestFolder>();
        ASSERT_TRUE(folder->isReady()) << "the build has no SQLite driver or database template";
        backend = std::make_unique<fake::FakeBackend>();
        ASSERT_TRUE(backend->start());
        services = std::make_unique<AccountServices>();
        writeLoginConfiguration(folder->folder().path(), *services, backend->port());
    }
    void TearDown() override
    {
        UserSession::instance().unInitialize();
        services.reset();
        folder.reset();
    }

    static inline std::unique_ptr<OslTestFolder> folder;
    static inline std::unique_ptr<fake::FakeBackend> backend;
    static inline std::unique_ptr<AccountServices> services;
};

auto* const environment = ::testing::AddGlobalTestEnvironment(new MainWindowEnvironment);

// The backend and the account service know this user under this name.
void knowUser(const char* uid, const char* name)
{
    MainWindowEnvironment::services->answer(
        "/account/login.do", Reply::json(QByteArray(R"({"success":true,"uid":)") + uid + "}"));
    pb_clt_t_user reply;
    reply.mutable_f_info()->set_f_uin(QByteArray(uid).toUInt());
    reply.mutable_f_info()->set_f_name(name);
    reply.mutable_f_friend_list();
    MainWindowEnvironment::backend->setReply(CmdUserData, fake::Reply::message(reply));
}

// Once the login page shows, types the account and presses "登录".
void signInWhenShown(const QString& phone)
{
    whenLoginPageShows(
        [phone](QWidget* page) {
            page->findChild<QCheckBox*>(QStringLiteral("checkBoxRemember"))->setChecked(true);
            if (!signInOn(page, phone, QStringLiteral("Pa55&word")))
                ADD_FAILURE() << "no sign-in button";
        },
        20);
}

LoginUserInfo signIn(const char* uid, const char* name, const QString& phone)
{
    knowUser(uid, name);
    signInWhenShown(phone);
    LoginUserInfo user;
    EXPECT_EQ(DVN_LoginIn(&user), 0);
    return user;
}

// A project page that opens the projects it is told to.
class TestProjectPage : public PrjMainFrame
{
public:
    explicit TestProjectPage(QWidget* parent) : PrjMainFrame(parent) { ++made; }

    bool enterProject(const QString& prjId) override
    {
        entered << prjId;
        return opens.contains(prjId);
    }
    void saveConfig() override { ++saved; }
    void showPrjOverview() override { ++overviews; }

    static inline int made = 0;
    static inline QStringList opens;
    QStringList entered;
    int saved = 0;
    int overviews = 0;
};

// Each test starts as the program does before its first sign-in. The program
// keeps the user's name from one sign-in to the next sign-out (a window that
// only closes keeps it) and its start registers the real project page for the
// rest of the process.
class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserInfoCache::instance().clear();
        ShellPages::setProjectPage({});
    }
};

QString titleName(Vequa& window)
{
    return window.titleBar()->findChild<VQLabel*>(QStringLiteral("VQTitlebar_m_userName"))->text();
}

TEST_F(MainWindow, SigningOutAndInAsAnotherUserReusesTheWindowTrayAndTimer)
{
    LogCapture log;
    LoginUserInfo first = signIn("3000000001", "甲工", QStringLiteral("13800138001"));
    Vequa window;
    window.setWindowTitle(QStringLiteral("Kexon"));
    ASSERT_EQ(window.init(first), 0);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(window.homePage()->isVisible());
    EXPECT_EQ(titleName(window), QStringLiteral("甲工"));
    EXPECT_EQ(OnlyOneApplication::instance()->m_activationWindow, &window);
    KXTray* tray = window.tray();
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(tipUpdateWidget(), nullptr);
    EXPECT_EQ(tipUpdateWidget()->pos(), QPoint(window.titleBar()->width() - 383, window.titleBar()->height()));
    EXPECT_TRUE(window.updateTimer().isActive());
    const int timerId = window.updateTimer().timerId();

    // A project that cannot be opened keeps the home page; the page is made once.
    TestProjectPage::made = 0;
    TestProjectPage::opens = QStringList{QStringLiteral("p2")};
    ShellPages::setProjectPage([](QWidget* parent) { return new TestProjectPage(parent); });
    const auto noPage = qScopeGuard([] { ShellPages::setProjectPage({}); });
    window.enter(QStringLiteral("p1"));
    EXPECT_TRUE(window.homePage()->isVisible());
    window.enter(QStringLiteral("p2"));
    EXPECT_EQ(TestProjectPage::made, 1);
    auto* page = static_cast<TestProjectPage*>(window.projectPage());
    EXPECT_EQ(page->entered, QStringList({"p1", "p2"}));
    EXPECT_FALSE(window.homePage()->isVisible());
    EXPECT_TRUE(page->isVisible());

    // Sign out; the second user signs in through the login dialog.
    signInWhenShown(QStringLiteral("13800138002"));
    knowUser("3000000002", "乙工");
    emit window.titleBar()->loginOut();

    EXPECT_EQ(UserSession::instance().userId(), QStringLiteral("3000000002"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(window.homePage()->isVisible());
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(page->saved, 1);
    EXPECT_EQ(titleName(window), QStringLiteral("乙工"));
    EXPECT_EQ(window.tray(), tray);
    EXPECT_EQ(window.findChildren<KXTray*>().size(), 1);
    EXPECT_EQ(window.findChildren<TipUpdateWidget*>().size(), 1);
    EXPECT_EQ(window.updateTimer().timerId(), timerId) << "the update timer is not restarted";
    EXPECT_TRUE(log.contains(QStringLiteral("login out : 3000000001")));

    UserLoginConfigInfo saved;
    ASSERT_TRUE(BraskSettings().loadLoginInfo(QStringLiteral("3000000001"), saved));
    EXPECT_TRUE(saved.isCancellation);

    // Overview of a project: the page opens it on its overview tab.
    window.onToPrjOverview(QStringLiteral("p2"));
    EXPECT_EQ(page->overviews, 1);
    EXPECT_EQ(TestProjectPage::made, 1);

    window.unInitialize();
    EXPECT_EQ(window.tray(), nullptr);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainWindow, WithoutAProjectPageTheHomePageStays)
{
    LoginUserInfo user = signIn("3000000001", "甲工", QStringLiteral("13800138001"));
    Vequa window;
    ASSERT_EQ(window.init(user), 0);
    window.enter(QStringLiteral("p1")); // tells the user, after a moment
    EXPECT_EQ(window.projectPage(), nullptr);
    EXPECT_TRUE(window.homePage()->isVisible());
    window.unInitialize();
}

// The real services, with the push service refusing to start.
class PushRefused : public UserServices
{
public:
    PushRefused() : m_real(createUserServices()) {}
    bool startProjects(const QString& id) override { return m_real->startProjects(id); }
    void stopProjects() override { m_real->stopProjects(); }
    bool startContacts(const QString& id) override { return m_real->startContacts(id); }
    void stopContacts() override { m_real->stopContacts(); }
    bool startPush(const QString&) override { return false; }
    void stopPush() override { m_real->stopPush(); }

private:
    std::unique_ptr<UserServices> m_real;
};

TEST_F(MainWindow, AFailingStartEndsWithOneAndPutsTheBuiltInWaitBack)
{
    LoginUserInfo user = signIn("3000000001", "甲工", QStringLiteral("13800138001"));
    UserSession::instance().setServices(std::make_unique<PushRefused>());
    EXPECT_EQ(runSignedIn(*OnlyOneApplication::instance(), user), 1);
    UserSession::instance().setServices(createUserServices());
    EXPECT_EQ(OnlyOneApplication::instance()->m_activationWindow, nullptr);

    // A synchronous request after the window (and its waiting dialog) went
    // waits on the transport's own wait object.
    ASSERT_TRUE(UserSession::instance().initialize(user.userId));
    EXPECT_EQ(ContactBook::addGroup(QStringLiteral("工地")), 0);
    // Taken out again: the user's database lasts the whole run.
    EXPECT_TRUE(ContactBook::delGroup(QStringLiteral("工地")));
    UserSession::instance().unInitialize();
}

TEST_F(MainWindow, TheProgramRunsUntilTheTrayQuits)
{
    LogCapture log;
    LoginUserInfo user = signIn("3000000001", "甲工", QStringLiteral("13800138001"));
    QTimer::singleShot(100, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* vequa = qobject_cast<Vequa*>(window)) {
                EXPECT_EQ(vequa->windowTitle(), QStringLiteral("Kexon"));
                EXPECT_TRUE(vequa->isMaximized());
                return vequa->tray()->quitAction()->trigger();
            }
        ADD_FAILURE() << "no main window";
        QCoreApplication::quit();
    });
    EXPECT_EQ(runSignedIn(*OnlyOneApplication::instance(), user), 0);
    EXPECT_TRUE(log.contains(QStringLiteral("login out : 3000000001")));
}

TEST_F(MainWindow, ASignOutWithoutANewSignInEndsTheProgram)
{
    LogCapture log;
    LoginUserInfo user = signIn("3000000001", "甲工", QStringLiteral("13800138001"));
    QTimer::singleShot(100, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* vequa = qobject_cast<Vequa*>(window)) {
                // The login dialog that follows the sign-out is closed unanswered.
                whenLoginPageShows(
                    [](QWidget* page) {
                        QWidget* top = page->window();
                        // The kept login is filled in: the keyboard is on the
                        // sign-in button, so Enter signs in again.
                        QWidget* focused = top->focusWidget();
                        auto* button = qobject_cast<QPushButton*>(focused);
                        EXPECT_TRUE(button && button->text() == QStringLiteral("登录"))
                            << "focus on " << (focused ? focused->metaObject()->className() : "nothing");
                        if (auto* dialog = qobject_cast<QDialog*>(top))
                            return dialog->reject();
                        top->close();
                    },
                    20);
                emit vequa->titleBar()->loginOut();
                return;
            }
        ADD_FAILURE() << "no main window";
        QCoreApplication::quit();
    });
    // A program left running would never return from its event loop.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "the program runs on after the sign-in was abandoned";
        QCoreApplication::quit();
    });
    guard.start(8000);
    EXPECT_EQ(runSignedIn(*OnlyOneApplication::instance(), user), 0);
    EXPECT_TRUE(guard.isActive());
    EXPECT_TRUE(log.contains(QStringLiteral("login out : 3000000001")));
}

} // namespace

int main(int argc, char** argv)
{
    ChildSanitizerLogs::install();
    // The single-instance socket in a runtime folder of this run alone.
    SocketFolder runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    OnlyOneApplication application(argc, argv, QStringLiteral("kexon_ostrel"));
    OnlyOneApplication::setInstance(&application);
    application.setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = ChildSanitizerLogs::finish(RUN_ALL_TESTS());
    OnlyOneApplication::setInstance(nullptr);
    return result;
}
