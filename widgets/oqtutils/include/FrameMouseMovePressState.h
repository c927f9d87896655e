#pragma once

#include "IFrameMouseMoveState.h"

#include <QPoint>

// A button is down: each move shifts the frame by how far the pointer went.
class KXUI_EXPORT FrameMouseMovePressState : public IFrameMouseMoveState
{
public:
    static FrameMouseMovePressState& instance();

    // The pointer's global position at the press.
    void start(const QPoint& globalPos);
    void onMouseMove(QWidget* widget, QMouseEvent* event) override;

private:
    QPoint m_lastGlobalPos;
};
