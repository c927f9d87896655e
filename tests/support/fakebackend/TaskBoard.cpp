/*
 * Holds tasks, their reports and views, and message groups in memory, and answers the task and
 * feed commands from them. All data lives in a private State behind one mutex; every public method
 * takes the lock and then works on State directly. Creating a task or adding a report appends a
 * feed record to the project's group and to the own groups of the users concerned, and the
 * serialized records the requester should see ride along in the reply's pushes. Seeding runs
 * addTask and addGroup first, then relateTasks, which replays every creation and report by time
 * into the users' own groups.
 */
#include "TaskBoard.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace fake {
namespace {

// Result codes the client tells apart.
constexpr int kFailed = 1;
constexpr int kNoSuchTask = 2;

// Feed message kinds of task records.
constexpr int kTaskMessage = 6;
constexpr int kReportMessage = 7;

// What a user may do with a new task in the own group: its sponsor reminds
// the receivers, a receiver acknowledges it.
constexpr int kRemindReceivers = 1;
constexpr int kAcknowledge = 2;

// The kind of a user's own group, and the number its id pairs with the user's.
constexpr int kRelatedGroupType = 4;
constexpr qint64 kRelatedGroupPartner = 10000;

std::string text(const QString& value)
{
    return value.toStdString();
}

// Copies only the fields the request sets; an unset field leaves the target's value in place, and
// the uin is narrowed to int.
void copyUser(const pb_req_t_user& from, pb_prj_t_user& to)
{
    if (from.has_f_uin())
        to.set_f_uid(int(from.f_uin()));
    if (from.has_f_name())
        to.set_f_name(from.f_name());
    if (from.has_f_phone())
        to.set_f_phone(from.f_phone());
    if (from.has_f_job_type())
        to.set_f_job_type(from.f_job_type());
}

// Maps the request's attachment onto the stored one field by field; unset fields keep the target's
// values.
void copyFile(const pb_req_t_base_file& from, pb_prj_t_base_file& to)
{
    const pb_req_t_attach& in = from.f_baseinfo();
    pb_im_t_msg_attach& out = *to.mutable_f_baseinfo();
    if (in.has_f_attach_name())
        out.set_f_attach_name(in.f_attach_name());
    if (in.has_f_attach_type())
        out.set_f_attach_type(in.f_attach_type());
    if (in.has_f_attach_url())
        out.set_f_attach_url(in.f_attach_url());
    if (in.has_f_attach_size())
        out.set_f_attach_size(in.f_attach_size());
    if (in.has_f_attach_playtime())
        out.set_f_attach_playtime(in.f_attach_playtime());
    if (in.has_f_attach_uploadtime())
        out.set_f_attach_uploadtime(in.f_attach_uploadtime());
    if (in.has_f_attach_id())
        out.set_f_attach_id(in.f_attach_id());
    if (from.has_f_cre_uin())
        to.set_f_cre_uin(from.f_cre_uin());
    if (from.has_f_cre_name())
        to.set_f_cre_name(from.f_cre_name());
    if (from.has_f_job_type())
        to.set_f_job_type(from.f_job_type());
}

// The fields a request carries replace the task's; a list replaces the whole list.
void applyFields(const pb_req_t_task& from, pb_prj_t_task& to)
{
    if (from.has_f_task_type())
        to.set_f_task_type(from.f_task_type());
    if (from.has_f_task_desc())
        to.set_f_task_desc(from.f_task_desc());
    if (from.has_f_task_desc_type())
        to.set_f_task_desc_type(from.f_task_desc_type());
    if (from.has_f_playtime())
        to.set_f_playtime(from.f_playtime());
    if (from.has_f_sponsor())
        copyUser(from.f_sponsor(), *to.mutable_f_sponsor());
    // A non-empty list replaces the stored one whole, so a request cannot clear members by sending
    // none.
    if (from.f_members_size() > 0) {
        to.clear_f_members();
        for (const pb_req_t_user& member : from.f_members())
            copyUser(member, *to.add_f_members());
    }
    if (from.has_f_position())
        to.set_f_position(from.f_position());
    if (from.has_f_task_status())
        to.set_f_task_status(from.f_task_status());
    if (from.f_attach_list_size() > 0) {
        to.clear_f_attach_list();
        for (const pb_req_t_base_file& file : from.f_attach_list())
            copyFile(file, *to.add_f_attach_list());
    }
    if (from.has_f_task_end())
        to.set_f_task_end(from.f_task_end());
}

// A missing or non-numeric argument gives the fallback; for example "abc" with fallback 1 gives 1.
int intArg(const QStringList& args, int index, int fallback)
{
    bool ok = false;
    const int value = args.value(index).toInt(&ok);
    return ok ? value : fallback;
}

// The part of a list from a 1-based position.
template <class T>
std::vector<T> slice(const std::vector<T>& all, int position, int count)
{
    // A position of 0 or below counts as 1. For example, five items with position 2 and count 3
    // give first 1 and end 4, which are items 2 to 4; position 9 gives an empty list.
    const size_t first = size_t(std::max(position, 1) - 1);
    if (first >= all.size() || count <= 0)
        return {};
    const size_t end = std::min(all.size(), first + size_t(count));
    return std::vector<T>(all.begin() + long(first), all.begin() + long(end));
}

// One task as stored, with the report and view lists that paging reads.
struct StoredTask
{
    pb_prj_t_task task;
    std::vector<pb_prj_t_task_report> reports;  // newest first
    std::vector<pb_prj_t_task_view> views;
};

// info.f_seq is the last sequence number handed out in this group.
struct Group
{
    pb_clt_t_group_item info;
    std::vector<pb_im_t_msg_item> messages;
};

} // namespace

