#pragma once

#include <QPushButton>

#include <initializer_list>

// A box opens with its answer under the keyboard: the first shown of the
// buttons, in the order given, becomes the dialog's default button and takes
// the focus, so Enter or Space answers at once and Tab goes on from there.
inline void focusDefaultButton(std::initializer_list<QPushButton*> buttons)
{
    for (QPushButton* button : buttons) {
        if (button && !button->isHidden()) {
            button->setDefault(true);
            button->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}
