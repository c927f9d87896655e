#pragma once

#include "KXUIUtilityGlobal.h"

class QPlainTextEdit;

// A text editor whose text never holds a tab: Tab moves the keyboard focus
// on and Shift+Tab back, and so do Ctrl+Tab and Ctrl+Shift+Tab, the keys a
// user tries when Tab stays in a text.
KXUI_EXPORT void makeTabLeave(QPlainTextEdit* editor);
