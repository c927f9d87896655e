// DVN_LoginIn from end to end: the dialog, the account service on a local
// HTTP server, the user's real database, the fake backend and the first
// synchronisation, and how each way out of a run ends.
#include "LoginTestSupport.h"

#include "FakeBackend.h"
#include "OslTestFolder.h"
#include "ModalAnswer.h"
#include "OwnDisks.h"

#include "details/OLoginMainDialog.h"
#include "details/OShowRightWidgetControler.h"
#include "details/StoragerTable.h"
#include "details/SyncServiceFactory.h"

#include "BraskSettings.h"
#include "ComboxItemValueWidget.h"
#include "ContactBook.h"
#include "DlgTitleBar.h"
#include "DVNLogin.h"
#include "IPrjDataStorager.h"
#include "ISyncService.h"
#include "ProjectManager.h"
#include "VQMessageBox.h"
#include "VQStaticDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Reply = TestHttpServer::Reply;
using Request = TestHttpServer::Request;

// A global gtest environment builds the three shared pieces once for the whole program and keeps
// them in static members for the fixtures. The configuration is written last because it needs the
// folder's path, the account server and the backend's port, so all three must already exist. A
// failing ASSERT here stops SetUp at that point.
class EntryEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        folder = std::make_unique<OslTestFolder>();
        ASSERT_TRUE(folder->isReady()) << "the build has no SQLite driver or database template";
        backend = std::make_unique<fake::FakeBackend>();
        ASSERT_TRUE(backend->start());
        services = std::make_unique<AccountServices>();
        ASSERT_TRUE(services->server().isListening());
        writeLoginConfiguration(folder->folder().path(), *services, backend->port());
    }
    // The backend stays to the end: the transport may still be connected to it.
    void TearDown() override
    {
        // The services go before the folder. The backend pointer is not reset here, so the backend
        // lives until the static is destroyed at program exit.
        services.reset();
        folder.reset();
    }

    // These are null until SetUp runs. The fixtures reach them only through api(), backend() and
    // folder().
    static inline std::unique_ptr<OslTestFolder> folder;
    static inline std::unique_ptr<fake::FakeBackend> backend;
    static inline std::unique_ptr<AccountServices> services;
};

// Registering at namespace scope happens during static initialisation, so gtest owns the
// environment and runs its SetUp before the first test and its TearDown after the last.
auto* const environment = ::testing::AddGlobalTestEnvironment(new EntryEnvironment);

// Gives every field the tests inspect a known value. A failed run can then be seen to leave
// "old-id" and "old-name" in place, and a successful one to overwrite userId and loginName while
// reserved1 and reserved6 stay as set.
LoginUserInfo filledRecord()
{
    LoginUserInfo info;
    info.userId = QStringLiteral("old-id");
    info.loginName = QStringLiteral("old-name");
    info.reserved1 = QStringLiteral("r1");
    info.reserved6 = QStringLiteral("r6");
    return info;
}

class LoginEntryTest : public ::testing::Test
{
protected:
    // The login answer's uid 3000000001 is what successful runs later find as info.userId, as the
    // saved login's user and as the name of the user's database. Saved logins are cleared so that
    // storedLogins() counts only what this test's run saved.
    void SetUp() override
    {
        api().reset();
        // Every test starts from a backend whose first synchronisation
        // succeeds, whatever the test before it set.
        backend().clear();
        backend().setReply(CmdUserData, fake::Reply::code(0));
        clearSavedLogins();
        api().answer("/account/login.do", Reply::json(R"({"success":true,"uid":3000000001})"));
    }
    // Passing nullptr after each test keeps a factory installed by one test, such as the
    // unstartable service below, from staying in place for the next.
    void TearDown() override { SyncServiceFactory::replace(nullptr); }

    static AccountServices& api() { return *EntryEnvironment::services; }
    static fake::FakeBackend& backend() { return *EntryEnvironment::backend; }
    static OslTestFolder& folder() { return *EntryEnvironment::folder; }

