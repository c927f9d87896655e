#pragma once

// What the screenshot tests of every folder share: where the pictures go, the
// focus colours of a control and the picture of a window on a backdrop.

#include "WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

// <build>/screenshots (the build folder the tests are told about, or the
// working folder), made when missing.
inline QString screenshotFolder()
{
    const QByteArray build = qgetenv("KX_TEST_BINARY_DIR");
    const QString folder = (build.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(build))
                           + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

// The colour at a point of a widget before and after it takes the keyboard
// focus (its window made the active one, as the desktop does): a control
// that shows no focus has the same colour twice.
struct FocusColours {
    QColor without;
    QColor with;
};
inline FocusColours focusColours(QWidget* widget, QPoint at)
{
    QApplication::setActiveWindow(widget->window());
    widget->clearFocus();
    waitUntil(queuedEventsHaveRun());
    const QColor without = widget->grab().toImage().pixelColor(at);
    widget->setFocus(Qt::TabFocusReason);
    waitUntil(queuedEventsHaveRun());
    return {without, widget->grab().toImage().pixelColor(at)};
}

// The window's picture over a light backdrop, so a rounded panel and its
// shadow show; in the screen's pixels (twice as many each way on a screen
// scaled by two).
inline QImage onBackdrop(const QImage& picture)
{
    const QImage own = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const qreal scale = own.devicePixelRatio();
    QImage desktop(own.size() + QSize(60, 60) * scale, QImage::Format_ARGB32_Premultiplied);
    desktop.setDevicePixelRatio(scale);
    desktop.fill(QColor(233, 237, 242));
    QPainter painter(&desktop);
    painter.drawImage(30, 30, own);
    painter.end();
    return desktop;
}

inline QImage onBackdrop(QWidget* window)
{
    return onBackdrop(window->grab().toImage());
}

// How many pixels of a picture are in the orange of warning texts (#e8710a),
// the smoothed edges of its letters included.
inline int warningColourPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 180 && c.green() > 80 && c.green() < 160 && c.blue() < 80;
        }
    return count;
}
