#include "TaskGanttWdt.h"
#include "TaskPackageGantt.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Renders the widget as shown and returns the picture.
QImage paint(QWidget& widget, const QRegion& region = QRegion())
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), region.isEmpty() ? QRegion(widget.rect()) : region);
    return image;
}

// The bar's colour, black at alpha 150, over the given background.
QRgb barOver(QRgb background)
{
    QImage one(1, 1, QImage::Format_RGB32);
    one.fill(background);
    QPainter painter(&one);
    painter.fillRect(0, 0, 1, 1, QColor(0, 0, 0, 150));
    return one.pixel(0, 0);
}

QFont ganttFont()
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(15);
    font.setBold(true);
    return font;
}

} // namespace

TEST(TaskGanttWdt, APlainBarIsProgressPlusSpacingWide)
{
    TaskGanttWdt bar;
    bar.setUserName(QString());
    bar.setProgressWidth(100);
    bar.resize(300, 20);
    const QImage first = paint(bar);
    EXPECT_EQ(bar.size(), QSize(103, 20));
    const QRgb background = first.pixel(299, 10);
    EXPECT_EQ(first.pixel(0, 0), barOver(background));
    EXPECT_EQ(first.pixel(99, 19), barOver(background));
    EXPECT_EQ(first.pixel(100, 10), background);
}

TEST(TaskGanttWdt, PortraitAndNameFollowTheBar)
{
    TaskGanttWdt bar;
    bar.setUserName(QStringLiteral("张三"));
    bar.setShowHeader(true);
    bar.setProgressWidth(60);
    bar.resize(10, 20);
    paint(bar);
    const int nameWidth = QFontMetrics(ganttFont()).horizontalAdvance(QStringLiteral("张三"));
    EXPECT_EQ(bar.width(), 60 + 3 + 20 + 3 + nameWidth);
    EXPECT_EQ(bar.height(), 20);

    // The portrait fills a 20 × 20 square after the gap.
    const QImage image = paint(bar);
    const QImage portrait = QImage(QStringLiteral(":/icon/resources/images/header.png"))
                                .scaled(20, 20, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    ASSERT_FALSE(portrait.isNull());
    EXPECT_EQ(image.pixel(63 + 10, 10) & 0xffffff, portrait.pixel(10, 10) & 0xffffff);
}

TEST(TaskGanttWdt, TheFullWidthIsTakenOnceFromTheWholeWidget)
{
    TaskGanttWdt bar;
    bar.setUserName(QString());
    bar.resize(200, 20);
    // A partial repaint first: the bar still stands for the whole width.
    paint(bar, QRegion(0, 0, 30, 20));
    EXPECT_EQ(bar.width(), 203);
    paint(bar);
    EXPECT_EQ(bar.width(), 203);
}

TEST(TaskGanttWdt, FixedHeightAndDefaults)
{
    TaskGanttWdt bar;
    EXPECT_EQ(bar.minimumHeight(), 20);
    EXPECT_EQ(bar.maximumHeight(), 20);
    EXPECT_TRUE(bar.autoFillBackground());
    bar.setProgressWidth(50);
    paint(bar);
    // The default name "testuser" follows the bar.
    EXPECT_EQ(bar.width(), 53 + QFontMetrics(ganttFont()).horizontalAdvance(QStringLiteral("testuser")));
}

TEST(TaskPackageGantt, ABandWithAPointUnderEachEnd)
{
    TaskPackageGantt band;
    band.resize(200, 25);
    EXPECT_EQ(band.height(), 25);
    const QImage image = paint(band);
    const QRgb background = image.pixel(100, 24);
    const QRgb dark = barOver(background);
    // 25 × 0.55 = 13.75: the band covers rows 0 to 12, then the points.
    EXPECT_EQ(image.pixel(100, 6), dark);
    EXPECT_EQ(image.pixel(100, 12), dark);
    EXPECT_EQ(image.pixel(100, 14), background);
    // Points of height 12, about 13.9 wide, centred about 7 in from each end.
    const int w = int(12 / 0.866025404);
    EXPECT_EQ(image.pixel(w / 2, 20), dark);
    EXPECT_EQ(image.pixel(199 - w / 2, 20), dark);
    EXPECT_EQ(image.pixel(w + 3, 20), background);
    EXPECT_EQ(image.pixel(199 - w - 3, 20), background);
}
