#pragma once

#include "KXUIUtilityGlobal.h"

class QMouseEvent;
class QWidget;

// What a mouse move does to a frame that drags itself: the frames share one
// current state, switched by their press and release handlers.
class KXUI_EXPORT IFrameMouseMoveState
{
public:
    virtual ~IFrameMouseMoveState();
    virtual void onMouseMove(QWidget* widget, QMouseEvent* event) = 0;

    // The released state until a press makes another current.
    static IFrameMouseMoveState* current();
    static void setCurrent(IFrameMouseMoveState* state);
};
