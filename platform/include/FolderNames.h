#pragma once

#include <QString>

namespace ProgramFolder {

// Whether name is exactly one folder name: not empty, not "." or "..", without
// '/', '\\' or NUL. User folder names come from the sign-in reply and become a
// path component below UserData/, so they must never lead anywhere else; nor
// may they hold ';' or '=', which would end or split the database driver's
// "key=value;" property entry the folder is written into.
bool isSingleFolderName(const QString& name);

} // namespace ProgramFolder
