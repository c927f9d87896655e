/*
 * Defines the logging category lcTaskPage, named kx.taskpage.
 */
#include "details/TaskPageLog.h"

Q_LOGGING_CATEGORY(lcTaskPage, "kx.taskpage")
