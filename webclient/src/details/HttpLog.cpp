#include "details/HttpLog.h"

Q_LOGGING_CATEGORY(lcHttp, "kx.http")
