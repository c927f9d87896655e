#pragma once

#include "DVNLoginGlobal.h"

#include <functional>

class ISyncService;

// Where the first synchronisation gets its service: createSyncService(), or
// what replace() installed (a test's service that cannot start).
namespace SyncServiceFactory {

using Factory = std::function<ISyncService*()>;

DVNLOGIN_TEST_EXPORT ISyncService* create();
// An empty factory puts createSyncService() back.
DVNLOGIN_TEST_EXPORT void replace(Factory factory);

} // namespace SyncServiceFactory
