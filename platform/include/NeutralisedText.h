#pragma once

#include "KXPlatformGlobal.h"

#include <QString>

// A name or text from a server as it may be shown: without the controls that
// reorder text (U+202A-U+202E, U+2066-U+2069, U+200E, U+200F, U+061C), so a
// name cannot show its end first (a ".exe" passed off as "gpj.") nor reorder
// the text after it, and with each run of combining marks cut to its first
// four, so a name cannot pile a stack of marks over the lines around it.
// Everything else is kept; a text without either comes back as it is,
// without a copy. Only what is shown goes through it: stored data stays as
// the server sent it. Any thread.
KXPLATFORM_EXPORT QString neutralisedText(const QString& serverText);
