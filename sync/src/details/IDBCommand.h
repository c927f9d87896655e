#pragma once

#include "DVNSyncServiceGlobal.h"
#include "IBase.h"

#include <memory>
#include <vector>

namespace ostrel {
class ORMSession;
}

class IGroupedCommand;

// One unit of work for the data-store thread. It runs once, on that thread,
// with the thread's own connection to the user's database, and reports its
// own failures; whoever ran it releases it.
class DVNSYNC_TEST_EXPORT IDBCommand : public IBase
{
public:
    virtual void execute(ostrel::ORMSession& database) = 0;
    // Called on the data-store thread, at most once, while the command still
    // waits behind the ones about to run: it may start work that does not
    // touch the database (a backend request), so that the work is under way
    // while they run. A command may be prepared and then dropped unrun.
    virtual void prepare() {}
    // The command in its grouped form, or null when it only runs alone.
    virtual IGroupedCommand* grouped() { return nullptr; }
};

// A command that may share one commit with the commands queued behind it.
// All its writes go through the project data layer (a LocalWriteGroup covers
// them). Instead of execute(), the data-store thread calls, once each and in
// this order: receive(), outside any transaction; write(), inside the group's
// transaction; finish(), after the group's commit. Only a command whose
// receive() would not wait joins a group after its first command. None of
// them throws; a command reports its own failures.
class DVNSYNC_TEST_EXPORT IGroupedCommand
{
public:
    // Whether receive() would return without waiting (its reply is in hand).
    virtual bool received() const = 0;
    // Waits for what the command needs from outside the database.
    virtual void receive() = 0;
    // Makes the command's changes; waits on nothing outside the database.
    virtual void write(ostrel::ORMSession& database) = 0;
    // Reports the result: committed is false when the group's commit failed
    // and none of what write() did was kept.
    virtual void finish(bool committed) = 0;

protected:
    ~IGroupedCommand() = default;
};

// Runs the command. Commands report their own failures; one that throws anyway
// is logged here, so that the work after it still runs.
DVNSYNC_TEST_EXPORT void runDBCommand(IDBCommand& command, ostrel::ORMSession& database);

using DBCommandPtr = std::unique_ptr<IDBCommand, IBaseReleaser>;
using DBCommandList = std::vector<DBCommandPtr>;

// A new command of class C (wrapped so that release() deletes it).
template <class C, class... Args>
DBCommandPtr makeDBCommand(Args&&... args)
{
    return DBCommandPtr(new BaseImpl<C>(std::forward<Args>(args)...));
}
