// main() of the test programs that run the program's start in their own
// process (the start-up scenarios, the end-to-end walk): no application object
// of its own, the program's start makes one.
#include "ChildSanitizerLogs.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ChildSanitizerLogs::install();
    ::testing::InitGoogleTest(&argc, argv);
    return ChildSanitizerLogs::finish(RUN_ALL_TESTS());
}
