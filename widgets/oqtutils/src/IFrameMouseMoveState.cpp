#include "IFrameMouseMoveState.h"

#include "FrameMouseMoveReleaseState.h"

namespace {

IFrameMouseMoveState*& currentState()
{
    static IFrameMouseMoveState* state = &FrameMouseMoveReleaseState::instance();
    return state;
}

} // namespace

IFrameMouseMoveState::~IFrameMouseMoveState() = default;

IFrameMouseMoveState* IFrameMouseMoveState::current()
{
    return currentState();
}

void IFrameMouseMoveState::setCurrent(IFrameMouseMoveState* state)
{
    currentState() = state ? state : &FrameMouseMoveReleaseState::instance();
}
