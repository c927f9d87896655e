#pragma once

#include "OslDatabaseGlobal.h"

#include <string>

namespace ostrel {

class DBImpl;

// The process-wide pool of driver connections that statements run without a
// connection of their own may borrow. Nothing creates it by default: until
// Create is called every borrow fails. All operations are thread-safe; opening
// and closing driver connections happens outside the pool's lock.
class OSLDB_EXPORT DBConnectionPool
{
public:
    // Creates the pool with room for `capacity` connections, which it opens
    // through a driver loaded for `propertyText` (as DBConnection builds it).
    // 0, or the driver loader's code (no pool then). An existing pool stays.
    static int Create(int capacity, const char* propertyText);
    // Closes the idle connections and frees the pool; connections still lent
    // out are closed when they come back.
    static void Destroy();

    // A free connection, or a newly opened one (kept in the pool while it has
    // room). Null on failure, with the reason in *error.
    static DBImpl* Acquire(std::string* error = nullptr);
    // Null is ignored. A connection the pool has no room for is closed.
    static void GiveBack(DBImpl* db);

    // Idle connections plus the room not yet filled; 0 without a pool.
    static int FreeCount();
    static int BusyCount();
};

} // namespace ostrel
