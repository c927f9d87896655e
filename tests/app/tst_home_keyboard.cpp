// The main window's home page by keyboard alone: Tab from the window reaches
// the title bar's controls, the search and every tile in reading order, Space
// or Enter does what a click does, and the control with the keyboard shows
// it. Under Xvfb when the machine has it, with the shipped style sheet and the
// Chinese texts.
#include "AppScreenshots.h"
#include "ControlLook.h"
#include "WaitUntil.h"

#include "HomeFrame.h"
#include "HomeFrame/HomeProjectListView/ProjectListView.h"
#include "HomeFrame/HomeProjectListView/ProjectOverview.h"
#include "IPrjDataStorager.h"
#include "IProjectInfo.h"
#include "LoginUserInfo.h"
#include "MainWindow/Vequa.h"
#include "PrjMainFrame.h"
#include "ProjectStoragers.h"
#include "Session/UserSession.h"
#include "ShellPages.h"
#include "TitleBar/VQTitlebar.h"
#include "VQMenu.h"

#include "BackendCommands.h"
#include "pb_hxr.pb.h"

#include <QAction>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// A project page that opens every project it is given.
class OpeningPage : public PrjMainFrame
{
public:
    OpeningPage(QWidget* parent, QStringList& opened)
        : PrjMainFrame(parent)
        , m_opened(opened)
    {
    }
    bool enterProject(const QString& prjId) override
    {
        m_opened << QStringLiteral("project ") + prjId;
        return true;
    }
    void saveConfig() override {}
    void showPrjOverview() override {}

private:
    QStringList& m_opened;
};

pb_prj_t_info serverProject(const QString& id, int addTime)
{
    pb_prj_t_info info;
    info.set_f_prj_id(id.toStdString());
    info.set_f_prj_name(("工程" + id).toStdString());
    info.set_f_prj_type(1);
    info.set_f_province("江苏");
    info.set_f_city("南京");
    info.set_f_member_count(3);
    info.set_f_add_time(addTime);
    return info;
}

// What a stop of the Tab walk is called in the expectations: a tile by its
// project, anything else by its object name.
QString stopName(QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    if (auto* tile = qobject_cast<ProjectOverview*>(widget))
        return tile->projectId();
    return widget->objectName();
}