class TaskBoard::State
{
public:
    explicit State(Clock clock) : now(std::move(clock)) {}

    // Needs a project id, otherwise kFailed. The id counter skips ids already present, so for
    // project "p1" with seeded "p1_t1" the new task becomes "p1_t2".
    Reply create(const Request& request)
    {
        const pb_req_t_task& wanted = request.message.f_task();
        const QString projectId = QString::fromStdString(wanted.f_prj_id());
        if (projectId.isEmpty())
            return Reply::code(kFailed);
        StoredTask stored;
        pb_prj_t_task& task = stored.task;
        applyFields(wanted, task);
        QString taskId;
        do
            taskId = QStringLiteral("%1_t%2").arg(projectId).arg(++createdTasks);
        while (byId.count(taskId));
        task.set_f_task_id(text(taskId));
        task.set_f_prj_id(text(projectId));
        // The begin time is always the board's clock, whatever the request carried.
        task.set_f_task_begin(seconds());
        if (!task.has_f_task_status())
            task.set_f_task_status(0);
        // Attachment ids are assigned here as "<task>_a1", "<task>_a2" and so on, replacing any
        // that were sent.
        for (int i = 0; i < task.f_attach_list_size(); ++i)
            task.mutable_f_attach_list(i)->mutable_f_baseinfo()->set_f_attach_id(
                text(QStringLiteral("%1_a%2").arg(taskId).arg(i + 1)));
        order.push_back(taskId);
        byId[taskId] = stored;

        // The reply is built first, and then the project-group record and the own-group records
        // add their pushes to it.
        Reply reply = answerWith(task);
        announce(projectId, createdRecord(task, seconds()), reply);
        relateCreation(task, seconds(), request.uin, &reply);
        return reply;
    }

    Reply update(const Request& request)
    {
        const pb_req_t_task& wanted = request.message.f_task();
        // Only the task changes; an update adds no feed record.
        StoredTask* stored = find(QString::fromStdString(wanted.f_task_id()));
        if (!stored)
            return Reply::code(kNoSuchTask);
        applyFields(wanted, stored->task);
        return answerWith(stored->task);
    }

