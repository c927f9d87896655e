#pragma once

#include "KXPlatformGlobal.h"

#include <QString>

// The folder the program runs from: config/, DBDrivers/, UserData/, language/,
// qss/ and log/ live below it. Every library asks here instead of computing it.
namespace ProgramFolder {

// The folder without a trailing separator, always absolute. In order: the path
// set by setPath(), the environment variable KX_PROGRAM_DIR, the folder of the
// running executable.
KXPLATFORM_EXPORT QString path();

// Points every library at another folder (tests lay out a temporary one).
// An empty path returns to the default.
KXPLATFORM_EXPORT void setPath(const QString& folder);

} // namespace ProgramFolder
