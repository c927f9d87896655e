/*
 * Defines the lcApp logging category, named "kx.app", that the shell kit's code logs to.
 */
#include "AppLog.h"

Q_LOGGING_CATEGORY(lcApp, "kx.app")
