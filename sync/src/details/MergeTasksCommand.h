#pragma once

#include "DVNSyncServiceGlobal.h"
#include "details/MergeCommand.h"

#include "pb_hxr.pb.h"

#include <QString>

// The tasks of one project into tb_project_tasks, keyed by task id, through
// the project-task storager of the project data layer. Only the local tasks
// of that project take part: a list from one project never deletes the tasks
// of another. A list that may be one page of several (wholeList false) only
// writes its tasks: a local task missing from it may be on another page.
// readFor is the user the list was read for: its removals and writes go only
// to that user's database while that user is signed in
// (IDVNPrjTaskStorager::saveServerTasks()), each checked as it is made.
class DVNSYNC_TEST_EXPORT MergeTasksCommand : public MergeCommand<pb_prj_t_task, &pb_prj_t_task::f_task_id>
{
public:
    MergeTasksCommand(Items* tasks, const QString& projectId, bool wholeList, const QString& readFor);

protected:
    void removeVanished(ostrel::ORMSession& database, const ItemRefs& vanished) override;
    void saveAll(ostrel::ORMSession& database, const Items& items) override;
    bool loadLocal(ostrel::ORMSession& database, Items& local) override;

private:
    QString m_projectId;
    bool m_wholeList;
    QString m_readFor;
};
