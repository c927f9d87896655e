/*
 * Merges one project's server task list into the local task store through the task storager.
 * loadLocal reads the ids of the local tasks of m_projectId. removeVanished deletes the tasks it
 * is given, but only when m_wholeList says the server list is complete. saveAll hands every server
 * item to the storager for the user m_readFor.
 */
#include "details/MergeTasksCommand.h"

#include "IDVNPrjTaskStorager.h"
#include "ProjectManager.h"

#include <list>
#include <string>

namespace {

IDVNPrjTaskStorager* taskStorager()
{
    return ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
}

} // namespace

MergeTasksCommand::MergeTasksCommand(Items* tasks, const QString& projectId, bool wholeList,
                                     const QString& readFor)
    : MergeCommand(tasks, kStoragers)
    , m_projectId(projectId)
    , m_wholeList(wholeList)
    , m_readFor(readFor)
{
}

bool MergeTasksCommand::loadLocal(ostrel::ORMSession&, Items& local)
{
    std::list<std::string> ids;
    if (!taskStorager()->enumLocalTaskIds(m_projectId, ids))
        return false;
    // ids is dropped after the loop, so each id string is moved into its item rather than copied.
    for (std::string& id : ids)
        local.Add()->set_f_task_id(std::move(id));
    return true;
}

void MergeTasksCommand::removeVanished(ostrel::ORMSession&, const ItemRefs& vanished)
{
    // A list that is not whole may stop short of the project's tasks. For example, with a page
    // size of 20 in TaskHandler, a reply of 20 tasks is not whole, so a local task absent from it
    // is kept rather than deleted.
    if (!m_wholeList) {
        qCDebug(lcSync).nospace().noquote() << "task list of project " << m_projectId << " fills its page, "
                                            << vanished.size() << " local tasks not on it are kept";
        return;
    }
    std::list<std::string> ids;
    for (const pb_prj_t_task* item : vanished)
        ids.push_back(item->f_task_id());
    taskStorager()->removeLocalTasks(m_readFor, ids);
}

void MergeTasksCommand::saveAll(ostrel::ORMSession&, const Items& items)
{
    taskStorager()->saveServerTasks(m_readFor, items);
}