    // Works on the ini file directly rather than through BraskSettings. It removes only groups
    // whose names begin with "user" and keeps the rest. sync() writes the change to disk before
    // the program's own settings code reads the file.
    static void clearSavedLogins()
    {
        QSettings raw(folder().folder().filePath(QStringLiteral("config/settings.ini")), QSettings::IniFormat);
        for (const QString& group : raw.childGroups())
            if (group.startsWith(QLatin1String("user")))
                raw.remove(group);
        raw.sync();
    }

    // Reads back through the program's BraskSettings, so the tests check what the program itself
    // will load.
    static QList<UserLoginConfigInfo> storedLogins()
    {
        QList<UserLoginConfigInfo> logins;
        BraskSettings().loadLoginInfo(logins);
        return logins;
    }

    // Looked up through the controller's singleton on every call, so it returns whichever dialog
    // the controller holds at that moment.
    static OLoginMainDialog* dialog() { return OShowRightWidgetControler::instance().dialog(); }
    static QWidget* loginPage()
    {
        return dialog()->loginDialog()->findChild<QWidget*>(QStringLiteral("OLoginWidget"));
    }
    // HeldDatabaseTest reads this button's text as the frames of its sign-in animation.
    static QPushButton* signInButton() { return dialogButton<QPushButton>(loginPage(), "dialog_blue"); }
    static void closeLoginDialog()
    {
        // Clicks the title bar's close button, the same path a user takes. Each test that does
        // this expects DVN_LoginIn to return 2.
        dialog()->loginDialog()->titlebar()->findChild<QPushButton*>(QStringLiteral("close"))->click();
    }

    // Types the name and password into the login page once it shows, and
    // presses the sign-in button.
    static void signInWhenShown(const QString& name, const QString& password, bool remember)
    {
        // The timer is queued before DVN_LoginIn is called and fires only once that call runs the
        // event loop, by which time the page exists. The values are captured by copy because this
        // function has already returned when the lambda runs.
        QTimer::singleShot(50, [=] {
            loginPage()->findChild<ComboxItemValueWidget*>()->setCurrentText(name);
            loginPage()->findChild<QLineEdit*>(QStringLiteral("lineEditPassWord"))->setText(password);
            loginPage()->findChild<QCheckBox*>(QStringLiteral("checkBoxRemember"))->setChecked(remember);
            signInButton()->click();
        });
    }

    // The project data layer and the address book are closed.
    static bool userDataClosed()
    {
        // listProjects serves as a probe: true means the project storager could still list, that
        // is, it is still open. Any projects it returns are released so the probe itself keeps no
        // references.
        QList<IProjectInfo*> projects;
        const bool projectsOpen = ProjectManager::storager<PrjLocalDataStorager>(ST_PROJECT_LOCAL)->listProjects(projects);
        for (IProjectInfo* project : projects)
            project->release();
        // A nonzero result from addGroup is taken as the address book refusing the call. The
        // function is true only when both probes fail.
        return !projectsOpen && ContactBook::addGroup(QStringLiteral("probe")) != 0;
    }
};

