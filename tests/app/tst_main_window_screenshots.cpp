// A picture of the main window as it opens for a signed-in user, written to
// <build>/screenshots/. Runs under Xvfb when the build machine has it: a bare
// X server, with no window manager to carry out a maximising.
#include "AppDataEnvironment.h"
#include "AppScreenshots.h"

#include "HomeFrame.h"
#include "LoginUserInfo.h"
#include "MainWindow/Vequa.h"
#include "Session/UserSession.h"
#include "TitleBar/VQTitlebar.h"

#include <QScreen>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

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

} // namespace
