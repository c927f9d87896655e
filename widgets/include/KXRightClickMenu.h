#pragma once

#include "KXUIUtilityGlobal.h"

class QContextMenuEvent;
class QLineEdit;

// The context menu every line edit of the system shows: the line edit's own
// entries with plain texts (no shortcut hints) and without redo.
class KXUI_EXPORT KXRightClickMenu
{
public:
    KXRightClickMenu();
    ~KXRightClickMenu();

    // Pops the menu up at the event's global position; it deletes itself
    // when it closes.
    static void popupRightClickMenu(QLineEdit* lineEdit, QContextMenuEvent* event);
};