class HomeByKeyboard : public AppScreenshotTest
{
protected:
    void SetUp() override
    {
        const TempProgramFolder& folder = AppDataEnvironment::folder().folder();
        for (const char* script : {"script/home/HomeFrame.js", "script/home/ProjectListView.js"})
            ASSERT_TRUE(folder.copyFromBuild(QString::fromLatin1(script))) << script;
        // A user without projects is offered this one.
        pb_clt_t_user recommendation;
        *recommendation.mutable_f_recommend_prj_list()->add_f_prjs()->mutable_f_info() =
            serverProject(QStringLiteral("R-1"), 0);
        AppDataEnvironment::backend().setReply(CmdUserData, fake::Reply::message(recommendation));

        ShellPages::setProjectPage([this](QWidget* parent) { return new OpeningPage(parent, opened); });
        ShellPages::setNewProjectDialog([this](QWidget*, const std::function<void(IProjectInfo*)>&) {
            opened << QStringLiteral("new project");
            return 0;
        });
        ShellPages::setJoinProjectDialog([this](const QString& prjId, QWidget*) {
            opened << QStringLiteral("join ") + prjId;
            return 0;
        });
        ShellPages::setSelectAvatar([this](QWidget*) {
            opened << QStringLiteral("avatar");
            return nullptr;
        });
        ShellPages::setBusinessCardDialog([this](SimpleUserInfo*, QWidget*) {
            opened << QStringLiteral("personal information");
            return std::shared_ptr<IBusinessCard>();
        });

        // The title bar's menu runs in an event loop of its own: once it shows,
        // the entry ready for Enter is noted and Enter pressed.
        QObject::connect(&m_menuWatch, &QTimer::timeout, [this] {
            QMenu* menu = window ? window->titleBar()->menu() : nullptr;
            if (!menu || !menu->isVisible())
                return;
            opened << QStringLiteral("menu at ")
                    + (menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("nothing"));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        m_menuWatch.start(20);
    }

    void TearDown() override
    {
        m_menuWatch.stop();
        window.reset();
        ShellPages::setProjectPage({});
        ShellPages::setNewProjectDialog({});
        ShellPages::setJoinProjectDialog({});
        ShellPages::setSelectAvatar({});
        ShellPages::setBusinessCardDialog({});
        AppDataEnvironment::backend().setReply(CmdUserData, fake::Reply());
        UserSession::instance().unInitialize();
    }

    // The window of a user of its own, who has projects P-1 to P-n, the last
    // the newest; without any the recommended project shows. The window is
    // the active one, as the desktop makes it.
    void open(const QString& user, int projects)
    {
        window = std::make_unique<Vequa>();
        LoginUserInfo info;
        info.userId = user;
        info.loginName = QStringLiteral("138000") + user;
        ASSERT_EQ(window->init(info), 0);
        if (projects > 0) {
            for (int i = 1; i <= projects; ++i) {
                std::unique_ptr<IProjectInfo, IBaseReleaser> project(
                    createProjectFromPb(serverProject(QStringLiteral("P-%1").arg(i), 1456761600 + i * 86400)));
                ASSERT_TRUE(prjLocalStorager().create(project.get()));
            }
            window->homePage()->showProjects();
        }
        ASSERT_EQ(list()->projectCount(), projects > 0 ? projects : 1);
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(waitUntil([this] { return window->isActiveWindow(); }));
        ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    }

    ProjectListView* list() const { return window->homePage()->projectListView(); }
    QWidget* named(const char* name) const { return window->findChild<QWidget*>(QLatin1String(name)); }
    ProjectOverview* tile(const QString& prjId) const
    {
        for (ProjectOverview* tile : list()->findChildren<ProjectOverview*>())
            if (tile->projectId() == prjId && tile->isVisible())
                return tile;
        return nullptr;
    }

    // A key as the user presses it: it goes to the widget with the keyboard.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "nothing has the keyboard";
        QTest::keyClick(target, key, modifiers);
    }

    // Presses Tab until the widget has the keyboard; false when a whole round
    // of the window never comes to it.
    static bool tabTo(QWidget* target)
    {
        for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
            press(Qt::Key_Tab);
        return QApplication::focusWidget() == target;
    }

    std::unique_ptr<Vequa> window;
    QStringList opened;

private:
    QTimer m_menuWatch;
};

// From the window as it opens, Tab goes through the title bar from left to
// right, then the search, then the tiles row by row and the create tile, and
// round to the avatar again; Shift+Tab goes back. A tile that takes the
// keyboard is scrolled into sight.
TEST_F(HomeByKeyboard, TabWalksTheWindowInReadingOrder)
{
    open(QStringLiteral("94001"), 13);
    QStringList expected{"VQTitlebar_m_headSculptureLabel",
                         "VQTitlebar_m_setUp",
                         "VQTitlebar_minimize",
                         "VQTitlebar_m_maximize",
                         "close",
                         "SearchWdt"};
    for (int i = 13; i >= 1; --i)
        expected << QStringLiteral("P-%1").arg(i);
    expected << "ProjectListView_createProject"
             << "VQTitlebar_m_headSculptureLabel";

    // Nothing shows the keyboard as the window opens.
    EXPECT_EQ(QApplication::focusWidget(), window.get());
    QWidget* viewport = window->homePage()->findChild<QScrollArea*>()->viewport();
    const auto outOfSight = [viewport](QWidget* stop) {
        return viewport->isAncestorOf(stop)
               && !viewport->rect().contains(QRect(stop->mapTo(viewport, QPoint(0, 0)), stop->size()));
    };
    QStringList walked;
    QStringList hidden;
    for (int i = 0; i < expected.size(); ++i) {
        press(Qt::Key_Tab);
        QWidget* stop = QApplication::focusWidget();
        walked << stopName(stop);
        if (stop && outOfSight(stop))
            hidden << stopName(stop);
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(hidden, QStringList());

    // Back from the top of the list, the create tile at its foot comes into
    // sight.
    QScrollBar* scroll = window->homePage()->findChild<QScrollArea*>()->verticalScrollBar();
    scroll->setValue(0);
    press(Qt::Key_Backtab);
    EXPECT_GT(scroll->value(), 0);
    QWidget* last = QApplication::focusWidget();
    EXPECT_EQ(stopName(last), QStringLiteral("ProjectListView_createProject"));
    EXPECT_FALSE(last && outOfSight(last));
}

// Each control, reached by Tab alone, opens with Space or Enter what a click
// on it opens.
TEST_F(HomeByKeyboard, SpaceOrEnterDoesWhatAClickDoes)
{
    const struct
    {
        const char* control;
        int projects;
        const char* stop;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList opens;
    } cases[] = {
        {"a project tile", 2, "P-1", Qt::Key_Return, Qt::NoModifier, {"project P-1"}},
        {"a project tile", 2, "P-2", Qt::Key_Space, Qt::NoModifier, {"project P-2"}},
        {"the create tile", 2, "ProjectListView_createProject", Qt::Key_Space, Qt::NoModifier, {"new project"}},
        {"the create tile", 2, "ProjectListView_createProject", Qt::Key_Enter, Qt::KeypadModifier, {"new project"}},
        {"the recommended project", 0, "R-1", Qt::Key_Return, Qt::NoModifier, {"join R-1"}},
        {"the avatar", 2, "VQTitlebar_m_headSculptureLabel", Qt::Key_Return, Qt::NoModifier, {"avatar"}},
        {"the menu",
         2,
         "VQTitlebar_m_setUp",
         Qt::Key_Space,
         Qt::NoModifier,
         {"menu at 个人信息", "personal information"}},
    };
    int user = 94100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        opened.clear();
        open(QString::number(++user), c.projects);
        QWidget* target = tile(QLatin1String(c.stop));
        if (!target)
            target = named(c.stop);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(tabTo(target)) << "Tab never reaches it";
        press(c.key, c.modifiers);
        EXPECT_TRUE(waitUntil([&] { return opened.size() >= c.opens.size(); }));
        EXPECT_TRUE(waitUntil(queuedEventsHaveRun()));
        EXPECT_EQ(opened, c.opens);
        const bool project = c.opens.first().startsWith(QLatin1String("project"));
        EXPECT_EQ(window->projectPage() && window->projectPage()->isVisible(), project);
        EXPECT_EQ(window->homePage()->isVisible(), !project);
        window.reset();
        UserSession::instance().unInitialize();
    }
}

// The window buttons take Enter as they take Space: the maximise button
// restores the maximised window and maximises it again.
TEST_F(HomeByKeyboard, EnterPressesAWindowButton)
{
    open(QStringLiteral("94401"), 1);
    ASSERT_TRUE(window->isMaximized());
    ASSERT_TRUE(tabTo(named("VQTitlebar_m_maximize")));
    press(Qt::Key_Return);
    EXPECT_EQ(window->property("type").toString(), QStringLiteral("small"));
    press(Qt::Key_Space);
    EXPECT_EQ(window->property("type").toString(), QString());
}

// A project opened by keyboard takes the keyboard into its page with no
// control marked, and back home it is on the tile again. A click moves the
// keyboard nowhere, there or back.
TEST_F(HomeByKeyboard, TheKeyboardGoesIntoTheProjectAndBackToItsTile)
{
    open(QStringLiteral("94301"), 2);
    ASSERT_TRUE(tabTo(tile("P-1")));
    press(Qt::Key_Return);
    ASSERT_TRUE(window->projectPage() && window->projectPage()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->projectPage());
    emit window->projectPage()->backToHome();
    EXPECT_EQ(QApplication::focusWidget(), tile("P-1"));

    window->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(tile("P-2"), Qt::LeftButton);
    ASSERT_TRUE(window->projectPage()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window.get());
    emit window->projectPage()->backToHome();
    EXPECT_EQ(QApplication::focusWidget(), window.get());
    EXPECT_EQ(opened, QStringList({"project P-1", "project P-2"}));
}

// Every stop of the walk shows that it has the keyboard: a tile, the
// recommended tile, the create tile, the avatar, the menu entry and the
// window buttons.
TEST_F(HomeByKeyboard, TheControlWithTheKeyboardShowsIt)
{
    open(QStringLiteral("94201"), 2);
    std::unique_ptr<IProjectInfo, IBaseReleaser> recommended(createProjectFromPb(serverProject("R-9", 0)));
    list()->addExampleProject(recommended.get());
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    for (QWidget* control :
         {static_cast<QWidget*>(tile("P-2")), static_cast<QWidget*>(tile("R-9")),
          named("ProjectListView_createProject"), named("VQTitlebar_m_headSculptureLabel"), named("VQTitlebar_m_setUp"),
          named("VQTitlebar_minimize"), named("VQTitlebar_m_maximize"), named("close")}) {
        ASSERT_NE(control, nullptr);
        EXPECT_GE(ControlLook::focusChangedPixels(control), control->width() + control->height())
            << stopName(control).toStdString();
    }
    tile("P-2")->setFocus(Qt::TabFocusReason);
    saveAppScreenshot(window.get(), QStringLiteral("home_tile_focus"));
}

} // namespace
