#pragma once

#include "KXUIUtilityGlobal.h"

#include <QString>

// Installs every translation ("*.qm") of the program folder's
// "language/<language>" folder on the application; an empty name stands for the
// system locale's language. Translators installed before stay installed.
KXUI_EXPORT void loadLanguage(const QString& language);

// Sets the application style sheet from the program folder's "qss/<fileName>"
// ("default.qss" for an empty name). A missing or empty file changes nothing.
KXUI_EXPORT void loadStyleSheet(const QString& fileName);
