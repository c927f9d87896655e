#pragma once

#include "KXUIUtilityGlobal.h"

// Whether something on this desktop carries out a window's maximising and
// restoring: on X a window manager (one that names itself on the root window,
// as the desktop standard asks), elsewhere the platform itself. A bare X
// server has none: there a window is as large as the program makes it.
// User-interface thread only.
KXUI_EXPORT bool windowManagerMaximises();
