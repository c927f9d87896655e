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

// Whose list may be written when. A list read for a user (the synchronisation's
// merge of the user's projects, of a project's tasks) is written, and what it
// shows held and settled, only while the data layer is that user's: that
// user's database is open, and the last sign-in that set the data layer up
// was that user's, and no sign-out or sign-in has begun since. A sign-in
// (ProjectManager::initialize()) opens its database, then installs the
// user's store of unsettled creations, then initialises the storagers, each
// step under its own lock; a sign-out undoes them in turn. Between the first
// step of either and the last of a sign-in the data layer is no user's whole
// (a creation a list settled then would be settled in no store, and come
// back unknown at the next start), so a list read for any user, the one
// signing in again too, is dropped. Before any sign-in or sign-out in this
// process (a tool or test that only opens a database) the database open
// decides alone. A list dropped is no loss: each user's own synchronisation,
// started once that user's sign-in is done, reads that user's lists.
//
// Called as the last step of a successful sign-in, from the thread that signs
// in.
PROJECTSTORE_TEST_EXPORT void dataLayerSetUpFor(const QString& userId);
// Called as the first step of a sign-in and of a sign-out, from the thread
// that signs in and out.
PROJECTSTORE_TEST_EXPORT void dataLayerHandedOver();
// Whether what a read made for readFor showed may be written now (see above).
// Where not (readFor signed out since the read began, or a sign-out or a
// sign-in, readFor's own too, is under way), the caller drops the write, and
// this logs it under the caller's name. Ask it under a SessionLock held until
// the write, and what the write holds and settles, is done.
PROJECTSTORE_TEST_EXPORT bool databaseOpenForRead(const QString& readFor, const char* caller);
