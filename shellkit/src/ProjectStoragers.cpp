/*
 * Short accessors for the storagers that ProjectManager keeps under ST_PROJECT and
 * ST_PROJECT_LOCAL. Each one dereferences the returned pointer, so the storager must exist before
 * either is called.
 */
#include "ProjectStoragers.h"

#include "IPrjDataStorager.h"
#include "ProjectManager.h"

IPrjDataStorager& prjDataStorager()
{
    return *ProjectManager::storager<IPrjDataStorager>(ST_PROJECT);
}

PrjLocalDataStorager& prjLocalStorager()
{
    return *ProjectManager::storager<PrjLocalDataStorager>(ST_PROJECT_LOCAL);
}
