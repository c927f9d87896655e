// Names of crash reports: time of day, ticks as a signed 32-bit number,
// channel and version.
#include "CrashGuard.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <climits>
#include <cstring>

namespace {

struct NameCase
{
    int hour, minute, second;
    std::int32_t ticks;
    int channel, version;
    const char* expected;
};

TEST(CrashDumpName, FollowsThePattern)
{
    const NameCase cases[] = {
        {9, 5, 3, 123456, 1000, 0, "090503-123456_1000_0.dmp"},
        {0, 0, 0, 0, 1000, 0, "000000-0_1000_0.dmp"},
        {23, 59, 59, INT_MAX, 7, 13, "235959-2147483647_7_13.dmp"},
        // Past about 24.9 days of uptime the count turns negative.
        {14, 30, 0, -5, 1000, 12, "143000--5_1000_12.dmp"},
        {14, 30, 0, INT_MIN, 1000, 12, "143000--2147483648_1000_12.dmp"},
        {1, 2, 3, 42, -1, -7, "010203-42_-1_-7.dmp"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.expected);
        char buffer[96];
        const int length = CrashGuard::formatDumpName(buffer, sizeof buffer, c.hour, c.minute, c.second, c.ticks,
                                                      c.channel, c.version);
        EXPECT_EQ(length, int(std::strlen(c.expected)));
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(CrashGuard::dumpName(c.hour, c.minute, c.second, c.ticks, c.channel, c.version),
                  QString::fromLatin1(c.expected));
        EXPECT_TRUE(CrashGuard::isDumpName(QString::fromLatin1(c.expected)));
    }
}

TEST(CrashDumpName, ABufferTooSmallGivesNothing)
{
    char buffer[10];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(CrashGuard::formatDumpName(buffer, sizeof buffer, 9, 5, 3, 123456, 1000, 0), -1);
    EXPECT_STREQ(buffer, "");
}

TEST(CrashDumpName, OnlyReportNamesAreRecognised)
{
    for (const char* name : {"", "090503-1_1000_0.dmp.txt", "../090503-1_1000_0.dmp", "090503-1_1000_0",
                             "0905-1_1000_0.dmp", "090503-1_1000.dmp", "a90503-1_1000_0.dmp", "/tmp/090503-1_1000_0.dmp",
                             "090503-1_1000_0.dmp\n"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CrashGuard::isDumpName(QString::fromLatin1(name)));
    }
}

TEST(CrashDumpName, TicksWrapIntoThirtyTwoBits)
{
    // Two readings differ by the milliseconds between them, also across the wrap.
    QElapsedTimer between;
    between.start();
    const std::int32_t first = CrashGuard::tickCount();
    const std::int32_t second = CrashGuard::tickCount();
    EXPECT_LE(std::uint32_t(second) - std::uint32_t(first), std::uint32_t(between.elapsed()) + 1);
}

} // namespace
