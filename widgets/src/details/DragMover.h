#pragma once

#include <QPoint>

class QWidget;

// The moving half of MoveResizeActivity: where inside the window the drag began.
class DragMover
{
public:
    explicit DragMover(QWidget* widget) : widget(widget) {}

    QWidget* widget = nullptr;
    QPoint pressOffset{0, 0};
};
