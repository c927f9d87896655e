// main() of the start-up scenario programs: no application object of its own,
// the program's start makes one.
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
