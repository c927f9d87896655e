#pragma once

class QCoreApplication;

// For the stand-in servers run as programs: SIGINT and SIGTERM end the
// application's event loop, so that main() returns and everything is taken
// down in order (and a sanitized build's leak check runs) instead of the
// process dying where it stands. Call once, before exec(); false when the
// signals cannot be taken.
bool quitOnStopSignals(QCoreApplication& application);