    // Arguments are the project id at 1, a 0-based first index at 2 and a count at 3. With five
    // tasks of the project, first 1 and count 2 return the second and third tasks with f_count 5;
    // a missing count returns no tasks but still the total.
    Reply list(const Request& request)
    {
        const QStringList args = request.args();
        const QString projectId = args.value(1);
        const int first = std::max(intArg(args, 2, 0), 0);
        const int count = intArg(args, 3, 0);
        pb_clt_t_user reply;
        pb_prj_t_task_list& list = *reply.mutable_f_task_list();
        list.set_f_prj_id(text(projectId));
        list.set_f_update_type(1);
        int index = 0;
        for (const QString& id : order) {
            const pb_prj_t_task& task = byId.at(id).task;
            if (QString::fromStdString(task.f_prj_id()) != projectId)
                continue;
            if (index >= first && index - first < count)
                *list.add_f_tasks() = task;
            ++index;
        }
        list.set_f_count(index);
        return Reply::message(reply);
    }

    Reply get(const Request& request)
    {
        // Returns the task with report and view counts only; the lists come from reportsOf and
        // viewsOf.
        const StoredTask* stored = find(request.args().value(1));
        if (!stored)
            return Reply::code(kNoSuchTask);
        pb_clt_t_user reply;
        pb_prj_t_task_details& details = *reply.mutable_f_task_details();
        *details.mutable_f_task() = stored->task;
        details.set_f_report_count(int(stored->reports.size()));
        details.set_f_view_count(int(stored->views.size()));
        return Reply::message(reply);
    }

    Reply addReport(const Request& request)
    {
        const pb_req_t_task& wanted = request.message.f_task();
        StoredTask* stored = find(QString::fromStdString(wanted.f_task_id()));
        if (!stored)
            return Reply::code(kNoSuchTask);
        // Exactly one report per request is accepted.
        if (wanted.f_report_list_size() != 1)
            return Reply::code(kFailed);
        const pb_req_t_task_report& in = wanted.f_report_list(0);
        pb_prj_t_task_report report;
        report.set_f_report_id(text(newReportId(*stored)));
        if (in.has_f_sponsor())
            copyUser(in.f_sponsor(), *report.mutable_f_sponsor());
        if (in.has_f_reply_to())
            copyUser(in.f_reply_to(), *report.mutable_f_reply_to());
        if (in.has_f_title())
            report.set_f_title(in.f_title());
        // Content and content type are always set, taking protobuf defaults when the request
        // leaves them out.
        report.set_f_content(in.f_content());
        report.set_f_content_type(in.f_content_type());
        if (in.has_f_playtime())
            report.set_f_playtime(in.f_playtime());
        for (const pb_req_t_base_file& file : in.f_attach_list())
            copyFile(file, *report.add_f_attach_list());
        report.set_f_report_time(seconds());
        // Inserted at the front to keep the list newest first.
        stored->reports.insert(stored->reports.begin(), report);

        // A successful report returns an empty body; only the pushes carry data.
        Reply reply;
        announce(QString::fromStdString(stored->task.f_prj_id()), reportRecord(stored->task, report), reply);
        relateReport(stored->task, report, request.uin, &reply);
        return reply;
    }

    Reply reportsOf(const Request& request)
    {
        const QStringList args = request.args();
        const StoredTask* stored = find(args.value(1));
        if (!stored)
            return Reply::code(kNoSuchTask);
        pb_clt_t_user reply;
        pb_prj_t_task_details& details = *reply.mutable_f_task_details();
        // Pages are 1-based; without arguments the position is 1 and the count is 0, so only the
        // total comes back.
        for (const pb_prj_t_task_report& report : slice(stored->reports, intArg(args, 2, 1), intArg(args, 3, 0)))
            *details.add_f_report_list() = report;
        details.set_f_report_count(int(stored->reports.size()));
        return Reply::message(reply);
    }

    Reply viewsOf(const Request& request)
    {
        const QStringList args = request.args();
        const StoredTask* stored = find(args.value(1));
        if (!stored)
            return Reply::code(kNoSuchTask);
        pb_clt_t_user reply;
        pb_prj_t_task_details& details = *reply.mutable_f_task_details();
        for (const pb_prj_t_task_view& view : slice(stored->views, intArg(args, 2, 1), intArg(args, 3, 0)))
            *details.add_f_view_list() = view;
        details.set_f_view_count(int(stored->views.size()));
        return Reply::message(reply);
    }

