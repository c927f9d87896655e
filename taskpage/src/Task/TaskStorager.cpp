#include "Task/TaskStorager.h"

#include "IDVNPrjTaskStorager.h"
#include "ProjectManager.h"

// Looked up on every call, so no stale storager is kept.
IDVNPrjTaskStorager& taskStorager()
{
    return *ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
}
