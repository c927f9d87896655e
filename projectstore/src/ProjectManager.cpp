#include "ProjectManager.h"

#include "details/SharedSession.h"
#include "details/StoragerTable.h"
#include "details/UnsettledCreationsTable.h"

#include <memory>

bool ProjectManager::initialize(const QString& userId, ProgramState state)
{
    StoragerTable& table = StoragerTable::instance();
    // Nothing read is written until the sign-in is done (SharedSession.h).
    dataLayerHandedOver();
    if (!openDatabase(userId))
        return false;
    // The user's creations still unsettled from an earlier run are looked for
    // before they are sent again.
    keepUnsettledCreationsIn(std::make_shared<UnsettledCreationsTable>(userId));
    if (!table.initializeAll(userId, state))
        return false;
    // Only now may a list read for the user be written (SharedSession.h).
    dataLayerSetUpFor(userId);
    return true;
}

void ProjectManager::unInitialize()
{
    dataLayerHandedOver();
    StoragerTable::instance().unInitializeAll();
    keepUnsettledCreationsIn(nullptr);
    closeDatabase();
}

IVestigialStorager& ProjectManager::getStorager(StoragerType type)
{
    return StoragerTable::instance().entry(type);
}
