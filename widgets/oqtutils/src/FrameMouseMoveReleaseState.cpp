#include "FrameMouseMoveReleaseState.h"

FrameMouseMoveReleaseState& FrameMouseMoveReleaseState::instance()
{
    static FrameMouseMoveReleaseState state;
    return state;
}

void FrameMouseMoveReleaseState::onMouseMove(QWidget*, QMouseEvent*) {}
