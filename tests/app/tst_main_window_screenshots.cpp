// A picture of the main window as it opens for a signed-in user, written to
// <build>/screenshots/, and what closing it does on a desktop with a tray and
// on one without. Runs under Xvfb when the build machine has it: a bare X
// server, with no window manager to carry out a maximising and no tray.
#include "AppDataEnvironment.h"
#include "AppScreenshots.h"
#include "ControlLook.h"
#include "WaitUntil.h"

#include "BoundedPictureLater.h"
#include "Close/KXTray.h"
#include "HomeFrame.h"
#include "LoginUserInfo.h"
#include "CheckBoxItemValueWidget.h"
#include "ComboxItemValueWidget.h"
#include "MainWindow/Vequa.h"
#include "PictureBombs.h"
#include "PictureFileWdt.h"
#include "PictureFunctions.h"
#include "Settings/SettingsDialog.h"
#include "Session/UserSession.h"
#include "TitleBar/VQTitlebar.h"
#include "VQButton.h"
#include "VQMenu.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// A system tray on the display, as far as programs can tell: a window of
// another client owns the tray's selection for the screen. Nothing docks.
class TrayStandIn
{
public:
    TrayStandIn()
    {
        int screen = 0;
        m_connection = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(m_connection))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < screen && screens.rem; ++i)
            xcb_screen_next(&screens);
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, name.size(), name.constData()), nullptr),
            &std::free);
        if (!atom)
            return;
        m_window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(m_connection, m_window, atom->atom, XCB_CURRENT_TIME);
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, atom->atom), nullptr),
            &std::free);
        m_owner = owner && owner->owner == m_window;
    }
    // The tray goes; waits until the program has noticed.
    ~TrayStandIn()
    {
        if (m_window)
            xcb_destroy_window(m_connection, m_window);
        xcb_disconnect(m_connection);
        waitUntil([] { return !QSystemTrayIcon::isSystemTrayAvailable(); });
    }

    bool isRunning() const { return m_owner; }

private:
    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_window = 0;
    bool m_owner = false;
};

class MainWindowScreenshots : public AppScreenshotTest
{
protected:
    void SetUp() override
    {
        const TempProgramFolder& folder = AppDataEnvironment::folder().folder();
        for (const char* script : {"script/home/HomeFrame.js", "script/home/ProjectListView.js"})
            ASSERT_TRUE(folder.copyFromBuild(QString::fromLatin1(script))) << script;
    }

    void TearDown() override { UserSession::instance().unInitialize(); }
};

// The window fills the screen's available area, the home page the window
// below the title bar.
TEST_F(MainWindowScreenshots, TheWindowOpensOnTheWholeScreen)
{
    Vequa window;
    LoginUserInfo user;
    user.userId = QStringLiteral("93001");
    user.loginName = QStringLiteral("13800093001");
    ASSERT_EQ(window.init(user), 0);
    saveAppScreenshot(&window, QStringLiteral("main_window"));

    EXPECT_EQ(window.geometry(), window.screen()->availableGeometry());
    const QRect inside = window.rect();
    const QRect home = window.homePage()->geometry();
    EXPECT_TRUE(window.homePage()->isVisible());
    EXPECT_TRUE(inside.contains(home)) << "the home page runs out of the window";
    EXPECT_EQ(home.top(), window.titleBar()->geometry().bottom() + 1);
    EXPECT_EQ(home.width(), inside.width());
    EXPECT_EQ(home.bottom(), inside.bottom()) << "the home page does not reach the window's foot";
}

// An avatar that comes as no picture (an HTML page) counts as a failed
// download: the title bar keeps showing the default avatar, drawn in its slot
// over the bar's background, and the cached copy goes.
TEST_F(MainWindowScreenshots, AnAvatarThatIsNoPictureLeavesTheDefaultOne)
{
    struct HtmlAvatars
    {
        HtmlAvatars()
        {
            AppDataEnvironment::http().setHandler([](const TestHttpServer::Request& request) {
                return request.path().startsWith("/cdn/head/")
                           ? TestHttpServer::Reply::withStatus(200, PictureBombs::htmlPage())
                           : TestHttpServer::Reply::withStatus(404);
            });
        }
        ~HtmlAvatars() { AppDataEnvironment::http().setHandler({}); }
    } htmlAvatars;
    AppDataEnvironment::http().clearRequests();
    Vequa window;
    LoginUserInfo user;
    user.userId = QStringLiteral("93003");
    user.loginName = QStringLiteral("13800093003");
    ASSERT_EQ(window.init(user), 0);
    window.show();
    auto* avatar = window.titleBar()->findChild<PictureFileWdt*>(QStringLiteral("VQTitlebar_m_headSculptureLabel"));
    ASSERT_NE(avatar, nullptr);
    ASSERT_TRUE(waitUntil([avatar] { return !avatar->isDownloading(); }));
    int served = 0;
    for (const TestHttpServer::Request& request : AppDataEnvironment::http().requests())
        served += request.path().startsWith("/cdn/head/") ? 1 : 0;
    ASSERT_EQ(served, 1) << "the page was not served as the avatar";
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(avatarFilePath(user.userId)); }))
        << "the page served as the avatar is kept as one";
    saveAppScreenshot(&window, QStringLiteral("main_window_avatar_no_picture"));

    const QImage bar = window.titleBar()->grab().toImage();
    const qreal scale = bar.devicePixelRatio();
    const QRect slot(QRect(avatar->mapTo(window.titleBar(), QPoint(0, 0)), avatar->size()).topLeft() * scale,
                     avatar->size() * scale);
    const QColor background = bar.pixelColor(slot.left() - int(4 * scale), slot.center().y());
    int drawn = 0;
    for (int y = slot.top(); y <= slot.bottom(); ++y)
        for (int x = slot.left(); x <= slot.right(); ++x)
            drawn += bar.pixelColor(x, y) != background ? 1 : 0;
    EXPECT_GT(drawn, slot.width() * slot.height() / 2) << "the avatar's slot shows nothing but the bar";
    EXPECT_EQ(shownPictureFile(avatar), QStringLiteral(":/icon/resources/images/default_header.png"));
}

