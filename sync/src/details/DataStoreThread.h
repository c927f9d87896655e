#pragma once

#include "DVNSyncServiceGlobal.h"
#include "details/IDBCommand.h"

#include "ORMSession.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>

// The one thread per process through which the data synchronisation writes.
// It owns its own connection to the signed-in user's database and runs the
// queued commands strictly one at a time, in the order they were queued.
// Commands may be queued from any thread; an idle loop wakes as soon as one
// arrives (and otherwise looks again every idle interval). Before a command
// runs, the few queued behind it are prepared (IDBCommand::prepare).
//
// A grouped command (IDBCommand::grouped) takes with it, into one commit, the
// grouped commands queued right behind it whose replies are already in hand,
// up to kGroupLimit in all: the first one's reply is waited for before the
// group's transaction begins, and none is reported before that commit.
class DVNSYNC_TEST_EXPORT DataStoreThread : public QThread
{
public:
    static constexpr std::chrono::milliseconds kIdleInterval{1000};
    // How many queued commands are prepared while the one before them runs.
    static constexpr size_t kPreparedAhead = 8;
    // How many grouped commands share one commit at most.
    static constexpr size_t kGroupLimit = 16;

    // The process-wide thread, made on first use.
    static DataStoreThread& instance();

    // Opens the user's database on the thread's own connection and runs the
    // loop; false, with nothing changed, when the database does not open.
    // While the loop runs for the same user (not told to end) it keeps running
    // on its connection. Otherwise the running command ends first and the
    // database is opened on a new connection; for another user every command
    // still queued is dropped (they were meant for the previous user's
    // database).
    bool start(const QString& userId);
    // Asks the loop to end after the command it is running; queued commands
    // stay queued for the next start of the same user.
    void stop();

    // The thread owns the commands from here on.
    void addCommand(DBCommandPtr command);
    void addCommands(DBCommandList commands);
    // The first queued command, or none.
    DBCommandPtr takeCommand();

    // Ends the loop when the application object goes, while the backend
    // connection still answers: a command that waits for a reply then ends
    // within its time-out instead of waiting for ever at exit. Call it after a
    // backend client has been opened, so that this runs first.
    void endWithApplication();

    // How long an idle loop sleeps before it looks at the queue again.
    void setIdleInterval(std::chrono::milliseconds interval);
    // Whose database the thread's connection has open ("" before the first start).
    QString userId() const;
    int queuedCount() const;

    ~DataStoreThread() override;

protected:
    void run() override;

private:
    DataStoreThread();
    void endLoop();
    void prepareQueued();
    // The first queued command when it is grouped and its reply is in hand.
    DBCommandPtr takeReceived();
    void runGroup(DBCommandPtr first);
    static void endAtApplicationEnd();

    std::atomic<bool> m_stopRequested{false};
    std::atomic<long long> m_idleMs{kIdleInterval.count()};
    mutable QMutex m_mutex;  // guards m_commands
    QWaitCondition m_wake;
    std::deque<DBCommandPtr> m_commands;
    mutable QMutex m_control;  // serialises start; guards m_database and m_userId changes
    std::unique_ptr<ostrel::ORMSession> m_database;
    QString m_userId;
};
