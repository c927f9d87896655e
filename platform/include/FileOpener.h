#pragma once

#include "KXPlatformGlobal.h"

#include <QString>

#include <functional>

// Opening a file with the program the desktop gives its type, as the user
// asks for it (a downloaded attachment, a cloud file).
namespace FileOpener {

// Whether the file is of a type that runs code when the desktop opens it:
// programs and libraries (native, Windows, Java), scripts and desktop
// entries. Both the name and the content are looked at, so a program named
// like a document is still caught.
KXPLATFORM_EXPORT bool runsCode(const QString& path);

// Opens the file with the desktop's program for its type; false when there
// is none. Callers refuse files that run code first.
KXPLATFORM_EXPORT bool open(const QString& path);

// Replaces how files are opened (tests); an empty function brings back the
// desktop's.
KXPLATFORM_EXPORT void setOpener(std::function<bool(const QString& path)> opener);

} // namespace FileOpener
