#pragma once

#include <QString>

// Whether the file is of a type that runs code when the desktop opens it:
// programs and libraries (native, Windows, Java), scripts and desktop
// entries. Both the name and the content are looked at, so a program named
// like a document is still caught.
bool runsCode(const QString& path);
