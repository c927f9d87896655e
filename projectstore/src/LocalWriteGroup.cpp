/*
 * Wraps one SessionTransaction: the constructor begins it and commit() ends it. A failed commit
 * drops it at once, which rolls back every write of the group.
 */
#include "LocalWriteGroup.h"

#include "details/ProjectStoreLog.h"
#include "details/SessionTransaction.h"

#include <exception>

LocalWriteGroup::LocalWriteGroup() : m_transaction(std::make_unique<SessionTransaction>())
{
}

LocalWriteGroup::~LocalWriteGroup() = default;

bool LocalWriteGroup::commit()
{
    try {
        m_transaction->commit();
        return true;
    } catch (const std::exception& error) {
        qCDebug(lcProjectStore, "commit of a write group failed , %s", error.what());
        m_transaction.reset();  // rolls back
        return false;
    }
}
