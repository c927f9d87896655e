#include "ProjectManager.h"

#include "details/SharedSession.h"
#include "details/StoragerTable.h"

bool ProjectManager::initialize(const QString& userId, ProgramState state)
{
    StoragerTable& table = StoragerTable::instance();
    if (!openDatabase(userId))
        return false;
    return table.initializeAll(userId, state);
}

void ProjectManager::unInitialize()
{
    StoragerTable::instance().unInitializeAll();
    closeDatabase();
}

IVestigialStorager& ProjectManager::getStorager(StoragerType type)
{
    return StoragerTable::instance().entry(type);
}