// The two ways to close the main window: its own close button and the
// desktop's close request (a window manager's, or Alt+F4).
const struct CloseWay
{
    const char* name;
    void (*close)(Vequa& window);
} kCloseWays[] = {
    {"the close button", [](Vequa& window) { window.titleBar()->findChild<VQButton*>(QStringLiteral("close"))->click(); }},
    {"the desktop's close", [](Vequa& window) { window.close(); }},
};

LoginUserInfo closingUser()
{
    LoginUserInfo user;
    user.userId = QStringLiteral("93002");
    user.loginName = QStringLiteral("13800093002");
    return user;
}

// Without a tray nothing could bring a hidden window back: a close minimises
// it, and the program's window stays on the desktop.
TEST_F(MainWindowScreenshots, WithoutATrayAClosedWindowIsMinimised)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "this display has a tray";
    for (const CloseWay& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        Vequa window;
        LoginUserInfo user = closingUser();
        ASSERT_EQ(window.init(user), 0);
        ASSERT_TRUE(waitUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
        way.close(window);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isMinimized());
        UserSession::instance().unInitialize();
    }
}

// With a tray the window goes to it, and its icon brings it back.
TEST_F(MainWindowScreenshots, WithATrayAClosedWindowHidesToIt)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TrayStandIn tray;
    ASSERT_TRUE(tray.isRunning());
    ASSERT_TRUE(waitUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
    for (const CloseWay& way : kCloseWays) {
        SCOPED_TRACE(way.name);
        Vequa window;
        LoginUserInfo user = closingUser();
        ASSERT_EQ(window.init(user), 0);
        way.close(window);
        EXPECT_TRUE(window.isHidden());
        window.tray()->trayiconActivated(QSystemTrayIcon::Trigger);
        EXPECT_TRUE(window.isVisible());
        UserSession::instance().unInitialize();
    }
}

// The title bar's menu and the options: the program's menu, its blue check
// boxes, and a drop-down list whose rows all start at one indent.
TEST_F(MainWindowScreenshots, TheMenuAndTheOptions)
{
    ASSERT_TRUE(AppDataEnvironment::folder().folder().copyFromBuild(QStringLiteral("resources/combox/closePolicy")));
    Vequa window;
    LoginUserInfo user;
    user.userId = QStringLiteral("93001");
    user.loginName = QStringLiteral("13800093001");
    ASSERT_EQ(window.init(user), 0);
    window.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));

    QMenu* menu = window.titleBar()->menu();
    menu->popup(window.mapToGlobal(QPoint(window.width() - 300, 60)));
    ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
    menu->setActiveAction(menu->actions().first());
    saveAppScreenshot(menu, QStringLiteral("title_bar_menu"));
    EXPECT_EQ(ControlLook::menuFaults(menu), QStringList());
    menu->hide();

    SettingsDialog options(&window);
    options.show();
    saveAppScreenshot(&options, QStringLiteral("options"));
    expectReadable(&options);
    const QList<CheckBoxItemValueWidget*> boxes = options.findChildren<CheckBoxItemValueWidget*>();
    ASSERT_EQ(boxes.size(), 2);
    boxes.first()->setChecked(true);
    boxes.last()->setChecked(false);
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    for (CheckBoxItemValueWidget* box : boxes) {
        const QString picture = box->isChecked() ? QStringLiteral(":/icon/resources/images/checkbox/checked.png")
                                                 : QStringLiteral(":/icon/resources/images/checkbox/normal.png");
        EXPECT_GT(ControlLook::indicatorMatch(box, picture, Qt::white), 0.9) << box->isChecked();
    }
    // No stop of the options' Tab cycle is invisible.
    for (QWidget* control : std::initializer_list<QWidget*>{boxes.first(), boxes.last(), options.findChild<VQButton*>()})
        EXPECT_GE(ControlLook::focusChangedPixels(control), control->width() + control->height())
            << control->metaObject()->className();

    auto* policy = options.findChild<ComboxItemValueWidget*>();
    ASSERT_NE(policy, nullptr);
    ASSERT_GE(policy->count(), 2);
    policy->showPopup();
    saveAppScreenshot(policy->view()->window(), QStringLiteral("options_close_policy_list"));
    const QList<int> starts = ControlLook::rowTextStarts(policy->view(), Qt::white);
    policy->hidePopup();
    EXPECT_EQ(ControlLook::rowIndentFaults(starts, policy->count()), QStringList());
}

} // namespace