TEST_F(LoginEntryTest, ASignInEndsWithZeroOnceTheFirstSynchronisationIsDone)
{
    LogCapture log;
    LoginUserInfo info = filledRecord();
    signInWhenShown(QStringLiteral("13800138000"), QStringLiteral("Pa55&word"), true);
    // The dialog is answered by the timer above, and only once this call starts its event loop.
    ASSERT_EQ(DVN_LoginIn(&info), 0);

    EXPECT_EQ(info.userId, QStringLiteral("3000000001"));
    EXPECT_EQ(info.loginName, QStringLiteral("13800138000"));
    EXPECT_EQ(info.reserved1, QStringLiteral("r1"));
    EXPECT_EQ(info.reserved6, QStringLiteral("r6"));

    // The user's own information was asked for, for the name signed in with.
    const QList<fake::Request> syncs = backend().requests(CmdUserData);
    ASSERT_EQ(syncs.size(), 1);
    // The phone typed in is sent under fPhone. The flag value is checked exactly as it stands.
    EXPECT_EQ(syncs.first().args(), QStringList({"flag", "67", "fPhone", "13800138000"}));
    EXPECT_TRUE(QFile::exists(folder().databasePath(QStringLiteral("3000000001"))));
    EXPECT_TRUE(userDataClosed());

    const QList<UserLoginConfigInfo> logins = storedLogins();
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins.first().user, QStringLiteral("3000000001"));
    EXPECT_EQ(logins.first().phone, QStringLiteral("13800138000"));
    EXPECT_EQ(logins.first().password, QStringLiteral("Pa55&word"));
    EXPECT_TRUE(logins.first().rememberPassword);
    // The capture covers the whole run, so the password must appear in no logged message even
    // though it is saved in the settings.
    EXPECT_FALSE(log.contains(QStringLiteral("Pa55&word")));
}

TEST_F(LoginEntryTest, APasswordNotRememberedIsNotSaved)
{
    LoginUserInfo info;
    signInWhenShown(QStringLiteral("13800138000"), QStringLiteral("Pa55&word"), false);
    ASSERT_EQ(DVN_LoginIn(&info), 0);
    const QList<UserLoginConfigInfo> logins = storedLogins();
    ASSERT_EQ(logins.size(), 1);
    // With remember off, the login entry is still saved, but without its password.
    EXPECT_TRUE(logins.first().password.isEmpty());
    EXPECT_FALSE(logins.first().rememberPassword);
    EXPECT_FALSE(logins.first().isCancellation);
}

TEST_F(LoginEntryTest, AFirstSynchronisationThatFailsStillSignsIn)
{
    // The backend now answers the user-data command with code 5. The sign-in must still return 0
    // after exactly one request, without retrying.
    backend().setReply(CmdUserData, fake::Reply::code(5));
    LoginUserInfo info;
    signInWhenShown(QStringLiteral("13800138000"), QStringLiteral("Pa55&word"), true);
    EXPECT_EQ(DVN_LoginIn(&info), 0);
    EXPECT_EQ(info.userId, QStringLiteral("3000000001"));
    EXPECT_EQ(backend().requests(CmdUserData).size(), 1);
    EXPECT_TRUE(userDataClosed());
}

TEST_F(LoginEntryTest, LocalDataThatCannotBeOpenedEndsWithOne)
{
    const QString driverList = folder().folder().filePath(QStringLiteral("DBDrivers/DBDrivers.ini"));
    // Moving the driver list away makes the local data fail to open. It is moved back right after
    // the run and before any check, so later tests always find it again.
    QFile::rename(driverList, driverList + QStringLiteral(".away"));
    LoginUserInfo info = filledRecord();
    // Records the text of each VQMessageBox shown during the run and answers it, so the modal box
    // does not block the test.
    ModalAnswer<VQMessageBox> boxes;
    signInWhenShown(QStringLiteral("13800138000"), QStringLiteral("Pa55&word"), true);
    const int result = DVN_LoginIn(&info);
    QFile::rename(driverList + QStringLiteral(".away"), driverList);

    EXPECT_EQ(result, 1);
    // Exactly one box is expected. The record keeps its old values and the run stops before any
    // synchronisation.
    EXPECT_EQ(boxes.told(), QStringList{QStringLiteral("无法打开本机保存的数据，请稍后重新登录。")});
    EXPECT_EQ(info.userId, QStringLiteral("old-id"));
    EXPECT_EQ(info.loginName, QStringLiteral("old-name"));
    EXPECT_TRUE(backend().requests(CmdUserData).isEmpty()) << "no synchronisation starts";
}

