#pragma once

#include "ORMSession.h"
#include "ProjectStoreGlobal.h"

#include <QString>

#include <memory>
#include <mutex>

// The one connection to the signed-in user's local database that every
// storager and table of the project data layer works on. It exists for the
// whole life of the library; only ProjectManager opens and closes it.
using SharedSession = std::shared_ptr<ostrel::ORMSession>;

PROJECTSTORE_TEST_EXPORT const SharedSession& sharedSession();

// Held for every use of the shared connection: each statement, and each
// transaction with what runs inside it, runs whole even when the
// user-interface thread and the data-store thread both use the data layer.
// Recursive, so an operation may call another under it. Never held while a
// backend request waits.
class PROJECTSTORE_TEST_EXPORT SessionLock
{
public:
    SessionLock();
    ~SessionLock();

    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};

// Opens the database of that user (from the template the first time); a
// database still open for another user is closed first. False when it does
// not open.
PROJECTSTORE_TEST_EXPORT bool openDatabase(const QString& userId);
PROJECTSTORE_TEST_EXPORT void closeDatabase();
// Whether the shared connection has that user's database open; asked under a
// SessionLock, it stays so while the lock is held.
PROJECTSTORE_TEST_EXPORT bool databaseOpenFor(const QString& userId);
// Whether what a read made for readFor showed may be written now: whether
// that user's database is open. Where not (readFor signed out since the read
// began, another user perhaps signed in), the caller drops the write, and
// this logs it under the caller's name: each user's own reads bring that
// user's lists. Ask it under a SessionLock held until the write is done.
PROJECTSTORE_TEST_EXPORT bool databaseOpenForRead(const QString& readFor, const char* caller);
