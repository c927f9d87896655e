#pragma once

#include <QString>

// Where layout scripts may come from: the program folder's "script" folder.
namespace ScriptFiles {

// "<program folder>/script".
QString folder();

// The file that name (relative to the script folder, '/' between folders)
// stands for, or empty (logged) when it is refused or missing. Refused: an
// absolute name, "..", a backslash, a link leading out of the script folder,
// and a file or any folder on its way that group or others can write. When a
// part of the name does not exist as written, it is looked up ignoring case,
// so "Home/x.js" and "home/x.js" reach one folder.
QString resolve(const QString& name);

} // namespace ScriptFiles