    // Removes the task from both maps; records already in groups stay.
    Reply remove(const Request& request)
    {
        const QString taskId = request.args().value(1);
        if (!find(taskId))
            return Reply::code(kNoSuchTask);
        byId.erase(taskId);
        order.erase(std::find(order.begin(), order.end(), taskId));
        return Reply();
    }

    // Every argument is taken as a project id; projects without a group are skipped silently.
    Reply groupsOf(const Request& request)
    {
        pb_clt_t_user reply;
        pb_clt_t_group& groups = *reply.mutable_f_prj_record_group();
        for (const QString& projectId : request.args()) {
            const auto known = groupOfProject.find(projectId);
            if (known != groupOfProject.end())
                *groups.add_f_im_group() = groupsById.at(known->second).info;
        }
        return Reply::message(reply);
    }

    Reply messagesOf(const Request& request)
    {
        const auto& numbers = request.message.f_i_args();
        const auto group = groupsById.find(request.args().value(0));
        if (numbers.size() < 2 || group == groupsById.end())
            return Reply::code(kFailed);
        // Both ends count: the client drops numbers it has seen.
        const qint64 first = numbers.Get(0);
        // For example, first 5 and count 3 return the messages with sequence numbers 5 to 8, four
        // in all.
        const qint64 last = first + numbers.Get(1);
        pb_clt_t_user reply;
        pb_im_t_msg& page = *reply.mutable_f_im_msg();
        page.set_f_group_id(group->second.info.f_group_id());
        for (const pb_im_t_msg_item& message : group->second.messages) {
            if (message.f_msg_seq_id() >= first && message.f_msg_seq_id() <= last)
                *page.add_f_msg() = message;
        }
        return Reply::message(reply);
    }

    // The requesting user's own group (made on first use).
    Reply relatedGroupOf(const Request& request)
    {
        // An empty user id fails; otherwise the group is created here if it does not exist yet.
        const QString userId = request.args().value(0);
        if (userId.isEmpty())
            return Reply::code(kFailed);
        pb_clt_t_user reply;
        *reply.mutable_f_im_group_details()->mutable_f_group_info() = relatedGroup(userId).info;
        return Reply::message(reply);
    }

    // "<task>_r<run>-<n>": a random name of this board (a backend started
    // again is a new board, in a new process) and a number no other board of
    // the process gives, so that no report of an earlier run (the program
    // keeps them) has it; the check against the task's own reports keeps
    // clear of the seeded ones.
    QString newReportId(const StoredTask& stored) const
    {
        // Static, so one counter is shared by every board in the process. For example, task
        // "p1_t2" with run "k3x" and counter 7 gives "p1_t2_rk3x-8".
        static std::atomic<int> added{0};
        const QString taskId = QString::fromStdString(stored.task.f_task_id());
        QString id;
        do
            id = QStringLiteral("%1_r%2-%3").arg(taskId, run).arg(++added);
        while (std::any_of(stored.reports.begin(), stored.reports.end(),
                           [&id](const pb_prj_t_task_report& report) { return report.f_report_id() == text(id); }));
        return id;
    }

    StoredTask* find(const QString& taskId)
    {
        const auto found = byId.find(taskId);
        return found == byId.end() ? nullptr : &found->second;
    }

    // Epoch seconds from the injected clock, truncated to int to match the protobuf time fields.
    int seconds() const { return int(now().toSecsSinceEpoch()); }

    Reply answerWith(const pb_prj_t_task& task)
    {
        pb_clt_t_user reply;
        *reply.mutable_f_task_details()->mutable_f_task() = task;
        return Reply::message(reply);
    }

