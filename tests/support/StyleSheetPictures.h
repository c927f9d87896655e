#pragma once

// What the tests check of a picture that a control takes from the style
// sheet ("image", or a button's icon from "qproperty-icon"): that it shows at
// the picture's own size at the run's scale, whatever room the control has,
// and on a screen scaled by one or two that it is the file drawn for that
// scale, pixel for pixel. Qt draws the file for a scaled screen
// (name@2x.png) at its own pixel size wherever that fits the room, twice as
// large as the picture. Read in the screen's pixels; header only, the test
// links the widget library.

#include "PictureAtScale.h"
#include "ScreenScale.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>

namespace StyleSheetPictures {

// The control as its window shows it, over what lies behind it.
inline QImage shownPixels(QWidget* control)
{
    QWidget* window = control->window();
    const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
    return window->grab(place).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The control as shown without its picture: a button's icon taken away for
// the moment, a style sheet's image overruled by the control's own sheet.
inline QImage shownWithoutPicture(QWidget* control)
{
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (button && !button->icon().isNull()) {
        const QIcon icon = button->icon();
        button->setIcon(QIcon());
        const QImage bare = shownPixels(control);
        button->setIcon(icon);
        return bare;
    }
    const QString sheet = control->styleSheet();
    control->setStyleSheet(QStringLiteral("image: none;"));
    const QImage bare = shownPixels(control);
    control->setStyleSheet(sheet);
    return bare;
}

// The smallest rectangle that holds every pixel where two pictures of the same
// size differ plainly (not by a shade of smoothing).
inline QRect differing(const QImage& one, const QImage& other)
{
    QRect found;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QColor a = one.pixelColor(x, y);
            const QColor b = other.pixelColor(x, y);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 90)
                found |= QRect(x, y, 1, 1);
        }
    return found;
}

// Where a picture's ink lies (its pixels at least half seen), in its own pixels.
inline QRect inkOf(const QImage& picture)
{
    QRect ink;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) >= 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// Where `control`, shown, draws `picturePath` from the style sheet: its ink as
// large on the screen as the picture's (within two screen pixels, for the
// smoothed edges of a picture scaled by 1.25), and at scale 1 or 2 the picture
// drawn for the scale.
inline void expectShownAtItsSize(QWidget* control, const QString& picturePath)
{
    ASSERT_NE(control, nullptr) << picturePath.toStdString();
    SCOPED_TRACE(control->objectName().toStdString());
    ASSERT_TRUE(control->isVisible());
    const QImage shown = shownPixels(control);
    const QImage bare = shownWithoutPicture(control);
    ASSERT_EQ(shown.size(), bare.size());
    const QRect ink = differing(shown, bare);
    ASSERT_FALSE(ink.isEmpty()) << "no picture shown";
    const qreal scale = shown.devicePixelRatio();
    const QSize expected = inkOf(QImage(picturePath)).size() * scale;
    EXPECT_NEAR(ink.width(), expected.width(), 2) << "drawn " << ink.width() << " pixels wide, not " << expected.width();
    EXPECT_NEAR(ink.height(), expected.height(), 2) << "drawn " << ink.height() << " pixels high, not "
                                                    << expected.height();
    if (scale != std::floor(scale))
        return;
    const QImage picture = PictureAtScale::pictureForScale(picturePath);
    const QPoint at = ink.topLeft() - inkOf(picture).topLeft();
    EXPECT_GT(ScreenScale::pictureMatchNear(shown, at, picture, bare.pixelColor(ink.center()), 1), 0.95)
        << "not the picture drawn for scale " << scale;
}

} // namespace StyleSheetPictures
