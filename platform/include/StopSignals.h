#pragma once

#include "KXPlatformGlobal.h"

class QCoreApplication;

// SIGINT and SIGTERM end a program the way it ends by itself: every event
// loop of the application's thread is left (QCoreApplication::quit), nested
// ones too, so that main() returns and everything is taken down in order,
// instead of the process dying where it stands. Call once, right after the
// application object is made; false when the signals cannot be taken.
KXPLATFORM_EXPORT bool quitOnStopSignals(QCoreApplication& application);

// Whether a stop signal has come and been taken by the application's event
// loop. A program that starts another top-level event loop after one of its
// loops has ended asks this first: a loop begun by QCoreApplication::exec()
// after the stop would run on.
KXPLATFORM_EXPORT bool stopSignalCame();
