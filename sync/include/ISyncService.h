#pragma once

#include "DVNSyncServiceGlobal.h"
#include "IBase.h"

#include <QString>

// Told how one sync call goes. The calls arrive on the data-store thread, not
// on the thread that made the sync call: move what you need to your own thread.
class DVNSYNC_EXPORT ISyncResultObserver
{
public:
    // 0 to 100, never decreasing within one sync call, with "ready to sync",
    // "syncing...", "sync failed" or "sync finished".
    virtual void onProgress(int percent, const QString& text) = 0;
    // The sync call has ended, successfully or not; always the last call.
    virtual void onFinished() = 0;

protected:
    ~ISyncResultObserver() = default;
};

// Brings the signed-in user's local database up to date with the backend: the
// user's friends, projects and own business card, and on request the tasks of
// one project. The work runs on the process-wide data-store thread, one sync
// call after the other; the calls here only queue it.
//
// Open the user's project store and address book first, then start() the
// service. The sync calls are valid between a successful start() and stop();
// an observer must live until its onFinished(), and stop() comes after the
// last onFinished().
class DVNSYNC_EXPORT ISyncService : public IBase
{
public:
    // Starts the data-store thread on the user's local database and opens the
    // service's backend client for the user. False when either fails (the
    // thread keeps running when only the client failed). Starting for another
    // user than before waits for the work still running, and drops the work
    // still queued for the previous user.
    virtual bool start(const QString& userId, const QString& phone) = 0;
    // Closes the client and asks the data-store thread to end; returns at once.
    virtual void stop() = 0;
    // Queues the sync of the user's friends, projects and own card.
    virtual void syncUserInfo(ISyncResultObserver* observer) = 0;
    // Queues the sync of the tasks of one project. One page of 100 tasks is
    // fetched; when the project has that many or more, its local tasks not on
    // the page are kept rather than removed. Tasks of other projects in the
    // reply are left out: only this project's local tasks change.
    virtual void syncTasks(const QString& projectId, ISyncResultObserver* observer) = 0;
};

// A new service; nothing is opened yet. Release it with release() (after stop()).
extern "C" DVNSYNC_EXPORT ISyncService* createSyncService();
