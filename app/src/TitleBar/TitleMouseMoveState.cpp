/*
 * Single shared move states for the title bar: the release state lets moves through, and the press
 * state drags the window, first restoring a maximised one.
 */
#include "TitleBar/TitleMouseMoveState.h"

#include <QMouseEvent>
#include <QWidget>

TitleMouseMoveReleaseState& TitleMouseMoveReleaseState::instance()
{
    static TitleMouseMoveReleaseState state;
    return state;
}

bool TitleMouseMoveReleaseState::handleMove(QWidget*, QMouseEvent*)
{
    return true;
}

TitleMouseMovePressState& TitleMouseMovePressState::instance()
{
    static TitleMouseMovePressState state;
    return state;
}

bool TitleMouseMovePressState::handleMove(QWidget* window, QMouseEvent* event)
{
    if (window->isMaximized()) {
        // Example: cursor at x 480 of a 1920-wide window gives 0.25, so a restored 800-wide window
        // gets press point x 200 at the next move.
        m_restoreRatio = std::make_unique<float>(float(event->pos().x()) / float(window->width()));
        window->showNormal();
        return false;
    }
    if (m_restoreRatio) {
        m_pressPoint.setX(int(float(window->width()) * *m_restoreRatio));
        window->move(event->globalPos() - m_pressPoint);
        m_restoreRatio.reset();
        // Both restore steps return false, so the bar does not hand these moves on.
        return false;
    }
    window->move(event->globalPos() - m_pressPoint);
    return true;
}
