/*
 * Defines the lcCloudDocView logging category, named "kx.clouddocview", which the browser's
 * diagnostic messages are written under.
 */
#include "details/CloudDocViewLog.h"

Q_LOGGING_CATEGORY(lcCloudDocView, "kx.clouddocview")
