// Closing the login dialog ends the program with 2.
#include "StartupScenario.h"

#include <gtest/gtest.h>

TEST(Startup, ClosingTheLoginDialogEndsWithTwo)
{
    StartupScenario scenario;
    scenario.whenApplicationStarts(&StartupScenario::closeTheFirstDialog);
    EXPECT_EQ(scenario.run(), 2);
    // The update check ran first, against the configured address.
    EXPECT_GE(scenario.http().requestCount(), 1);
    EXPECT_EQ(scenario.http().requests().first().path(), "/util/info.php");
    EXPECT_FALSE(scenario.logFiles().isEmpty());
}
