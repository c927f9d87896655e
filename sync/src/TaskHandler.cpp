#include "details/TaskHandler.h"

#include "details/MergeTasksCommand.h"
#include "details/SyncLog.h"

#include "pb_hxr.pb.h"

TaskHandler::TaskHandler(int pageSize) : m_pageSize(pageSize)
{
}

void TaskHandler::handle(pb_clt_t_user* reply, DBCommandList& out)
{
    if (!reply->has_f_task_list() || reply->f_task_list().f_tasks_size() == 0)
        return;
    auto* tasks = reply->mutable_f_task_list()->mutable_f_tasks();
    qCCritical(lcSync).nospace() << "add command MergeTaskInfoCommand, size = " << tasks->size();
    const QString projectId = QString::fromStdString(tasks->Get(0).f_prj_id());
    const bool wholeList = tasks->size() < m_pageSize;
    out.push_back(makeDBCommand<MergeTasksCommand>(tasks, projectId, wholeList));
}
