#include "details/PrjTaskRemoteStorage.h"

#include "details/ProjectStoreLog.h"

#include "BackendCommands.h"

#include <QSet>

namespace {

// The whole list of a project's tasks in one answer.
constexpr int kListFirst = 0;
constexpr int kListCount = 100000;
constexpr int kListFlag = 0;

// How many of a project's tasks a look for a task sent reads first: the first
// page, as the synchronisation lists them.
constexpr int kTasksLooked = 100;

// A request whose arguments start with the user's id and a task's or project's.
struct TaskArgsRequest : pb_hxr_req_helper
{
    TaskArgsRequest(int command, const QString& userId, const QString& id) : pb_hxr_req_helper(command)
    {
        addArgs_s(userId);
        addArgs_s(id);
    }
};

// The same files, by their keys, in the same order.
bool sameFileKeys(const google::protobuf::RepeatedPtrField<pb_req_t_base_file>& sent,
                  const google::protobuf::RepeatedPtrField<pb_prj_t_base_file>& held)
{
    if (sent.size() != held.size())
        return false;
    for (int i = 0; i < sent.size(); ++i) {
        if (sent.Get(i).f_baseinfo().f_attach_url() != held.Get(i).f_baseinfo().f_attach_url())
            return false;
    }
    return true;
}

// The task a creation sent, as the backend lists it: the same sponsor, kind,
// description, place, deadline, receivers and files.
bool sameTaskAs(const pb_req_t_task& sent, const pb_prj_t_task& held)
{
    if (quint32(held.f_sponsor().f_uid()) != sent.f_sponsor().f_uin() || held.f_task_type() != sent.f_task_type()
        || held.f_task_desc() != sent.f_task_desc() || held.f_task_desc_type() != sent.f_task_desc_type()
        || held.f_position() != sent.f_position() || held.f_task_end() != sent.f_task_end()
        || !sameFileKeys(sent.f_attach_list(), held.f_attach_list()))
        return false;
    QSet<quint32> receivers;
    for (const pb_req_t_user& member : sent.f_members())
        receivers.insert(member.f_uin());
    QSet<quint32> heldReceivers;
    for (const pb_prj_t_user& member : held.f_members())
        heldReceivers.insert(quint32(member.f_uid()));
    return receivers == heldReceivers;
}

// A report as the held reports and the looks know it: its id within its task.
std::string reportKey(const QString& taskId, const pb_prj_t_task_report& report)
{
    return idWithin(taskId.toStdString(), report.f_report_id());
}

// The report sent, as the backend lists it: the same reporter, text and files.
bool sameReportAs(const pb_req_t_task_report& sent, const pb_prj_t_task_report& held)
{
    return quint32(held.f_sponsor().f_uid()) == sent.f_sponsor().f_uin() && held.f_content() == sent.f_content()
           && sameFileKeys(sent.f_attach_list(), held.f_attach_list());
}

// Notes in seen what a page of the task's reports, newest first, shows for
// the report sent. True when the page shows one that was there when it was
// sent: the pages below it need not be read.
bool seeReports(const QString& taskId, const pb_req_t_task_report& sent,
                const std::vector<pb_prj_t_task_report>& reports, Sightings& seen)
{
    for (const pb_prj_t_task_report& held : reports)
        seen.read(backendSeconds(held.f_report_time()));
    bool reachesBack = false;
    for (const pb_prj_t_task_report& held : reports) {
        const std::string key = reportKey(taskId, held);
        const qint64 time = backendSeconds(held.f_report_time());
        reachesBack = reachesBack || seen.wasThere(key, time);
        if (sameReportAs(sent, held))
            seen.add(key, time);
    }
    return reachesBack;
}

// The report of a request that adds one to the task, or null.
const pb_req_t_task_report* reportSentTo(const QString& taskId, const pb_req_t_req& request)
{
    const pb_req_t_task& task = request.f_task();
    if (request.f_cmd() != CmdAddReport || task.f_task_id() != taskId.toStdString() || task.f_report_list_size() != 1)
        return nullptr;
    return &task.f_report_list(0);
}

// The task of a request that creates one in the project, or null.
const pb_req_t_task* taskSentTo(const QString& projectId, const pb_req_t_req& request)
{
    if (request.f_cmd() != CmdCreateTask || request.f_task().f_prj_id() != projectId.toStdString())
        return nullptr;
    return &request.f_task();
}

// Notes in seen the tasks a list of the project shows like the one sent;
// found takes the one seen keeps.
void seeTasks(const pb_req_t_task& sent, const google::protobuf::RepeatedPtrField<pb_prj_t_task>& listed,
              Sightings& seen, pb_prj_t_task* found)
{
    for (const pb_prj_t_task& held : listed)
        seen.read(backendSeconds(held.f_task_begin()));
    for (const pb_prj_t_task& held : listed) {
        if (sameTaskAs(sent, held) && seen.add(held.f_task_id(), backendSeconds(held.f_task_begin())) && found)
            *found = held;
    }
}

} // namespace

