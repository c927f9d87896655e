#pragma once

#include <QKeyEvent>

// The keys that press whatever acts as a button under the keyboard focus:
// Space, Return or Enter, without a modifier (Enter of the keypad counts).
inline bool isActivationKey(const QKeyEvent* event)
{
    const int key = event->key();
    const bool activates = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    return activates && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
