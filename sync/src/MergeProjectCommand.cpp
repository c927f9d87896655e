/*
 * Merges the server's project list into the local project store through the project storager, on
 * behalf of the user m_readFor. loadLocal turns the stored project ids into items. removeVanished
 * deletes the projects of the items it is given. saveAll hands every server item to the storager.
 */
#include "details/MergeProjectCommand.h"

#include "IPrjDataStorager.h"
#include "ProjectManager.h"

#include <QList>
#include <QStringList>

namespace {

IPrjDataStorager* projectStorager()
{
    return ProjectManager::storager<IPrjDataStorager>(ST_PROJECT);
}

// Releases the projects of a list when it goes.
struct ProjectObjects : QList<IProjectInfo*>
{
    // Each project that listProjects filled in is released when the list goes out of scope, on
    // both return paths of loadLocal.
    ~ProjectObjects()
    {
        for (IProjectInfo* project : *this)
            project->release();
    }
};

} // namespace

MergeProjectCommand::MergeProjectCommand(Items* projects, const QString& readFor)
    : MergeCommand(projects, kStoragers)
    , m_readFor(readFor)
{
}

bool MergeProjectCommand::loadLocal(ostrel::ORMSession&, Items& local)
{
    ProjectObjects stored;
    // On failure the projects already listed are still released by ProjectObjects.
    if (!projectStorager()->listProjects(stored))
        return false;
    for (IProjectInfo* project : stored)
        local.Add()->set_f_prj_id(project->projectId().toStdString());
    return true;
}

void MergeProjectCommand::removeVanished(ostrel::ORMSession&, const ItemRefs& vanished)
{
    QStringList ids;
    for (const pb_prj_t_info* item : vanished)
        ids << QString::fromStdString(item->f_prj_id());
    projectStorager()->removeProjects(m_readFor, ids);
}

void MergeProjectCommand::saveAll(ostrel::ORMSession&, const Items& items)
{
    projectStorager()->saveServerProjects(m_readFor, items);
}