Creation PrjTaskRemoteStorage::createTask(IDVNPrjTask* task)
{
    if (!task)
        return Creation::Refused;
    pb_hxr_req_helper request(CmdCreateTask);
    try {
        task->toPb(*request->mutable_f_task());
    } catch (const std::exception& error) {
        qCDebug(lcProjectStore, "create task failed , %s", error.what());
        return Creation::Refused;
    }
    NetResponse reply;
    pb_prj_t_task found;
    const CreationLook look = [&](Sightings& seen) { return findTask(request->f_task(), seen, found); };
    const HeldFor sponsor = heldFor();
    const Creation made = sendCreation(request, reply, {m_heldTasks, request->f_task().f_prj_id(), look});
    if (made != Creation::Made) {
        qCDebug(lcProjectStore, made == Creation::Unknown ? "create task: no answer, not known whether made"
                                                           : "create task failed !");
        return made;
    }
    // Not answered, it was found by the look.
    const pb_prj_t_task& madeTask = reply.code() == 0 ? reply->f_task_details().f_task() : found;
    holdTask(sponsor, madeTask);
    task->fromPb(madeTask);
    return Creation::Made;
}

void PrjTaskRemoteStorage::holdTasks(const HeldFor& user,
                                     const google::protobuf::RepeatedPtrField<pb_prj_t_task>& tasks)
{
    for (const pb_prj_t_task& task : tasks)
        holdTask(user, task);
}

void PrjTaskRemoteStorage::holdTask(const HeldFor& user, const pb_prj_t_task& task)
{
    m_heldTasks.note(user, task.f_prj_id(), task.f_task_id(), backendSeconds(task.f_task_begin()));
}

Sighting PrjTaskRemoteStorage::findTask(const pb_req_t_task& sent, Sightings& seen, pb_prj_t_task& found)
{
    // The order of the list is the backend's: a first page that does not hold
    // the task, and is not the whole list, does not tell.
    for (const int count : {kTasksLooked, kListCount}) {
        NetResponse reply;
        if (!listTasks(QString::fromStdString(sent.f_prj_id()), count, reply))
            return Sighting::Unanswered;
        const auto& listed = reply->f_task_list().f_tasks();
        seeTasks(sent, listed, seen, &found);
        if (seen.outcome() == Sighting::Found || listed.size() < count)
            break;
    }
    return seen.outcome();
}

bool PrjTaskRemoteStorage::listTasks(const QString& projectId, int count, NetResponse& reply)
{
    TaskArgsRequest request(CmdListTasks, userId(), projectId);
    request.addArgs_s(kListFirst);
    request.addArgs_s(count);
    request.addArgs_s(kListFlag);
    const HeldFor reader = heldFor();
    if (!send(request, reply))
        return false;
    const auto& listed = reply->f_task_list().f_tasks();
    holdTasks(reader, listed);
    // A page of the list is not all of it: the backend orders it.
    if (listed.size() < count)
        m_heldTasks.noteRead(reader, projectId.toStdString());
    return true;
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
    NetResponse reply;
    if (!listTasks(projectId, kListCount, reply)) {
        qCDebug(lcProjectStore, "enumTasks failed !");
        return false;
    }
    const auto& received = reply->f_task_list().f_tasks();
    // The task page shows them.
    settleShown([&](const pb_req_t_req& request, Sightings& seen) {
        const pb_req_t_task* sent = taskSentTo(projectId, request);
        if (!sent)
            return Sighting::Unanswered;
        seeTasks(*sent, received, seen, nullptr);
        return seen.outcome();
    });
    tasks.reserve(tasks.size() + received.size());
    for (const pb_prj_t_task& task : received)
        tasks.append(createPrjTaskFromPb(task));
    return true;
}

