#include "details/CloudLog.h"

Q_LOGGING_CATEGORY(lcCloudDoc, "kx.clouddoc")
