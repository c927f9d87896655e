/*
 * An application-wide event filter that copies each buttonless mouse move over a child of its
 * window into a move in the window's coordinates and passes it to the callback. It never consumes
 * the original move.
 */
#include "MainWindow/ChildMoveRelay.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

ChildMoveRelay::ChildMoveRelay(QWidget* window, std::function<void(QMouseEvent*)> handOn)
    : QObject(window)
    , m_window(window)
    , m_handOn(std::move(handOn))
{
    QCoreApplication::instance()->installEventFilter(this);
}

ChildMoveRelay::~ChildMoveRelay()
{
    // The application may already be gone when the window is destroyed late.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool ChildMoveRelay::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseMove || watched == m_window || !watched->isWidgetType())
        return false;
    const auto* move = static_cast<QMouseEvent*>(event);
    const auto* child = static_cast<QWidget*>(watched);
    // A held button means a drag that the child owns, and a widget of another top-level window is
    // not on this window's edge.
    if (move->buttons() != Qt::NoButton || child->window() != m_window)
        return false;
    QMouseEvent onWindow(QEvent::MouseMove, m_window->mapFromGlobal(move->globalPos()), move->globalPos(),
                         Qt::NoButton, Qt::NoButton, move->modifiers());
    m_handOn(&onWindow);
    return false;
}
