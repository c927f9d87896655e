#include "details/PrjTaskRemoteStorage.h"

#include "details/ProjectStoreLog.h"

#include "BackendCommands.h"

namespace {

// The whole list of a project's tasks in one answer.
constexpr int kListFirst = 0;
constexpr int kListCount = 100000;
constexpr int kListFlag = 0;

// A request whose arguments start with the user's id and a task's or project's.
struct TaskArgsRequest : pb_hxr_req_helper
{
    TaskArgsRequest(int command, const QString& userId, const QString& id) : pb_hxr_req_helper(command)
    {
        addArgs_s(userId);
        addArgs_s(id);
    }
};

} // namespace

bool PrjTaskRemoteStorage::createTask(IDVNPrjTask* task)
{
    if (!task)
        return false;
    pb_hxr_req_helper request(CmdCreateTask);
    try {
        task->toPb(*request->mutable_f_task());
    } catch (const std::exception& error) {
        qCDebug(lcProjectStore, "create task failed , %s", error.what());
        return false;
    }
    return sendTask(request, task);
}

bool PrjTaskRemoteStorage::updateTask(IDVNPrjTask* task)
{
    if (!task)
        return false;
    pb_hxr_req_helper request(CmdUpdateTask);
    try {
        if (!task->toChangedPb(*request->mutable_f_task()))
            return true;
    } catch (const std::exception& error) {
        qCDebug(lcProjectStore, "create task failed , %s", error.what());
        return false;
    }
    return sendTask(request, task);
}

bool PrjTaskRemoteStorage::sendTask(pb_hxr_req_helper& request, IDVNPrjTask* task)
{
    NetResponse reply;
    if (!send(request, reply)) {
        qCDebug(lcProjectStore, "create task failed !");
        return false;
    }
    task->fromPb(reply->f_task_details().f_task());
    return true;
}

bool PrjTaskRemoteStorage::enumTasks(const QString& projectId, QList<IDVNPrjTask*>& tasks)
{
    TaskArgsRequest request(CmdListTasks, userId(), projectId);
    request.addArgs_s(kListFirst);
    request.addArgs_s(kListCount);
    request.addArgs_s(kListFlag);
    NetResponse reply;
    if (!send(request, reply)) {
        qCDebug(lcProjectStore, "enumTasks failed !");
        return false;
    }
    const auto& received = reply->f_task_list().f_tasks();
    tasks.reserve(tasks.size() + received.size());
    for (const pb_prj_t_task& task : received)
        tasks.append(createPrjTaskFromPb(task));
    return true;
}

int PrjTaskRemoteStorage::getTask(const QString& taskId, IDVNPrjTask*& task)
{
    TaskArgsRequest request(CmdGetTask, userId(), taskId);
    NetResponse reply;
    if (!send(request, reply)) {
        qCDebug(lcProjectStore, "getTask failed !");
        return reply.code();
    }
    task = createPrjTaskFromPb(reply->f_task_details().f_task());
    return 0;
}

void PrjTaskRemoteStorage::touchTask(const QString& taskId)
{
    TaskArgsRequest request(CmdGetTask, userId(), taskId);
    execute(request);
}

bool PrjTaskRemoteStorage::addTaskReport(const QString& taskId, const pb_req_t_task_report& report)
{
    pb_hxr_req_helper request(CmdAddReport);
    pb_req_t_task& task = *request->mutable_f_task();
    task.set_f_task_id(taskId.toStdString());
    *task.add_f_report_list() = report;
    return execute(request);
}

bool PrjTaskRemoteStorage::getTaskReports(const QString& taskId, int first, int count,
                                          std::vector<pb_prj_t_task_report>& reports)
{
    TaskArgsRequest request(CmdGetReports, userId(), taskId);
    request.addArgs_s(first);
    request.addArgs_s(count);
    NetResponse reply;
    if (!send(request, reply)) {
        qCDebug(lcProjectStore, "getTaskReports failed !");
        return false;
    }
    const auto& received = reply->f_task_details().f_report_list();
    reports.assign(received.begin(), received.end());
    return true;
}

bool PrjTaskRemoteStorage::getTaskViews(const QString& taskId, int first, int count,
                                        std::vector<pb_prj_t_task_view>& views)
{
    TaskArgsRequest request(CmdGetViews, userId(), taskId);
    request.addArgs_s(first);
    request.addArgs_s(count);
    NetResponse reply;
    if (!send(request, reply)) {
        qCDebug(lcProjectStore, "getTaskViews failed !");
        return false;
    }
    const auto& received = reply->f_task_details().f_view_list();
    views.assign(received.begin(), received.end());
    return true;
}

bool PrjTaskRemoteStorage::notifyTask(const QString& taskId, int operateType, const QString& messageId)
{
    TaskArgsRequest request(CmdNotifyTask, userId(), taskId);
    request.addArgs_s(operateType);
    request.addArgs_s(messageId);
    return execute(request);
}

bool PrjTaskRemoteStorage::removeTask(const QString& taskId)
{
    TaskArgsRequest request(CmdRemoveTask, userId(), taskId);
    return execute(request);
}

bool PrjTaskRemoteStorage::notifyTaskReceiver(const QString& taskId, int operateType, const QString& receiverId,
                                              const QString& messageId)
{
    TaskArgsRequest request(CmdNotifyReceiver, userId(), taskId);
    request.addArgs_s(operateType);
    request.addArgs_s(receiverId);
    request.addArgs_s(messageId);
    return execute(request);
}