    // A feed message about the task, from its sponsor.
    pb_im_t_msg_item taskRecord(const pb_prj_t_task& task, int kind) const
    {
        pb_im_t_msg_item record;
        record.set_f_msg_type(unsigned(kind));
        record.set_f_sender_id(task.f_sponsor().f_uid());
        record.set_f_sender_name(task.f_sponsor().f_name());
        record.set_f_send_time(seconds());
        pb_im_t_msg_task& about = *record.mutable_f_msg_task();
        about.set_f_task_id(task.f_task_id());
        about.set_f_prj_id(task.f_prj_id());
        about.set_f_task_type(task.f_task_type());
        about.set_f_task_desc(task.f_task_desc());
        about.set_f_task_desc_type(task.f_task_desc_type());
        if (task.f_task_desc_type() == 3)
            about.set_f_task_desc_playtime(task.f_playtime());
        about.set_f_position(task.f_position());
        QStringList names;
        for (const pb_prj_t_user& member : task.f_members()) {
            about.add_f_receiver_uin(member.f_uid());
            names << QString::fromStdString(member.f_name());
        }
        // Member names are joined into one assignment description, in member order.
        about.set_f_assign_desc(text(names.join(QStringLiteral("、"))));
        about.set_f_task_end(task.f_task_end());
        about.set_f_task_status(task.f_task_status());
        about.set_f_attach_count(task.f_attach_list_size());
        return record;
    }

    // The time is passed in so that a replay stamps the event's own time rather than now.
    pb_im_t_msg_item createdRecord(const pb_prj_t_task& task, int time) const
    {
        pb_im_t_msg_item record = taskRecord(task, kTaskMessage);
        record.set_f_msg_body(task.f_sponsor().f_name() + "发布了任务");
        record.set_f_send_time(time);
        return record;
    }

    pb_im_t_msg_item reportRecord(const pb_prj_t_task& task, const pb_prj_t_task_report& report) const
    {
        // The sender and time are taken from the report, replacing the sponsor and current time
        // that taskRecord set.
        pb_im_t_msg_item record = taskRecord(task, kReportMessage);
        *record.mutable_f_msg_task()->mutable_f_last_report() = report;
        record.set_f_sender_id(report.f_sponsor().f_uid());
        record.set_f_sender_name(report.f_sponsor().f_name());
        record.set_f_msg_body(report.f_sponsor().f_name() + "汇报了任务");
        record.set_f_send_time(report.f_report_time());
        return record;
    }

    // Adds the record to the group under the next sequence number; the
    // message id is the prefix and that number.
    static pb_im_t_msg_item& append(Group& group, pb_im_t_msg_item record, const QString& idPrefix)
    {
        // For example, a group at sequence 4 stores the record as 5 with id "m-5". The returned
        // reference stays valid only until the next append to the same group.
        const int sequence = group.info.f_seq() + 1;
        group.info.set_f_seq(sequence);
        record.set_f_msg_seq_id(sequence);
        record.set_f_msg_id(text(idPrefix + QString::number(sequence)));
        record.set_f_group_id(group.info.f_group_id());
        group.messages.push_back(record);
        return group.messages.back();
    }

    // Wraps the single record in a message of its group and appends its serialized bytes to the
    // reply's pushes.
    static void push(const pb_im_t_msg_item& record, Reply& reply)
    {
        pb_clt_t_user push;
        push.mutable_f_im_msg()->set_f_group_id(record.f_group_id());
        *push.mutable_f_im_msg()->add_f_msg() = record;
        reply.pushes << QByteArray::fromStdString(push.SerializeAsString());
    }

    // Adds the record to the project's group and pushes it with the reply; a
    // project without a group gets no record.
    void announce(const QString& projectId, const pb_im_t_msg_item& record, Reply& reply)
    {
        const auto known = groupOfProject.find(projectId);
        if (known == groupOfProject.end())
            return;
        push(append(groupsById.at(known->second), record, QStringLiteral("m-")), reply);
    }

    Group& relatedGroup(const QString& userId)
    {
        // operator[] creates an empty entry, and a missing group id marks it as new; a group
        // already seeded through addGroup keeps its info and sequence.
        const QString groupId = TaskBoard::relatedGroupId(userId);
        Group& group = groupsById[groupId];
        if (!group.info.has_f_group_id()) {
            group.info.set_f_group_id(text(groupId));
            group.info.set_f_group_type(kRelatedGroupType);
            group.info.set_f_seq(0);
            group.info.set_f_init_seqid(0);
        }
        return group;
    }

