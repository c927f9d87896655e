#pragma once

#include <QObject>

#include <functional>

class QMouseEvent;
class QWidget;

// The main window's children cover it up to its edges, and a pointer that
// moves over a child with no button held reaches nobody but that child: the
// window's move-and-resize logic would never learn that the pointer is on an
// edge. The relay hands such moves on to the window, as an event in the
// window's coordinates; once the logic finds an edge there, the window holds
// the mouse and gets the press and the drag itself. It watches the whole
// application for as long as it lives (a child of the window).
// User-interface thread only.
class ChildMoveRelay : public QObject
{
public:
    ChildMoveRelay(QWidget* window, std::function<void(QMouseEvent*)> handOn);
    ~ChildMoveRelay() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* const m_window;
    const std::function<void(QMouseEvent*)> m_handOn;
};