TEST_F(LoginEntryTest, TheCloseButtonEndsWithTwoAndLiftsTheSignedOutMarks)
{
    BraskSettings settings;
    UserLoginConfigInfo login;
    login.user = QStringLiteral("107651");
    login.phone = QStringLiteral("13800138000");
    login.password = QStringLiteral("Pa55&word");
    login.rememberPassword = true;
    login.autoLoginOn = true;
    // The entry is marked as signed out while automatic sign-in is on. The test checks that the
    // mark wins, so no login request is made.
    login.isCancellation = true;
    ASSERT_TRUE(settings.saveLoginInfo(login));

    LoginUserInfo info = filledRecord();
    // Nothing is typed; the dialog is simply closed after 300 ms.
    QTimer::singleShot(300, [] { closeLoginDialog(); });
    EXPECT_EQ(DVN_LoginIn(&info), 2);
    EXPECT_EQ(info.userId, QStringLiteral("old-id"));
    EXPECT_TRUE(api().requests("/account/login.do").isEmpty()) << "signed out: no automatic sign-in";
    ASSERT_EQ(storedLogins().size(), 1);
    // The run lifts the signed-out mark but keeps the remembered password.
    EXPECT_FALSE(storedLogins().first().isCancellation);
    EXPECT_EQ(storedLogins().first().password, QStringLiteral("Pa55&word"));
}

TEST_F(LoginEntryTest, ClosingDuringTheFirstSynchronisationEndsWithTwoAndClosesEverything)
{
    fake::Reply slow = fake::Reply::code(0);
    // A 3000 ms delay keeps the first synchronisation in flight long enough for the close to land
    // during it.
    slow.delayMs = 3000;
    backend().setReply(CmdUserData, slow);
    QTimer watcher;
    // Polls every 20 ms until the backend has recorded the user-data request. It then stops
    // itself, so the dialog is closed exactly once, while that request is still unanswered.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!backend().requests(CmdUserData).isEmpty()) {
            watcher.stop();
            closeLoginDialog();
        }
    });
    watcher.start(20);
    LoginUserInfo info = filledRecord();
    signInWhenShown(QStringLiteral("13800138000"), QStringLiteral("Pa55&word"), true);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(DVN_LoginIn(&info), 2);
    EXPECT_EQ(info.userId, QStringLiteral("old-id"));
    EXPECT_TRUE(userDataClosed());
}

// What the user meets when the local data is damaged, out of date or cannot
// be written: a box over the login window tells them (closed here by Enter),
// a damaged database is set aside and the first synchronisation fills a
// fresh one, and what cannot be opened ends the sign-in with the files left
// as they were.
struct LocalDataCase
{
    const char* what;
    // Prepares the user folder and returns false if the setup could not be made. Any mount it
    // creates goes into disks, whose type-erased shared_ptr<void> still runs the right deleter, so
    // the mount lasts until the test clears the vector.
    std::function<bool(const QString& userFolder, std::vector<std::shared_ptr<void>>& disks)> lay;
    int result;
    // Only the start of the box's text is compared, so a timestamped file name may follow it.
    const char* told; // a part of the box's text; "" for no box
    // True when exactly one data.db.damaged-* file must be left in the user folder.
    bool setAside;
    bool refilled; // the first synchronisation's project and name are in the database
    // Marks a case that needs a mount namespace. It is skipped where OwnDisks is not available.
    bool ownDisk;
};

// Matches the uid in the login answer from SetUp, so the folder prepared here is the one the
// sign-in opens.
const QString kSignedInUser = QStringLiteral("3000000001");

// Copies the template from the folder's parent to data.db, then runs each statement. A statement
// counts as failed when any returned row contains "ERROR", and the function stops at the first
// such failure. QFile::copy does not overwrite, so callers remove the folder first.
bool layDatabase(const QString& userFolder, const QStringList& statements)
{
    const QString database = userFolder + QStringLiteral("/data.db");
    if (!QDir().mkpath(userFolder)
        || !QFile::copy(QDir(userFolder).filePath(QStringLiteral("../data_template.db")), database))
        return false;
    for (const QString& statement : statements)
        if (!sqliteRows(database, statement).filter(QStringLiteral("ERROR")).isEmpty())
            return false;
    return true;
}

