#include "FrameMouseMovePressState.h"

#include <QMouseEvent>
#include <QWidget>

FrameMouseMovePressState& FrameMouseMovePressState::instance()
{
    static FrameMouseMovePressState state;
    return state;
}

void FrameMouseMovePressState::start(const QPoint& globalPos)
{
    m_lastGlobalPos = globalPos;
}

void FrameMouseMovePressState::onMouseMove(QWidget* widget, QMouseEvent* event)
{
    const QPoint now = event->globalPos();
    widget->move(widget->pos() + (now - m_lastGlobalPos));
    m_lastGlobalPos = now;
}
