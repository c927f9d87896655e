// SIGTERM while the login dialog is shown ends the program the way closing
// the dialog does: the sign-in returns, the program ends with 2 and its log
// is shut down in order, with what it still held.
#include "StartupScenario.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

TEST(Startup, SigtermWhileTheLoginIsShownEndsLikeClosingIt)
{
    StartupScenario scenario;
    bool shown = false;
    scenario.whenApplicationStarts([&shown] {
        StartupScenario::whenTheFirstDialogShows([&shown](QWidget*) {
            shown = true;
            ::kill(::getpid(), SIGTERM);
        });
    });
    EXPECT_EQ(scenario.run(), 2);
    EXPECT_TRUE(shown);
    // An INFO line, which the log writes out when it is shut down.
    EXPECT_TRUE(scenario.logs().contains("stop signal: the program ends before its main window"));
}
