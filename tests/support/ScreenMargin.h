#pragma once

// What the tests of frameless windows on a real X server share: a page of one
// colour over the whole screen, the screen's own pixels where a window is,
// and the pixels of a window's shadow margin that are not the page's. Where
// no compositing manager runs the margin must show the page, never a black
// frame.

#include "Screenshots.h"
#include "WaitUntil.h"
#include "WindowPlace.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace ScreenMargin {

inline const QColor kPage(0x3c, 0x78, 0xb4);

// The margin's pixels that differ from what was on the screen below the
// window before it came, in the middle of each side (the corners are
// rounded), from the window's edge up to the panel.
inline QStringList notWhatWasBelow(const QImage& picture, const QImage& below, int margin)
{
    QStringList found;
    const int w = picture.width();
    const int h = picture.height();
    auto look = [&](int x, int y) {
        const QColor seen = picture.pixelColor(x, y);
        const QColor was = below.pixelColor(x, y);
        if (seen != was)
            found << QStringLiteral("(%1, %2) is %3, not %4").arg(x).arg(y).arg(seen.name(), was.name());
    };
    for (int d = 0; d < margin - 1; ++d) {
        look(d, h / 2);
        look(w - 1 - d, h / 2);
        look(w / 2, d);
        look(w / 2, h - 1 - d);
    }
    return found;
}

// The margin's pixels that are not the page's colour.
inline QStringList notThePage(const QImage& picture, int margin)
{
    QImage page(picture.size(), QImage::Format_RGB32);
    page.fill(kPage);
    return notWhatWasBelow(picture, page, margin);
}

// The screen's pixels in a rectangle.
inline QImage screenAt(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The screen's pixels where the X server shows the window (which is where Qt
// believes it only once Qt has learnt its place right).
inline QImage onScreen(const QWidget* window)
{
    return screenAt(WindowPlace::onScreen(window));
}

// A frameless window of the page's colour over the whole screen.
class Page : public QWidget
{
public:
    Page()
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, kPage);
        setPalette(colours);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }

    // Shows the page; true once the screen shows it.
    bool showOnScreen()
    {
        show();
        return waitUntil([this] { return isVisible() && onScreen(this).pixelColor(5, 5) == kPage; });
    }
};

// Shows the window (unless it shows already), waits until the window manager
// is done with it and its white panel is on the screen.
inline bool shownOnScreen(QWidget* window)
{
    return WindowPlace::shownAndLeftAlone(window) && waitUntil([window] {
               const QImage shown = onScreen(window);
               return shown.pixelColor(shown.width() / 2, shown.height() / 2) == Qt::white;
           });
}

} // namespace ScreenMargin
