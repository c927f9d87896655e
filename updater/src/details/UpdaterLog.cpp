#include "details/UpdaterLog.h"

// The logging category of all updater messages, which logging rules can switch by the name
// kx.updater.
Q_LOGGING_CATEGORY(lcUpdater, "kx.updater")
