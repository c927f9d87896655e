/*
 * Turns the task list of a reply into one MergeTasksCommand that works on the reply's own task
 * field. When a project was asked for, tasks of other projects are dropped first and the list is
 * marked whole if it was shorter than a page.
 */
#include "details/TaskHandler.h"

#include "details/MergeTasksCommand.h"
#include "details/SyncLog.h"

#include "pb_hxr.pb.h"

#include <algorithm>

namespace {

using Tasks = google::protobuf::RepeatedPtrField<pb_prj_t_task>;

// Removes the tasks of other projects than projectId; the number removed.
int dropOtherProjects(Tasks& tasks, const std::string& projectId)
{
    // Tasks of projectId move to the front in their order; for example, projects [A,B,A] become
    // [A,A,B] when A is asked for, and 1 is dropped.
    const auto others = std::stable_partition(tasks.pointer_begin(), tasks.pointer_end(),
                                              [&](const pb_prj_t_task* task) { return task->f_prj_id() == projectId; });
    const int dropped = int(tasks.pointer_end() - others);
    // With dropped at 0 this removes nothing.
    tasks.DeleteSubrange(tasks.size() - dropped, dropped);
    return dropped;
}

} // namespace

TaskHandler::TaskHandler(int pageSize) : m_pageSize(pageSize)
{
}

void TaskHandler::handle(pb_clt_t_user* reply, const ReplyScope& scope, DBCommandList& out)
{
    if (!reply->has_f_task_list() || reply->f_task_list().f_tasks_size() == 0)
        return;
    Tasks* tasks = reply->mutable_f_task_list()->mutable_f_tasks();
    const bool asked = !scope.projectId.isEmpty();
    // Counted before other projects' tasks are dropped. With a page size of 20, 19 tasks make a
    // whole list and 20 do not.
    const bool wholeList = asked && tasks->size() < m_pageSize;
    if (asked) {
        if (const int dropped = dropOtherProjects(*tasks, scope.projectId.toStdString()))
            qCDebug(lcSync).nospace().noquote() << "task list of project " << scope.projectId << " holds " << dropped
                                                << " tasks of other projects, left out";
        // When every task belonged to other projects nothing is merged, and the local tasks stay.
        if (tasks->empty())
            return;
    }
    qCCritical(lcSync).nospace() << "add command MergeTaskInfoCommand, size = " << tasks->size();
    // For an unasked reply projectId is empty and wholeList is false, so no local task is deleted.
    out.push_back(makeDBCommand<MergeTasksCommand>(tasks, scope.projectId, wholeList, scope.userId));
}