const LocalDataCase kLocalDataCases[] = {
    {"a database whose first page is zeroed",
     [](const QString& userFolder, std::vector<std::shared_ptr<void>>&) {
         // The file is opened only after layDatabase has made the copy. Writing 4096 zero bytes
         // from offset 0 overwrites the start of the file, and a short write fails the setup.
         QFile file(userFolder + QStringLiteral("/data.db"));
         return layDatabase(userFolder, {}) && file.open(QIODevice::ReadWrite) && file.write(QByteArray(4096, '\0')) == 4096;
     },
     0, "本机保存的数据已损坏，已另存为“data.db.damaged-", true, true, false},
    {"a database without its projects and users tables",
     [](const QString& userFolder, std::vector<std::shared_ptr<void>>&) {
         return layDatabase(userFolder, {QStringLiteral("drop table tb_projects"), QStringLiteral("drop table tb_users")});
     },
     0, "", false, true, false},
    {"a read-only database",
     [](const QString& userFolder, std::vector<std::shared_ptr<void>>& disks) {
         if (!layDatabase(userFolder, {QStringLiteral("PRAGMA journal_mode=WAL")}))
             return false;
         auto view = std::make_shared<ReadOnlyView>(userFolder + QStringLiteral("/data.db"));
         disks.push_back(view);
         // The view joins disks before its mount is checked, so even a failed mount is dropped
         // when the vector is cleared.
         return view->isMounted();
     },
     0, "本机的数据文件是只读的，新的数据将无法保存到本机。", false, false, true},
    {"a database on a full disk",
     [](const QString& userFolder, std::vector<std::shared_ptr<void>>& disks) {
         // The folder must exist before the small disk is mounted on it. The database is laid
         // after mounting, so the copy lands on that disk before fill() uses up the remaining
         // space.
         if (!QDir().mkpath(userFolder))
             return false;
         auto disk = std::make_shared<SmallDisk>(userFolder, 512);
         disks.push_back(disk);
         return disk->isMounted() && layDatabase(userFolder, {QStringLiteral("PRAGMA journal_mode=WAL")}) && disk->fill();
     },
     1, "磁盘空间不足，无法打开本机保存的数据。请清理磁盘后重新登录。", false, false, true},
    {"no database yet, in a read-only program folder",
     [](const QString& userFolder, std::vector<std::shared_ptr<void>>& disks) {
         QDir(userFolder).removeRecursively();
         // cleanPath resolves the two ".." steps, so the view covers the folder two levels above
         // the user folder, and the missing user folder cannot be created there.
         auto view = std::make_shared<ReadOnlyView>(QDir::cleanPath(userFolder + QStringLiteral("/../..")));
         disks.push_back(view);
         return view->isMounted();
     },
     1, "没有写入程序文件夹的权限，无法打开本机保存的数据。请检查程序文件夹的权限后重新登录。", false, false, true},
};

class LocalDataTest : public LoginEntryTest, public ::testing::WithParamInterface<LocalDataCase>
{
};

