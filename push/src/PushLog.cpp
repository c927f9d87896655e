/*
 * Defines the logging category "kx.push", under which the push library writes its debug lines.
 */
#include "details/PushLog.h"

Q_LOGGING_CATEGORY(lcPush, "kx.push")
