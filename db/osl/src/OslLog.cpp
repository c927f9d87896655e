/*
 * Defines the lcOsl logging category that this library's debug and critical messages use.
 */
#include "details/OslLog.h"

Q_LOGGING_CATEGORY(lcOsl, "kx.db.osl")