TEST_P(LocalDataTest, TheUserIsToldAndNothingIsLost)
{
    const LocalDataCase& c = GetParam();
    // Skipped rather than failed, since the case cannot be laid out without its own mount.
    if (c.ownDisk && !OwnDisks::available())
        GTEST_SKIP() << "this machine refuses a mount namespace";
    // One user, one colleague and one project. The refilled cases look for exactly these rows
    // after the first synchronisation.
    pb_clt_t_user reply;
    reply.mutable_f_info()->set_f_uin(3000000001u);
    reply.mutable_f_info()->set_f_name("王工");
    pb_user_t_friend* colleague = reply.mutable_f_friend_list()->add_f_friends();
    colleague->set_f_uin(3000000002u);
    colleague->set_f_name("李监理");
    colleague->set_f_phone("13800010002");
    pb_prj_t_info* project = reply.mutable_f_prj_list()->add_f_prjs();
    project->set_f_prj_id("P-LOGIN");
    project->set_f_prj_name("滨江花园二期");
    backend().setReply(CmdUserData, fake::Reply::message(reply));

    const QString userFolder = folder().userFolder(kSignedInUser);
    const QString database = folder().databasePath(kSignedInUser);
    // removeRecursively also returns true when the folder does not exist, so this only fails on a
    // folder that cannot be removed.
    ASSERT_TRUE(QDir(userFolder).removeRecursively());
    std::vector<std::shared_ptr<void>> disks;
    ASSERT_TRUE(c.lay(userFolder, disks)) << c.what;
    QFile before(database);
    // An empty array stands for a database that did not exist before the run.
    const QByteArray original = before.open(QIODevice::ReadOnly) ? before.readAll() : QByteArray();

    LoginUserInfo info = filledRecord();
    int result = -1;
    QStringList told;
    {
        // Scoped so the answerer ends once the box texts are taken, before the database is read
        // back.
        ModalAnswer<VQMessageBox> boxes;
        signInWhenShown(QStringLiteral("13800138000"), QStringLiteral("Pa55&word"), true);
        result = DVN_LoginIn(&info);
        told = boxes.told();
    }
    QFile after(database);
    // The database is read back while the views and the small disk are still mounted. Every mount
    // is then dropped before the checks.
    const QByteArray now = after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray();
    after.close();
    disks.clear();

    EXPECT_EQ(result, c.result) << c.what;
    // An empty told string starts with its terminator, so it selects the branch that expects no
    // box.
    if (*c.told)
        EXPECT_TRUE(told.size() == 1 && told.first().startsWith(QString::fromUtf8(c.told)))
            << c.what << ": " << told.join('|').toStdString();
    else
        EXPECT_TRUE(told.isEmpty()) << c.what << ": " << told.join('|').toStdString();
    EXPECT_EQ(QDir(userFolder).entryList({QStringLiteral("data.db.damaged-*")}, QDir::AllEntries).size(),
              c.setAside ? 1 : 0) << c.what;
    EXPECT_TRUE(userDataClosed());

    // A failed run must start no synchronisation and leave the bytes unchanged. A successful run
    // either refilled the database or, for the read-only case, read it without writing.
    if (c.result != 0) {
        EXPECT_EQ(info.userId, QStringLiteral("old-id"));
        EXPECT_TRUE(backend().requests(CmdUserData).isEmpty()) << c.what << ": no synchronisation starts";
        EXPECT_EQ(now, original) << c.what << ": left as it was";
    } else if (c.refilled) {
        // The first synchronisation filled what was missing.
        EXPECT_EQ(sqliteRows(database, QStringLiteral("select f_prj_name from tb_projects where project_id = 'P-LOGIN'")),
                  QStringList{QStringLiteral("滨江花园二期")}) << c.what;
        // Ordering by f_uin puts 3000000001 before 3000000002, which fixes the expected order of
        // the two names.
        EXPECT_EQ(sqliteRows(database, QStringLiteral("select f_name from tb_users order by f_uin")),
                  (QStringList{QStringLiteral("王工"), QStringLiteral("李监理")})) << c.what;
    } else {
        EXPECT_EQ(now, original) << c.what << ": read, never written";
    }
}

