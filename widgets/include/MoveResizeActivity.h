#pragma once

#include "KXUIUtilityGlobal.h"

#include <QPoint>

class QMouseEvent;
class QWidget;
class DragMover;

// Moves a frameless window by dragging and resizes it at its edges. The window
// forwards its three mouse handlers here. Every edge has a band three pixels
// wide (the edge pixel and two inside it); the corners win over the edges.
class KXUI_EXPORT MoveResizeActivity
{
public:
    // Border part under the pointer.
    enum Region {
        Top = 0,
        Bottom = 1,
        Left = 2,
        Right = 3,
        TopLeft = 4,
        BottomLeft = 5,
        BottomRight = 6,
        TopRight = 7,
        None = 8,
    };

#ifndef OQTUTILS_BUILD
    // `movable` false gives edge resizing only (the main window uses it so).
    MoveResizeActivity(QWidget* widget, bool movable);
#else
    // Always movable; a press on an edge does not grab the mouse.
    explicit MoveResizeActivity(QWidget* widget);
#endif
    MoveResizeActivity(const MoveResizeActivity& other);
    MoveResizeActivity& operator=(const MoveResizeActivity& other);
    ~MoveResizeActivity();

#ifndef OQTUTILS_BUILD
    // True (and nothing done) for any button but the left one; false otherwise.
    bool mousePressEvent(QMouseEvent* event);
#else
    void mousePressEvent(QMouseEvent* event);
#endif
    void mouseReleaseEvent(QMouseEvent* event);
    void mouseMoveEvent(QMouseEvent* event);

private:
    int region(const QPoint& globalPos);
    void resizeTo(const QPoint& globalPos);

    int m_region = None;
    QWidget* m_widget = nullptr;
    DragMover* m_dragMover = nullptr;
#ifdef OQTUTILS_BUILD
    // A left press started a drag; moves follow only then.
    bool m_dragStarted = false;
#endif
};
