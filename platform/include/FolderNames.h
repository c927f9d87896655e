#pragma once

#include "KXPlatformGlobal.h"

#include <QString>

namespace ProgramFolder {

// Whether name is exactly one file name: not empty, not "." or "..", without
// '/', '\\' or NUL, so that it names a file inside the folder it is put in.
KXPLATFORM_EXPORT bool isSingleFileName(const QString& name);

// Whether name is exactly one folder name: a single file name (above) without
// ';' or '='. User folder names come from the sign-in reply and become a path
// component below UserData/, so they must never lead anywhere else; nor may
// they hold ';' or '=', which would end or split the database driver's
// "key=value;" property entry the folder is written into.
KXPLATFORM_EXPORT bool isSingleFolderName(const QString& name);

} // namespace ProgramFolder
