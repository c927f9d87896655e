#pragma once

#include <functional>

class ISyncService;

// Where the first synchronisation gets its service: createSyncService(), or
// what replace() installed (a test's service that cannot start).
namespace SyncServiceFactory {

using Factory = std::function<ISyncService*()>;

ISyncService* create();
// An empty factory puts createSyncService() back.
void replace(Factory factory);

} // namespace SyncServiceFactory
