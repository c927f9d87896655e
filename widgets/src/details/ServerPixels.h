#pragma once

#include <QPoint>
#include <QRect>
#include <QVector>

// The X server's pixels and Qt's. Qt scales each screen by its device pixel
// ratio about the screen's top left corner, which keeps the server's
// coordinates: a screen Qt gives as (x, y, w, h) at ratio r covers the
// server's (x, y, w·r, h·r), and a server point p on it is (x, y) + (p − (x, y)) / r
// in Qt's pixels, rounded as Qt rounds. Plain values, any thread.

// A screen as Qt sees it: its geometry in Qt's pixels and its ratio.
struct ScaledScreen
{
    QRect geometry;
    qreal ratio = 1;
};

// The part of the server's screen that a screen covers, in the server's pixels.
inline QRect inServerPixels(const ScaledScreen& screen)
{
    return QRect(screen.geometry.topLeft(), screen.geometry.size() * screen.ratio);
}

// A point of the server's screen in Qt's pixels, taken on the first of
// `screens` that covers it, or on `fallback` where none does.
inline QPoint inQtPixels(const QPoint& serverPoint, const QVector<ScaledScreen>& screens,
                         const ScaledScreen& fallback)
{
    const ScaledScreen* on = &fallback;
    for (const ScaledScreen& screen : screens) {
        if (inServerPixels(screen).contains(serverPoint)) {
            on = &screen;
            break;
        }
    }
    const QPoint corner = on->geometry.topLeft();
    return corner + (serverPoint - corner) / on->ratio;
}
