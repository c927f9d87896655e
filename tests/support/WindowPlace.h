#pragma once

// Where a top-level window is on a real X server, and the wait until the
// window manager is done with a window just shown. A window manager (openbox
// in the tests) frames and places a new window, and Qt and the program may
// answer its word with moves of their own, each of which the manager carries
// out in turn: a window that looks placed once can still move, and the
// manager gives no sign when it is done. Tests on an X server only;
// user-interface thread only.

#include <QPoint>
#include <QRect>

class QWidget;

namespace WindowPlace {

// Where the window's top left corner is on the screen, as the X server tells,
// in the server's own pixels.
QPoint serverPosition(const QWidget* window);

// Where the window is on the screen, as the X server tells, in Qt's pixels:
// Qt's are the server's scaled by the device pixel ratio from the top left
// corner of the screen that holds them (a screen Qt gives as (x, y, w, h)
// covers the server's (x, y, w·ratio, h·ratio)).
QRect onScreen(const QWidget* window);

// Whether the X server shows the window: it and the manager's frame around
// it are mapped.
bool viewable(const QWidget* window);

// Shows the window and waits until the window manager is done with it,
// however long a loaded manager takes: the server shows it, the manager has
// taken it on (WM_STATE is Normal), and a round through the manager (or the
// bare server) and Qt's queued events moves it no more, neither on the server
// nor in Qt: the manager has by then answered every request the program made
// before. False, with a warning that says what did not come, once timeoutMs
// has passed in one of the waits.
bool shownAndLeftAlone(QWidget* window, int timeoutMs = 30000);

// As shownAndLeftAlone, and Qt believes the window where the server shows it
// (for a window that keeps its belief true).
bool shownAndPlaced(QWidget* window, int timeoutMs = 30000);

} // namespace WindowPlace
