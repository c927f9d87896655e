#include "details/ProjectStoreLog.h"

Q_LOGGING_CATEGORY(lcProjectStore, "kx.projectstore")
