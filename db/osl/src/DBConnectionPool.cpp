#include "DBConnectionPool.h"

#include "DBDriver.h"
#include "DBDriverLoader.h"
#include "DBImpl.h"
#include "DBProperty.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace ostrel {

namespace {

struct PoolEntry
{
    DBImpl* db;
    bool busy;
};

struct Pool
{
    DBDriverLoader loader;
    int capacity = 0;
    std::vector<PoolEntry> entries; // at most `capacity`
    std::vector<DBImpl*> extra;     // lent out beyond the capacity, closed on return
    bool lentOut() const
    {
        return !extra.empty()
            || std::any_of(entries.begin(), entries.end(), [](const PoolEntry& e) { return e.busy; });
    }
};

// One lock guards the pool pointers and their entries. It is never held while
// a driver connection opens or closes.
std::mutex& poolLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<Pool>& currentPool()
{
    static std::shared_ptr<Pool> pool;
    return pool;
}

// Destroyed pools with connections still lent out: they keep their driver
// loaded until the last of those connections comes back.
std::vector<std::shared_ptr<Pool>>& retiredPools()
{
    static std::vector<std::shared_ptr<Pool>> pools;
    return pools;
}

void closeConnection(DBImpl* db)
{
    db->Close();
    db->Release();
}

// Takes db off the pool's books. Sets `close` when it must be closed (it was
// lent beyond the capacity, or its pool is retired). False when not found.
bool takeBack(Pool& pool, DBImpl* db, bool retired, bool& close)
{
    for (auto entry = pool.entries.begin(); entry != pool.entries.end(); ++entry) {
        if (entry->db != db)
            continue;
        if (retired) {
            pool.entries.erase(entry);
            close = true;
        } else {
            entry->busy = false;
        }
        return true;
    }
    const auto extra = std::find(pool.extra.begin(), pool.extra.end(), db);
    if (extra == pool.extra.end())
        return false;
    pool.extra.erase(extra);
    close = true;
    return true;
}

} // namespace

int DBConnectionPool::Create(int capacity, const char* propertyText)
{
    std::lock_guard<std::mutex> guard(poolLock());
    if (currentPool())
        return 0;
    auto created = std::make_shared<Pool>();
    const int loaded = created->loader.Init(propertyText);
    if (loaded != 0)
        return loaded;
    created->capacity = std::max(capacity, 0);
    created->entries.reserve(size_t(created->capacity));
    currentPool() = created;
    return 0;
}

void DBConnectionPool::Destroy()
{
    std::shared_ptr<Pool> destroyed;
    std::vector<DBImpl*> idle;
    {
        std::lock_guard<std::mutex> guard(poolLock());
        destroyed.swap(currentPool());
        if (!destroyed)
            return;
        std::vector<PoolEntry> lent;
        for (const PoolEntry& entry : destroyed->entries) {
            if (entry.busy)
                lent.push_back(entry);
            else
                idle.push_back(entry.db);
        }
        destroyed->entries = lent;
        if (destroyed->lentOut())
            retiredPools().push_back(destroyed);
    }
    for (DBImpl* db : idle)
        closeConnection(db);
    // The driver unloads with the last reference to the pool.
}

DBImpl* DBConnectionPool::Acquire(std::string* error)
{
    std::shared_ptr<Pool> pool;
    {
        std::lock_guard<std::mutex> guard(poolLock());
        pool = currentPool();
        if (!pool) {
            if (error)
                *error = "no connection pool";
            return nullptr;
        }
        for (PoolEntry& entry : pool->entries) {
            if (!entry.busy) {
                entry.busy = true;
                return entry.db;
            }
        }
    }
    DBImpl* db = pool->loader.Factory()->CreateDBImpl();
    if (!db) {
        if (error)
            *error = "the driver made no connection object";
        return nullptr;
    }
    if (db->Open(pool->loader.Property()) != 0) {
        if (error) {
            const char* message = db->GetLastErr();
            *error = message ? message : "";
        }
        db->Release();
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(poolLock());
    if (int(pool->entries.size()) < pool->capacity)
        pool->entries.push_back(PoolEntry{db, true});
    else
        pool->extra.push_back(db);
    // Destroyed while this connection opened: it is lent out of a retired pool
    // now, which keeps the driver loaded until the connection comes back.
    auto& retired = retiredPools();
    if (pool != currentPool() && std::find(retired.begin(), retired.end(), pool) == retired.end())
        retired.push_back(pool);
    return db;
}

void DBConnectionPool::GiveBack(DBImpl* db)
{
    if (!db)
        return;
    std::shared_ptr<Pool> owner; // keeps the driver loaded until db is closed
    bool close = false;
    {
        std::lock_guard<std::mutex> guard(poolLock());
        if (currentPool() && takeBack(*currentPool(), db, false, close)) {
            owner = currentPool();
        } else {
            auto& retired = retiredPools();
            for (auto pool = retired.begin(); pool != retired.end(); ++pool) {
                if (takeBack(**pool, db, true, close)) {
                    owner = *pool;
                    if (!owner->lentOut())
                        retired.erase(pool);
                    break;
                }
            }
        }
    }
    if (close)
        closeConnection(db);
}

int DBConnectionPool::FreeCount()
{
    std::lock_guard<std::mutex> guard(poolLock());
    const std::shared_ptr<Pool>& pool = currentPool();
    if (!pool)
        return 0;
    const auto idle = std::count_if(pool->entries.begin(), pool->entries.end(),
                                    [](const PoolEntry& e) { return !e.busy; });
    return int(idle) + pool->capacity - int(pool->entries.size());
}

int DBConnectionPool::BusyCount()
{
    std::lock_guard<std::mutex> guard(poolLock());
    const std::shared_ptr<Pool>& pool = currentPool();
    if (!pool)
        return 0;
    return int(std::count_if(pool->entries.begin(), pool->entries.end(),
                             [](const PoolEntry& e) { return e.busy; }));
}

} // namespace ostrel
