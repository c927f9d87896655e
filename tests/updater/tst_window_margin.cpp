// The updater's windows on a real X server, in the screen's own pixels: where
// no compositing manager runs, the page below shows around their panels,
// never a black frame, as around the main program's dialogs. Runs under Xvfb,
// alone and under openbox; skips elsewhere.
#include "ConfirmExitKexon.h"
#include "QtPrinters.h"
#include "ScreenMargin.h"
#include "Screenshots.h"
#include "TempProgramFolder.h"
#include "UpdaterWindow.h"
#include "VQButton.h"
#include "VQStaticDialog.h"

#include "AppLoaders.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QX11Info>
#include <gtest/gtest.h>

namespace {

using ScreenMargin::notThePage;
using ScreenMargin::notWhatWasBelow;
using ScreenMargin::onScreen;
using ScreenMargin::screenAt;
using ScreenMargin::shownOnScreen;

class UpdaterWindowMargin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        if (QX11Info::isCompositingManagerRunning())
            GTEST_SKIP() << "a compositing manager runs on this display";
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
        loadProgramLanguage();
        loadStyleSheet(QString());
        ASSERT_TRUE(folder.writeFile(QStringLiteral("config/config"),
                                     R"({"version":"365","tips":"","user_version":"1.3.365"})"));
        ASSERT_TRUE(folder.writeFile(QStringLiteral("config/kexon"),
                                     R"({"version":"366","dl_url":"http://127.0.0.1:9/dl/KexonSetup.run"})"));
        ASSERT_TRUE(page.showOnScreen());
    }

    TempProgramFolder folder;
    ScreenMargin::Page page;
};

TEST_F(UpdaterWindowMargin, ThePageShowsAroundTheWindowAndItsQuestion)
{
    UpdaterWindow window(1);
    ASSERT_TRUE(shownOnScreen(window.dialog()));
    const QImage shown = onScreen(window.dialog());
    shown.save(screenshotFolder() + QStringLiteral("/updater_window_on_screen.png"));
    EXPECT_EQ(notThePage(shown, 10), QStringList()) << "the window's margin";

    // The question comes over the window: its margin shows the window.
    const QImage before = screenAt(QGuiApplication::primaryScreen()->geometry());
    QStringList question{QStringLiteral("not shown")};
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* asking = qobject_cast<VQStaticDialog*>(top) ? top->findChild<ConfirmExitKexon*>() : nullptr;
            if (!asking || asking->window() != top)
                continue;
            if (shownOnScreen(top)) {
                const QImage asked = onScreen(top);
                asked.save(screenshotFolder() + QStringLiteral("/updater_question_on_screen.png"));
                question = notWhatWasBelow(asked, before.copy(WindowPlace::onScreen(top)), 10);
            }
            asking->form().cancelBtn->click();
        }
    });
    EXPECT_EQ(ConfirmExitKexon::ask(window.dialog()), 0);
    EXPECT_EQ(question, QStringList()) << "the question's margin";
}

} // namespace
