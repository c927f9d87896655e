#pragma once

#include "KXUIUtilityGlobal.h"

#include <QIcon>
#include <QString>

// The icon of one of the program's pictures, made once per process and shared
// afterwards. Qt keeps the pictures an icon draws in its pixmap cache under
// that icon's own key: an icon made anew for each window, or each paint, adds
// entries that nothing asks for again, and memory grows with every use up to
// the cache's limit. User-interface thread only.
KXUI_EXPORT QIcon sharedIcon(const QString& path);