    // Adds the record to the user's own group; pushed with the reply when
    // that user asked.
    void relate(int userId, const pb_im_t_msg_item& record, std::uint32_t requester, Reply* reply)
    {
        // A uid of 0 or below, such as an unset sponsor, gets no record.
        if (userId <= 0)
            return;
        const QString user = QString::number(userId);
        const pb_im_t_msg_item& stored = append(relatedGroup(user), record, QStringLiteral("a%1-").arg(user));
        // During replay the reply is null and the requester is 0, so nothing is pushed.
        if (reply && std::uint32_t(userId) == requester)
            push(stored, *reply);
    }

    void relateCreation(const pb_prj_t_task& task, int time, std::uint32_t requester, Reply* reply)
    {
        pb_im_t_msg_item record = createdRecord(task, time);
        const int sponsor = task.f_sponsor().f_uid();
        // The sponsor's copy asks it to remind the receivers; members other than the sponsor get a
        // copy asking them to acknowledge.
        record.mutable_f_msg_task()->set_f_operate_type(kRemindReceivers);
        relate(sponsor, record, requester, reply);
        record.mutable_f_msg_task()->set_f_operate_type(kAcknowledge);
        for (const pb_prj_t_user& member : task.f_members()) {
            if (member.f_uid() != sponsor)
                relate(member.f_uid(), record, requester, reply);
        }
    }

    void relateReport(const pb_prj_t_task& task, const pb_prj_t_task_report& report, std::uint32_t requester,
                      Reply* reply)
    {
        const pb_im_t_msg_item record = reportRecord(task, report);
        // Sponsor and members are deduplicated, and the reporter is left out. For example, sponsor
        // 1, members 2, 3 and 2 and reporter 3 give records for users 1 and 2 only.
        std::vector<int> concerned{task.f_sponsor().f_uid()};
        for (const pb_prj_t_user& member : task.f_members())
            concerned.push_back(member.f_uid());
        std::sort(concerned.begin(), concerned.end());
        concerned.erase(std::unique(concerned.begin(), concerned.end()), concerned.end());
        for (int user : concerned) {
            if (user != report.f_sponsor().f_uid())
                relate(user, record, requester, reply);
        }
    }

    Clock now;
    // This board's own name among the boards of every run.
    const QString run = QString::number(QRandomGenerator::system()->generate64(), 36);
    mutable std::mutex mutex;
    // byId holds the data and order gives the sequence for listing; the two always hold the same
    // ids.
    std::map<QString, StoredTask> byId;
    std::vector<QString> order;  // the tasks in the order they came
    std::map<QString, Group> groupsById;
    // The project id maps to the id of its group in groupsById.
    std::map<QString, QString> groupOfProject;
    // Only ever increases, so a removed task's id is not handed out again by this board.
    int createdTasks = 0;
};

TaskBoard::TaskBoard(Clock now) : m_state(std::make_unique<State>(std::move(now)))
{
}

TaskBoard::~TaskBoard() = default;

// The lock is held for the whole handler. Other commands give nullopt so the caller can fall
// through to other sources.
std::optional<Reply> TaskBoard::answer(const Request& request)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    switch (request.command) {
    case CmdCreateTask:
        return m_state->create(request);
    case CmdUpdateTask:
        return m_state->update(request);
    case CmdListTasks:
        return m_state->list(request);
    case CmdGetTask:
        return m_state->get(request);
    case CmdAddReport:
        return m_state->addReport(request);
    case CmdGetReports:
        return m_state->reportsOf(request);
    case CmdGetViews:
        return m_state->viewsOf(request);
    case CmdRemoveTask:
        return m_state->remove(request);
    case CmdProjectGroups:
        return m_state->groupsOf(request);
    case CmdGroupMessages:
        return m_state->messagesOf(request);
    case CmdRelatedGroup:
        return m_state->relatedGroupOf(request);
    default:
        return std::nullopt;
    }
}

void TaskBoard::install(FakeBackend& backend)
{
    // Standalone use: commands the board does not know get an empty Reply.
    backend.setHandler([this](const Request& request) { return answer(request).value_or(Reply()); });
}

