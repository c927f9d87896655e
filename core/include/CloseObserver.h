#pragma once

// Asked before the program quits. An observer that still has work in hand (a
// running file transfer, an unsaved task) may ask the user and refuse.
struct CloseObserver
{
    // mayClose is true on entry; set it to false to keep the program running.
    virtual void notify(bool& mayClose) = 0;

protected:
    ~CloseObserver() = default;
};
