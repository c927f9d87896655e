/*
 * Defines the lcTask logging category, named kx.app.task.
 */
#include "Task/TaskLog.h"

Q_LOGGING_CATEGORY(lcTask, "kx.app.task")
