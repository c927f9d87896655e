#pragma once

#include "KXUIUtilityGlobal.h"

#include <QString>

// The two looks of the search field's line edit ("SearchFrame"): bordered,
// white and 230 pixels wide while it has the focus or text; 252 pixels wide
// with the centred search picture while it is empty and without focus.
extern KXUI_EXPORT const QString kxSearchFocusStyleSheet;
extern KXUI_EXPORT const QString kxSearchNormalStyleSheet;