void TaskBoard::addTask(const pb_prj_t_task_details& details)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const QString taskId = QString::fromStdString(details.f_task().f_task_id());
    StoredTask stored;
    stored.task = details.f_task();
    stored.reports.assign(details.f_report_list().begin(), details.f_report_list().end());
    // A stable sort, newest report first, so reports with equal times keep their seeded order.
    std::stable_sort(stored.reports.begin(), stored.reports.end(),
                     [](const pb_prj_t_task_report& a, const pb_prj_t_task_report& b) {
                         return a.f_report_time() > b.f_report_time();
                     });
    stored.views.assign(details.f_view_list().begin(), details.f_view_list().end());
    // Adding an existing id replaces its data but keeps its place in the order.
    if (!m_state->byId.count(taskId))
        m_state->order.push_back(taskId);
    m_state->byId[taskId] = stored;
}

// Replaces the group's info and messages, and points the project at this group, replacing any
// earlier mapping.
void TaskBoard::addGroup(const QString& projectId, const pb_clt_t_group_item& group,
                         const std::vector<pb_im_t_msg_item>& messages)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const QString groupId = QString::fromStdString(group.f_group_id());
    Group& stored = m_state->groupsById[groupId];
    stored.info = group;
    stored.messages = messages;
    for (const pb_im_t_msg_item& message : messages)
        stored.info.set_f_seq(std::max(stored.info.f_seq(), message.f_msg_seq_id()));
    m_state->groupOfProject[projectId] = groupId;
}

void TaskBoard::relateTasks()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    State& state = *m_state;
    // A task's creation (no later than now: a task of next week was made
    // before it starts) or one of its reports, by time.
    struct Event
    {
        int time;
        const StoredTask* task;
        const pb_prj_t_task_report* report;
    };
    std::vector<Event> events;
    // A begin time in the future is clamped to now, so such a task's creation is replayed as
    // happening now.
    const int now = state.seconds();
    for (const QString& id : state.order) {
        const StoredTask& stored = state.byId.at(id);
        events.push_back({std::min(stored.task.f_task_begin(), now), &stored, nullptr});
        for (const pb_prj_t_task_report& report : stored.reports)
            events.push_back({report.f_report_time(), &stored, &report});
    }
    // A stable sort: a creation at the same time as its own reports stays ahead of them, because
    // it was pushed first.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
    for (const Event& event : events) {
        if (event.report)
            state.relateReport(event.task->task, *event.report, 0, nullptr);
        else
            state.relateCreation(event.task->task, event.time, 0, nullptr);
    }
}

// For example, "42" gives "42_10000" and "20001" gives "10000_20001"; a non-numeric id converts to
// 0 and gives "0_10000".
QString TaskBoard::relatedGroupId(const QString& userId)
{
    const qint64 user = userId.toLongLong();
    return user > kRelatedGroupPartner ? QStringLiteral("%1_%2").arg(kRelatedGroupPartner).arg(user)
                                       : QStringLiteral("%1_%2").arg(user).arg(kRelatedGroupPartner);
}

// Returns a copy, or nullopt for an unknown id.
std::optional<pb_prj_t_task> TaskBoard::task(const QString& taskId) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const StoredTask* stored = m_state->find(taskId);
    if (!stored)
        return std::nullopt;
    return stored->task;
}

// Copies the project's tasks in the order they were added.
std::vector<pb_prj_t_task> TaskBoard::tasks(const QString& projectId) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    std::vector<pb_prj_t_task> found;
    for (const QString& id : m_state->order) {
        const pb_prj_t_task& task = m_state->byId.at(id).task;
        if (QString::fromStdString(task.f_prj_id()) == projectId)
            found.push_back(task);
    }
    return found;
}

std::vector<pb_prj_t_task_report> TaskBoard::reports(const QString& taskId) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const StoredTask* stored = m_state->find(taskId);
    // An unknown task gives an empty list, the same as a task without reports.
    return stored ? stored->reports : std::vector<pb_prj_t_task_report>();
}

// Returns a copy of the group's messages in the order they were appended, or an empty list for an
// unknown group.
std::vector<pb_im_t_msg_item> TaskBoard::messages(const QString& groupId) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto group = m_state->groupsById.find(groupId);
    return group == m_state->groupsById.end() ? std::vector<pb_im_t_msg_item>() : group->second.messages;
}

} // namespace fake
