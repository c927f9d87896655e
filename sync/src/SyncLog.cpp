/*
 * Defines the kx.sync logging category that the sync code logs through as lcSync.
 */
#include "details/SyncLog.h"

Q_LOGGING_CATEGORY(lcSync, "kx.sync")
