#pragma once

// What the tests check of pictures on a scaled screen: that a picture is
// shown from the file drawn for the scale, not from the small one blown up,
// and that a round shape's rim is smooth. Everything is read in the screen's
// pixels (a widget's grab on a screen scaled by two has twice as many each
// way).

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <algorithm>

namespace ScreenScale {

// The scale the run was started with (QT_SCALE_FACTOR), 1 when none.
inline qreal runScale()
{
    bool number = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&number);
    return number ? factor : 1;
}

// The share of the picture's drawn pixels (those not see-through) that
// `shown` has at `at`, drawn over `ground`: near 1 for the picture itself,
// well below for another, or for the same picture drawn from a smaller file
// and blown up, whose thin lines come out wide and blurred.
inline double pictureMatch(const QImage& shown, const QPoint& at, const QImage& picture, const QColor& ground)
{
    const QImage drawn = picture.convertToFormat(QImage::Format_ARGB32);
    int counted = 0;
    int same = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor colour = drawn.pixelColor(x, y);
            if (colour.alpha() < 64)
                continue;
            ++counted;
            const qreal a = colour.alphaF();
            const QColor expected = QColor::fromRgbF(colour.redF() * a + ground.redF() * (1 - a),
                                                     colour.greenF() * a + ground.greenF() * (1 - a),
                                                     colour.blueF() * a + ground.blueF() * (1 - a));
            const QPoint p = at + QPoint(x, y);
            if (!shown.valid(p))
                continue;
            const QColor is = shown.pixelColor(p);
            const int off = qAbs(is.red() - expected.red()) + qAbs(is.green() - expected.green())
                            + qAbs(is.blue() - expected.blue());
            same += off <= 24 ? 1 : 0;
        }
    }
    return counted ? double(same) / counted : 0;
}

// The best pictureMatch() with the picture placed near `at` (a picture
// centred in a box may sit a pixel off where arithmetic puts it).
inline double pictureMatchNear(const QImage& shown, const QPoint& at, const QImage& picture, const QColor& ground,
                               int reach = 2)
{
    double best = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            best = std::max(best, pictureMatch(shown, at + QPoint(dx, dy), picture, ground));
    return best;
}

// A widget shaped round, grabbed over nothing: how much its corner shows,
// how much its middle, and how many of its pixels show in part (the rim of a
// smooth disc has such pixels all around; a hard-edged one has none).
struct Rim
{
    int cornerAlpha = -1;
    int middleAlpha = -1;
    int partlyShown = 0;
};

inline Rim rimOf(QWidget* widget)
{
    const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Rim rim;
    if (shown.isNull())
        return rim;
    rim.cornerAlpha = qAlpha(shown.pixel(0, 0));
    rim.middleAlpha = qAlpha(shown.pixel(shown.width() / 2, shown.height() / 2));
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const int alpha = qAlpha(shown.pixel(x, y));
            rim.partlyShown += (alpha > 16 && alpha < 240) ? 1 : 0;
        }
    return rim;
}

} // namespace ScreenScale
