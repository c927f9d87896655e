// A window's corner on the X server's screen taken into Qt's pixels as Qt
// takes it back when the window is moved there: with two monitors side by
// side and scaling, a dialog the window manager put on the second one is
// converted with the second one's corner and ratio, not with those of the
// screen Qt wrongly believes it on, and a dialog straddling two monitors of
// different ratios with the ratio of the one under its centre.
#include "details/ServerPixels.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

struct Case
{
    const char* what;
    QVector<ScaledScreen> screens; // the first is also the screen Qt believes in
    QPoint server;
    QPoint expected;
    QSize size = QSize(400, 300); // the window's, in Qt's pixels
};

// Two 2560x1600 monitors scaled by two: Qt's (0,0 1280x800) and (2560,0 1280x800).
const QVector<ScaledScreen> twoScaledByTwo{{QRect(0, 0, 1280, 800), 2}, {QRect(2560, 0, 1280, 800), 2}};
// A 1920x1200 monitor scaled by 1.5 and, right of it, an unscaled one.
const QVector<ScaledScreen> mixed{{QRect(0, 0, 1280, 800), 1.5}, {QRect(1920, 0, 1920, 1080), 1}};
// An unscaled 1920x1080 monitor and, right of it, a 1920x1200 one scaled by
// 1.5; and the same believed on the scaled one.
const QVector<ScaledScreen> unscaledThenScaled{{QRect(0, 0, 1920, 1080), 1}, {QRect(1920, 0, 1280, 800), 1.5}};
const QVector<ScaledScreen> scaledThenUnscaled{unscaledThenScaled.last(), unscaledThenScaled.first()};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

class ServerPixels : public ::testing::TestWithParam<Case>
{
};

TEST_P(ServerPixels, ACornerIsTakenOnTheScreenQtPlacesTheWindowWith)
{
    const Case& c = GetParam();
    EXPECT_EQ(inQtPixels(c.server, c.size, c.screens, c.screens.first()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerPixels,
    ::testing::Values(
        Case{"unscaled", {{QRect(0, 0, 1280, 800), 1}}, QPoint(301, 121), QPoint(301, 121)},
        Case{"first of two, by two", twoScaledByTwo, QPoint(600, 240), QPoint(300, 120)},
        Case{"second of two, by two", twoScaledByTwo, QPoint(2600, 100), QPoint(2580, 50)},
        Case{"second's first column", twoScaledByTwo, QPoint(2560, 0), QPoint(2560, 0)},
        Case{"first's last column", twoScaledByTwo, QPoint(2559, 1599), QPoint(1280, 800)},
        // 301 × 1.5 = 451.5: Qt puts it at 452 and takes 451 or 452 back to 301.
        Case{"by 1.5, rounded up", mixed, QPoint(451, 181), QPoint(301, 121)},
        Case{"by 1.5, rounded down", mixed, QPoint(452, 182), QPoint(301, 121)},
        Case{"unscaled right of scaled", mixed, QPoint(2000, 100), QPoint(2000, 100)},
        // Beyond every screen (a window dragged half off): the believed one.
        Case{"left of every screen", twoScaledByTwo, QPoint(-40, 100), QPoint(-20, 50)},
        Case{"below every screen", mixed, QPoint(2000, 1500), QPoint(1333, 1000)},
        // Its corner on the unscaled monitor, its centre on the scaled one:
        // Qt places it with 1.5, at 1920 + (1840 − 1920) × 1.5 = 1800.
        Case{"straddling, centre on the scaled", unscaledThenScaled, QPoint(1800, 99), QPoint(1840, 66)},
        Case{"straddling, believed on the scaled", scaledThenUnscaled, QPoint(1800, 99), QPoint(1840, 66)},
        Case{"straddling, centre on the unscaled", unscaledThenScaled, QPoint(1700, 99), QPoint(1700, 99)},
        Case{"straddling, centre past the border", unscaledThenScaled, QPoint(1500, 99), QPoint(1640, 66),
             QSize(1000, 300)}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
