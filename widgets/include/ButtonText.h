#pragma once

#include "KXUIUtilityGlobal.h"

#include <QString>

// Outside text (a person's name, a file name) as the text of a push button,
// check box or radio button. There an "&" marks the next character as a
// shortcut and is not shown; each one is doubled, so the text shows as it is
// and makes no shortcut.
KXUI_EXPORT QString literalButtonText(const QString& text);
