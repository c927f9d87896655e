#pragma once

#include "ProjectStoreGlobal.h"

#include <memory>

class SessionTransaction;

// One commit for the local writes of several storager calls: from its making
// to commit(), what the storagers write to the user's database lands in one
// transaction of the data layer's connection, each call's own all-or-nothing
// kept inside it. It holds the data layer's lock all that time, so storager
// calls of other threads wait: make it only around writes that are ready to
// run, never while a backend request waits. One destroyed without commit()
// rolls back everything written since it was made.
class PROJECTSTORE_EXPORT LocalWriteGroup
{
public:
    // Throws std::exception when the transaction cannot begin.
    LocalWriteGroup();
    ~LocalWriteGroup();

    LocalWriteGroup(const LocalWriteGroup&) = delete;
    LocalWriteGroup& operator=(const LocalWriteGroup&) = delete;

    // False, logged, when the commit fails; nothing of the group is kept then.
    bool commit();

private:
    std::unique_ptr<SessionTransaction> m_transaction;
};
