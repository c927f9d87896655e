/*
 * Defines the "kx.login" logging category that the login code's debug messages use.
 */
#include "details/LoginLog.h"

Q_LOGGING_CATEGORY(lcLogin, "kx.login")
