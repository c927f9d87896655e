#pragma once

#include "KXPlatformGlobal.h"

#include <QString>

namespace UserRuntimeFolder {

// A folder only the current user can enter: $XDG_RUNTIME_DIR when it is one,
// else a private folder below the temporary folder, else (when another user
// took that name first) one in the user's cache folder, made on first use.
// Empty when none can be had safely (each exists but belongs to someone
// else, or is open to others).
KXPLATFORM_EXPORT QString path();

// Where the single-instance socket of a program guarded under serverName
// lives: the name inside path(). Empty when there is no private folder.
KXPLATFORM_EXPORT QString socketPath(const QString& serverName);

} // namespace UserRuntimeFolder
