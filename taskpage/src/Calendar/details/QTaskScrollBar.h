#pragma once

#include <QScrollBar>

// The calendar's scroll bar; the calendar hands it the wheel turns it gets.
class QTaskScrollBar : public QScrollBar
{
public:
    explicit QTaskScrollBar(QWidget* parent)
        : QScrollBar(Qt::Vertical, parent)
    {
    }

    void wheel(QWheelEvent* event) { wheelEvent(event); }
};
