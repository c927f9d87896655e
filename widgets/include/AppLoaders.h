#pragma once

#include "KXUIUtilityGlobal.h"

#include <QString>

// Installs every translation ("*.qm") of the program folder's
// "language/<language>" folder on the application; an empty name stands for the
// system locale's language. Translators installed before stay installed.
KXUI_EXPORT void loadLanguage(const QString& language);

// The language every program of ours speaks, whatever locale the environment
// names: Chinese. Installs the toolkit's own Chinese translation (the words of
// its file dialogs and message boxes, from the folder the toolkit was
// installed with) once per process, then the program folder's
// "language/chinese" translations; dates and numbers are written the Chinese
// way (the default QLocale). User-interface thread, after the application
// object is made.
KXUI_EXPORT void loadProgramLanguage();

// Sets the application style sheet from the program folder's "qss/<fileName>"
// ("default.qss" for an empty name). A missing or empty file changes nothing.
KXUI_EXPORT void loadStyleSheet(const QString& fileName);
