// Closing the login dialog ends the program with 2.
#include "StartupScenario.h"

#include "DlgTitleBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

// Clicks the close button of the first window with a title bar that shows.
void closeTheFirstDialog()
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (DlgTitleBar* bar : window->findChildren<DlgTitleBar*>()) {
                if (auto* close = bar->findChild<QPushButton*>(QStringLiteral("close"))) {
                    poll->stop();
                    close->click();
                    return;
                }
            }
        }
    });
    poll->start(50);
}

} // namespace

TEST(Startup, ClosingTheLoginDialogEndsWithTwo)
{
    StartupScenario scenario;
    scenario.whenApplicationStarts(closeTheFirstDialog);
    EXPECT_EQ(scenario.run(), 2);
    // The update check ran first, against the configured address.
    EXPECT_GE(scenario.http().requestCount(), 1);
    EXPECT_EQ(scenario.http().requests().first().path(), "/util/info.php");
    EXPECT_FALSE(scenario.logFiles().isEmpty());
}
