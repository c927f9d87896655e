#pragma once

#include "ProjectStoreGlobal.h"
#include "details/SharedSession.h"

// One transaction on the shared connection, holding the session lock for its
// whole life. A transaction begun inside another becomes a savepoint of it, so
// an operation that needs all-or-nothing may run inside another's (the
// connection refuses a second BEGIN). Ends with commit(); one destroyed
// without it rolls back everything since it began.
//
// Only this class may begin transactions on the shared connection while
// another is open: the batch writes of the connection begin their own.
class PROJECTSTORE_TEST_EXPORT SessionTransaction
{
public:
    // Throws std::exception when the transaction cannot begin.
    SessionTransaction();
    ~SessionTransaction();

    SessionTransaction(const SessionTransaction&) = delete;
    SessionTransaction& operator=(const SessionTransaction&) = delete;

    // Throws std::exception when it cannot commit; the destructor then rolls back.
    void commit();

private:
    SessionLock m_lock;
    int m_depth = 0;
    bool m_open = false;
};
