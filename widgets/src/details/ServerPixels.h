#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

// The X server's pixels and Qt's. Qt scales each screen by its device pixel
// ratio about the screen's top left corner, which keeps the server's
// coordinates: a screen Qt gives as (x, y, w, h) at ratio r covers the
// server's (x, y, w·r, h·r), and a server point p on it is (x, y) + (p − (x, y)) / r
// in Qt's pixels, rounded as Qt rounds. Qt places a top-level window with
// the ratio of the screen under the window's centre (in its own pixels), so a
// window's corner is converted on that screen, not on the one under the
// corner. Plain values, any thread.

// A screen as Qt sees it: its geometry in Qt's pixels and its ratio.
struct ScaledScreen
{
    QRect geometry;
    qreal ratio = 1;
};

inline bool operator==(const ScaledScreen& a, const ScaledScreen& b)
{
    return a.geometry == b.geometry && qFuzzyCompare(a.ratio, b.ratio);
}

// The part of the server's screen that a screen covers, in the server's pixels.
inline QRect inServerPixels(const ScaledScreen& screen)
{
    return QRect(screen.geometry.topLeft(), screen.geometry.size() * screen.ratio);
}

// A point of the server's screen in Qt's pixels on a given screen.
inline QPoint inQtPixels(const QPoint& serverPoint, const ScaledScreen& on)
{
    const QPoint corner = on.geometry.topLeft();
    return corner + (serverPoint - corner) / on.ratio;
}

// The screen whose ratio Qt uses to place a top-level window at `rect` (Qt's
// pixels) while it is on `current`: `current` if it holds the centre, else
// the first screen that does, else the last one the window overlaps, else
// `current`.
inline const ScaledScreen& qtScreenFor(const QRect& rect, const QVector<ScaledScreen>& screens,
                                       const ScaledScreen& current)
{
    const QPoint centre = rect.center();
    if (current.geometry.contains(centre))
        return current;
    const ScaledScreen* fallback = &current;
    for (const ScaledScreen& screen : screens) {
        if (screen.geometry.contains(centre))
            return screen;
        if (screen.geometry.intersects(rect))
            fallback = &screen;
    }
    return *fallback;
}

// The corner, in Qt's pixels, of a top-level window of `size` (Qt's pixels)
// whose corner is at `serverCorner` on the server's screen: the one that Qt,
// placing the window there from `current`, puts at `serverCorner` again. It
// is taken on the first screen whose conversion Qt would place with that
// screen, trying the screen whose server pixels hold the corner, then
// `current`, then each of `screens`; where none fits (a layout Qt's rule
// cannot meet), on the screen that holds the corner, or on `current`.
inline QPoint inQtPixels(const QPoint& serverCorner, const QSize& size, const QVector<ScaledScreen>& screens,
                         const ScaledScreen& current)
{
    const ScaledScreen* underCorner = &current;
    for (const ScaledScreen& screen : screens) {
        if (inServerPixels(screen).contains(serverCorner)) {
            underCorner = &screen;
            break;
        }
    }
    auto placedWith = [&](const ScaledScreen& screen) {
        return qtScreenFor(QRect(inQtPixels(serverCorner, screen), size), screens, current) == screen;
    };
    if (placedWith(*underCorner))
        return inQtPixels(serverCorner, *underCorner);
    if (placedWith(current))
        return inQtPixels(serverCorner, current);
    for (const ScaledScreen& screen : screens) {
        if (placedWith(screen))
            return inQtPixels(serverCorner, screen);
    }
    return inQtPixels(serverCorner, *underCorner);
}
