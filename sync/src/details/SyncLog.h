#pragma once

#include "DVNSyncServiceGlobal.h"

#include <QLoggingCategory>

// Debug output of the data synchronisation ("kx.sync"): failures on the debug
// stream, notable events on the critical stream.
DVNSYNC_TEST_EXPORT Q_DECLARE_LOGGING_CATEGORY(lcSync)
