#pragma once

#include "DVNSyncServiceGlobal.h"
#include "IBase.h"

#include <memory>
#include <vector>

namespace ostrel {
class ORMSession;
}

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
