#pragma once

#include "KXPlatformGlobal.h"

#include <QString>

// Folders that only the current user can enter. The temporary location is
// shared by every user of the machine, so what the program keeps there (voice
// messages, files opened from the cloud) goes into a folder of its own.
namespace PrivateFolder {

// True when folder is a real folder (not a link), owned by the current user
// and closed to group and others.
KXPLATFORM_EXPORT bool isPrivate(const QString& folder);

// Makes folder with mode 0700 when it does not exist; true when it then is
// private (see isPrivate). A link, another user's folder or a folder open to
// others is refused and left as it is.
KXPLATFORM_EXPORT bool make(const QString& folder);

// Like make(), for a folder that holds the current user's own data: an
// existing folder of the current user's that is open to group or others (as
// earlier versions made it) is closed to them instead of refused. A link or
// another user's folder is still refused and left as it is.
KXPLATFORM_EXPORT bool makeOrClose(const QString& folder);

// The current user's private folder below the temporary location
// ("<temp>/kx-temp-<uid>"), made on first use. Empty when it cannot be had
// safely.
KXPLATFORM_EXPORT QString userTemp();

} // namespace PrivateFolder