int PrjTaskRemoteStorage::getTask(const QString& taskId, IDVNPrjTask*& task)
{
    TaskArgsRequest request(CmdGetTask, userId(), taskId);
    NetResponse reply;
    const HeldFor reader = heldFor();
    if (!send(request, reply)) {
        qCDebug(lcProjectStore, "getTask failed !");
        return reply.code();
    }
    holdTask(reader, reply->f_task_details().f_task());
    task = createPrjTaskFromPb(reply->f_task_details().f_task());
    return 0;
}

void PrjTaskRemoteStorage::touchTask(const QString& taskId)
{
    TaskArgsRequest request(CmdGetTask, userId(), taskId);
    execute(request);
}

Creation PrjTaskRemoteStorage::addTaskReport(const QString& taskId, const pb_req_t_task_report& report)
{
    pb_hxr_req_helper request(CmdAddReport);
    pb_req_t_task& task = *request->mutable_f_task();
    task.set_f_task_id(taskId.toStdString());
    *task.add_f_report_list() = report;
    NetResponse reply;
    // The answer names no report: one that was answered is held once the
    // task's reports are read again, as the work flow does; one a look found
    // is held by the look's read.
    const CreationLook look = [&](Sightings& seen) { return findReport(taskId, report, seen); };
    return sendCreation(request, reply, {m_heldReports, task.f_task_id(), look});
}

Sighting PrjTaskRemoteStorage::findReport(const QString& taskId, const pb_req_t_task_report& sent, Sightings& seen)
{
    for (int page = 0; page < kReportPagesLooked; ++page) {
        std::vector<pb_prj_t_task_report> reports;
        if (!readReports(taskId, 1 + page * kReportPage, kReportPage, reports))
            return Sighting::Unanswered;
        const bool reachesBack = seeReports(taskId, sent, reports, seen) || int(reports.size()) < kReportPage;
        if (seen.outcome() == Sighting::Found || reachesBack)
            return seen.outcome();
        // Every report of the page was made since it was sent: the report
        // sent may be further down.
    }
    return Sighting::Unanswered;
}

void PrjTaskRemoteStorage::holdReport(const HeldFor& user, const QString& taskId, const pb_prj_t_task_report& report)
{
    m_heldReports.note(user, taskId.toStdString(), reportKey(taskId, report), backendSeconds(report.f_report_time()));
}

bool PrjTaskRemoteStorage::getTaskReports(const QString& taskId, int first, int count,
                                          std::vector<pb_prj_t_task_report>& reports)
{
    std::vector<pb_prj_t_task_report> received;
    if (!readReports(taskId, first, count, received))
        return false;
    // The work flow shows them. Its newest page shows what was reported
    // since the client last read it; a page further down shows only what
    // was there before, where an equal report of long ago, which the client
    // may never have read, is no sign of one sent since.
    if (first == 1) {
        settleShown([&](const pb_req_t_req& request, Sightings& seen) {
            const pb_req_t_task_report* sent = reportSentTo(taskId, request);
            if (!sent)
                return Sighting::Unanswered;
            seeReports(taskId, *sent, received, seen);
            return seen.outcome();
        });
    }
    reports = std::move(received);
    return true;
}

bool PrjTaskRemoteStorage::readReports(const QString& taskId, int first, int count,
                                       std::vector<pb_prj_t_task_report>& reports)
{
    TaskArgsRequest request(CmdGetReports, userId(), taskId);
    request.addArgs_s(first);
    request.addArgs_s(count);
    NetResponse reply;
    const HeldFor reader = heldFor();
    if (!send(request, reply)) {
        qCDebug(lcProjectStore, "getTaskReports failed !");
        return false;
    }
    const auto& received = reply->f_task_details().f_report_list();
    for (const pb_prj_t_task_report& report : received)
        holdReport(reader, taskId, report);
    m_heldReports.noteRead(reader, taskId.toStdString());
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