// Tests are named Case0 to Case4 by index, since the case descriptions contain spaces that test
// names cannot hold.
INSTANTIATE_TEST_SUITE_P(Cases, LocalDataTest, ::testing::ValuesIn(kLocalDataCases),
                         [](const ::testing::TestParamInfo<LocalDataCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// The user's database is made ready away from the window: while that waits
// (here for a lock another program holds, as checking a large database
// takes its time), the window answers and its sign-in animation moves on.
class HeldDatabaseTest : public LoginEntryTest
{
protected:
    // A fresh database is laid and then held by another holder, so that preparing it on sign-in
    // has to wait for the lock.
    void SetUp() override
    {
        LoginEntryTest::SetUp();
        const QString userFolder = folder().userFolder(kSignedInUser);
        ASSERT_TRUE(QDir(userFolder).removeRecursively());
        ASSERT_TRUE(layDatabase(userFolder, {}));
        held = std::make_unique<HeldDatabase>(folder().databasePath(kSignedInUser));
        ASSERT_TRUE(held->isHeld());
    }
    // The watch stops first so its lambda cannot run during teardown. The lock is released before
    // the base fixture's teardown.
    void TearDown() override
    {
        watch.stop();
        held.reset();
        LoginEntryTest::TearDown();
    }

    // Runs action once the sign-in button has shown a new frame of its
    // animation after the account service took the request: the window
    // turned while its database was being made ready.
    void onceTheWindowTurnsWhileHeld(std::function<void()> action)
    {
        // Ignores every poll until the account service has recorded a login request. After that,
        // each button text that differs from the last one is kept. For example, polls reading A,
        // A, B give frames [A, B], which stops the timer and runs the action once.
        QObject::connect(&watch, &QTimer::timeout, [this, action] {
            if (api().requests("/account/login.do").isEmpty())
                return;
            const QString text = signInButton()->text();
            if (frames.isEmpty() || frames.last() != text)
                frames << text;
            if (frames.size() == 2) {
                watch.stop();
                action();
            }
        });
        watch.start(10);
    }

    std::unique_ptr<HeldDatabase> held;
    QTimer watch;
    QStringList frames;
};

TEST_F(HeldDatabaseTest, TheWindowAnswersWhileItsDatabaseIsMadeReady)
{
    // Releasing the lock from the window's own thread lets the preparation finish, so the sign-in
    // goes on to succeed.
    onceTheWindowTurnsWhileHeld([this] { held->release(); });
    LoginUserInfo info = filledRecord();
    ModalAnswer<VQMessageBox> boxes;
    signInWhenShown(QStringLiteral("13800138000"), QStringLiteral("Pa55&word"), true);
    const int result = DVN_LoginIn(&info);

    // Two frames prove the button changed text while the database was still held.
    EXPECT_EQ(frames.size(), 2) << "the window did not turn while the database was held";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(info.userId, kSignedInUser);
    EXPECT_EQ(boxes.told(), QStringList());
    EXPECT_EQ(backend().requests(CmdUserData).size(), 1);
    EXPECT_TRUE(userDataClosed());
}

TEST_F(HeldDatabaseTest, ClosingWhileTheDatabaseIsMadeReadyEndsWithTwoAndLeavesItClosed)
{
    std::thread releaser;
    // The dialog is closed first. The lock is released from another thread, since the window's
    // thread waits for the preparation and could not release it itself.
    onceTheWindowTurnsWhileHeld([this, &releaser] {
        closeLoginDialog();
        // The window's thread now waits for the preparation to end.
        releaser = std::thread([this] { held->release(); });
    });
    LoginUserInfo info = filledRecord();
    ModalAnswer<VQMessageBox> boxes;
    signInWhenShown(QStringLiteral("13800138000"), QStringLiteral("Pa55&word"), true);
    const int result = DVN_LoginIn(&info);
    // The thread exists only if the action ran, so it is joined only when joinable.
    if (releaser.joinable())
        releaser.join();

    EXPECT_EQ(frames.size(), 2) << "the window did not turn while the database was held";
    EXPECT_EQ(result, 2);
    EXPECT_EQ(boxes.told(), QStringList());
    EXPECT_EQ(info.userId, QStringLiteral("old-id"));
    EXPECT_TRUE(userDataClosed());
    EXPECT_TRUE(QDir(folder().userFolder(kSignedInUser)).entryList({QStringLiteral("data.db.damaged-*")}).isEmpty());
    // No set-aside file and a passing quick_check show that closing during preparation left the
    // database intact.
    EXPECT_EQ(sqliteValue(folder().databasePath(kSignedInUser), QStringLiteral("PRAGMA quick_check")),
              QStringLiteral("ok"));
}

// A service whose own database connection does not open.
class UnstartableSyncService : public ISyncService
{
public:
    // start() reports failure, so the test can check that no synchronisation call follows.
    bool start(const QString&, const QString&) override { return false; }
    void stop() override { ++stops; }
    void syncUserInfo(ISyncResultObserver*) override { ++syncs; }
    void syncTasks(const QString&, ISyncResultObserver*) override { ++syncs; }

    // The counters are static because each instance is deleted in release(), and they are never
    // reset. The counts the test expects therefore rely on this service being created only in that
    // one test.
    static inline std::atomic<int> stops{0};
    static inline std::atomic<int> syncs{0};
    static inline std::atomic<int> released{0};
};

class CountedUnstartableSyncService final : public UnstartableSyncService
{
public:
    // Counts the release and then deletes the instance. The class is final, so deleting it through
    // this pointer is not followed by any further subclass.
    void release() override
    {
        ++released;
        delete this;
    }
};

TEST_F(LoginEntryTest, ASynchronisationThatCannotStartStillEndsTheSignIn)
{
    SyncServiceFactory::replace([] { return new CountedUnstartableSyncService; });
    LoginUserInfo info;
    signInWhenShown(QStringLiteral("13800138000"), QStringLiteral("Pa55&word"), true);
    EXPECT_EQ(DVN_LoginIn(&info), 0);
    EXPECT_EQ(info.userId, QStringLiteral("3000000001"));
    // A service that failed to start must get no synchronisation call, be stopped once and be
    // released once.
    EXPECT_EQ(UnstartableSyncService::syncs.load(), 0);
    EXPECT_EQ(UnstartableSyncService::stops.load(), 1);
    EXPECT_EQ(UnstartableSyncService::released.load(), 1);
    EXPECT_TRUE(userDataClosed());
}

// Stands in the plan storager's place and takes the database driver away once
// the project data is open, so that the address book that opens next fails.
class DriverTakingStorager : public IVestigialStorager
{
public:
    explicit DriverTakingStorager(QString driverList) : m_driverList(std::move(driverList)) {}
    // Moves the driver list away while reporting success. The storager opened after this one, the
    // address book, then fails.
    bool initialize(const QString&, ProgramState) override
    {
        QFile::rename(m_driverList, m_driverList + QStringLiteral(".away"));
        return true;
    }

private:
    QString m_driverList;
};

// Last in this program: the plan storager's place is left empty afterwards.
TEST_F(LoginEntryTest, AnAddressBookThatFailsClosesTheProjectDataAgain)
{
    const QString driverList = folder().folder().filePath(QStringLiteral("DBDrivers/DBDrivers.ini"));
    // Installed in the ST_PLAN slot so that the driver list is taken away after the project data
    // has opened but before the address book opens.
    ASSERT_TRUE(StoragerTable::instance().replace(ST_PLAN, std::make_shared<DriverTakingStorager>(driverList)));
    LoginUserInfo info = filledRecord();
    ModalAnswer<VQMessageBox> boxes;
    signInWhenShown(QStringLiteral("13800138000"), QStringLiteral("Pa55&word"), true);
    const int result = DVN_LoginIn(&info);
    QFile::rename(driverList + QStringLiteral(".away"), driverList);
    // The driver list is restored and the slot refilled with NoStorager before any check, whatever
    // the result.
    StoragerTable::instance().replace(ST_PLAN, std::make_shared<NoStorager>());

    EXPECT_EQ(result, 1);
    EXPECT_EQ(boxes.told(), QStringList{QStringLiteral("无法打开本机保存的数据，请稍后重新登录。")});
    EXPECT_EQ(info.userId, QStringLiteral("old-id"));
    // The project data opened before the address book failed must be closed again, and no
    // synchronisation may start.
    EXPECT_TRUE(userDataClosed()) << "the project data opened before is closed again";
    EXPECT_TRUE(backend().requests(CmdUserData).isEmpty());
}

} // namespace
