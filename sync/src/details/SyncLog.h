#pragma once

#include <QLoggingCategory>

// Debug output of the data synchronisation ("kx.sync"): failures on the debug
// stream, notable events on the critical stream.
Q_DECLARE_LOGGING_CATEGORY(lcSync)
