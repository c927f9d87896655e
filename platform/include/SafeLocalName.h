#pragma once

#include "KXPlatformGlobal.h"

#include <QString>

// Server file names become local names only as one plain file name: the part
// after the last "/" or "\", as neutralisedText shows it (a file manager would
// show a name with its controls of direction reordered); "", "." and ".." (and
// names holding NUL) are refused in favour of the fallback (a file id or key)
// treated the same way, and then of "download".
KXPLATFORM_EXPORT QString safeLocalName(const QString& serverName, const QString& fallback);
