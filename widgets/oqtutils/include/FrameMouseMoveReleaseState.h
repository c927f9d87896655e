#pragma once

#include "IFrameMouseMoveState.h"

// No button is down: moves change nothing.
class KXUI_EXPORT FrameMouseMoveReleaseState : public IFrameMouseMoveState
{
public:
    static FrameMouseMoveReleaseState& instance();

    void onMouseMove(QWidget* widget, QMouseEvent* event) override;
};
