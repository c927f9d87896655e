/*
 * Maps a project task between the ORM row whose columns hold most of its fields, the backend
 * message it is read from (pb_prj_t_task) and the one sent back (pb_req_t_task). Sponsor, play
 * time and attachments are kept in members outside the row. snapshot() copies the row, members and
 * attachments so that toChangedPb() can later send only the fields that differ from that copy,
 * with the task's id, project and sponsor included in every request. Factory functions make
 * records with the text description type, and ServerTaskRows writes a backend task straight into
 * the task table, slot by slot in the order TaskRowColumn names.
 */
#include "details/PrjTask.h"

#include "details/LocalTables.h"
#include "details/PlanTask.h"
#include "details/TaskColumns.h"

#include "LocalZone.h"
#include "SqlStatements.h"

#include <QUuid>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Backend times are seconds since 1970 in 32-bit fields, read as unsigned.
QDateTime fromSeconds(qint32 seconds)
{
    // The cast through quint32 keeps a negative 32-bit value as a time after 2038: -1 becomes
    // 4294967295 seconds rather than one second before the epoch.
    return QDateTime::fromSecsSinceEpoch(qint64(quint32(seconds)));
}

// A task without that time sends 0, the epoch a backend task without it gives.
qint32 toSeconds(const QDateTime& time)
{
    // The inverse wrap: a time past 2^31 seconds is stored as its low 32 bits, which fromSeconds
    // reads back as the same time.
    return time.isValid() ? qint32(quint32(time.toSecsSinceEpoch())) : 0;
}

// Copies a received file entry field by field into the request message type, so a task read from
// the backend is sent back with the same attachments; play time and attachment id are copied too,
// though sameFile does not compare them.
pb_req_t_base_file requestFile(const pb_prj_t_base_file& file)
{
    pb_req_t_base_file entry;
    entry.set_f_cre_name(file.f_cre_name());
    entry.set_f_cre_uin(file.f_cre_uin());
    entry.set_f_job_type(file.f_job_type());
    entry.set_f_tag(file.f_tag());
    entry.set_f_fid(file.f_fid());
    entry.set_f_fpid(file.f_fpid());
    const pb_im_t_msg_attach& from = file.f_baseinfo();
    pb_req_t_attach& to = *entry.mutable_f_baseinfo();
    to.set_f_attach_name(from.f_attach_name());
    to.set_f_attach_type(from.f_attach_type());
    to.set_f_attach_url(from.f_attach_url());
    to.set_f_attach_size(from.f_attach_size());
    to.set_f_attach_playtime(from.f_attach_playtime());
    to.set_f_attach_uploadtime(from.f_attach_uploadtime());
    to.set_f_attach_id(from.f_attach_id());
    return entry;
}

// Two entries name the same stored file when what the file is made of agrees;
// who uploaded it and where it is filed do not count.
bool sameFile(const pb_req_t_base_file& a, const pb_req_t_base_file& b)
{
    const pb_req_t_attach& x = a.f_baseinfo();
    const pb_req_t_attach& y = b.f_baseinfo();
    return x.f_attach_name() == y.f_attach_name() && x.f_attach_type() == y.f_attach_type()
        && x.f_attach_url() == y.f_attach_url() && x.f_attach_size() == y.f_attach_size()
        && x.f_attach_uploadtime() == y.f_attach_uploadtime();
}

bool sameFiles(const std::vector<pb_req_t_base_file>& a, const std::vector<pb_req_t_base_file>& b)
{
    // The four-iterator std::equal also compares lengths, so lists of different sizes differ;
    // unlike members, order counts here.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameFile);
}

// Member lists are sets of user ids: order, names, phones and jobs do not count.
bool sameMembers(QList<ProjectMember> a, QList<ProjectMember> b)
{
    // The parameters are copies, so sorting does not reorder the task's own lists; equality then
    // rests on ProjectMember's ordering and == operators.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

} // namespace

PrjTask::~PrjTask()
{
    // The task owns its last snapshot and releases it with itself.
    if (m_snapshot)
        m_snapshot->release();
}

const char* PrjTask::relativeTable() const
{
    return localtables::projectTasks().name;
}

const QStringList& PrjTask::primaryKeys() const
{
    return localtables::projectTasks().keys;
}

const QStringList& PrjTask::queryFields() const
{
    return localtables::projectTasks().columns;
}

IDVNData* PrjTask::snapshot()
{
    // Each call drops the previous snapshot, so toChangedPb compares with the most recent one.
    if (m_snapshot) {
        m_snapshot->release();
        m_snapshot = nullptr;
    }
    auto* copy = new BaseImpl<PrjTask>();
    copy->setDescType(IDVNPrjTask::kTextDescription);
    // Column values, members and attachments are copied; sponsor and play time are not, and the
    // sponsor is sent in every request anyway.
    copy->rMetaData() = metaData();
    for (const ProjectMember& member : members())
        copy->addMember(member);
    copy->m_attachments = m_attachments;
    m_snapshot = copy;
    return m_snapshot;
}

bool PrjTask::toChangedPb(google::protobuf::Message& message)
{
    // Any other message type gives false, so the caller sends nothing.
    auto* request = dynamic_cast<pb_req_t_task*>(&message);
    if (!request)
        return false;
    std::unique_ptr<PrjTask, IBaseReleaser> empty;
    // Without a snapshot the comparison is with a blank record: a task with status 0 and type 1
    // sends neither, as both equal the getters' defaults, while any other status or type is sent.
    const PrjTask* before = m_snapshot;
    if (!before) {
        empty.reset(new BaseImpl<PrjTask>());
        before = empty.get();
    }

    bool changed = false;
    if (taskDesc() != before->taskDesc()) {
        request->set_f_task_desc(getValueStrict_T<QString>(taskcolumn::desc).toStdString());
        changed = true;
    }
    if (position() != before->position()) {
        request->set_f_position(getValueStrict_T<QString>(taskcolumn::position).toStdString());
        changed = true;
    }
    if (taskType() != before->taskType()) {
        request->set_f_task_type(taskType());
        changed = true;
    }
    if (taskStatus() != before->taskStatus()) {
        request->set_f_task_status(taskStatus());
        changed = true;
    }
    if (endTime() != before->endTime()) {
        request->set_f_task_end(toSeconds(endTime()));
        changed = true;
    }
    if (!sameMembers(members(), before->members())) {
        // Members and attachments go out as whole lists, not as differences.
        membersToPb(*request);
        changed = true;
    }
    if (!sameFiles(m_attachments, before->m_attachments)) {
        attachmentsToPb(*request);
        changed = true;
    }
    // Identity fields are written whether or not anything changed, and do not affect the returned
    // flag.
    identityToPb(*request);
    return changed;
}

const ProjectMember& PrjTask::sponsor() const
{
    return m_sponsor;
}

void PrjTask::setSponsor(const ProjectMember& sponsor)
{
    m_sponsor = sponsor;
}

int PrjTask::taskStatus() const
{
    // Unset columns read as status 0, description type 1 and task type 1; unset begin and end read
    // as an invalid QDateTime, which toSeconds sends as 0.
    return getValue_T<int>(taskcolumn::status, 0);
}

void PrjTask::setTaskStatus(int status)
{
    setValue(taskcolumn::status, status);
}

int PrjTask::descType() const
{
    return getValue_T<int>(taskcolumn::descType, 1);
}

void PrjTask::setDescType(int type)
{
    setValue(taskcolumn::descType, type);
}

int PrjTask::playTime() const
{
    // Play time is held only in this member and is not written to a column.
    return m_playTime;
}

void PrjTask::setPlayTime(int seconds)
{
    m_playTime = seconds;
}

int PrjTask::taskType() const
{
    return getValue_T<int>(taskcolumn::type, 1);
}

void PrjTask::setTaskType(int type)
{
    setValue(taskcolumn::type, type);
}

QDateTime PrjTask::beginTime() const
{
    return getValue_T<QDateTime>(taskcolumn::begin, QDateTime());
}

void PrjTask::setBeginTime(const QDateTime& time)
{
    setValue(taskcolumn::begin, time);
}

QDateTime PrjTask::endTime() const
{
    return getValue_T<QDateTime>(taskcolumn::end, QDateTime());
}

void PrjTask::setEndTime(const QDateTime& time)
{
    setValue(taskcolumn::end, time);
}

QString PrjTask::position() const
{
    return getValue_T<QString>(taskcolumn::position, QString());
}

void PrjTask::setPosition(const QString& position)
{
    setValue(taskcolumn::position, position);
}

QString PrjTask::projectId() const
{
    return getValue_T<QString>(taskcolumn::projectId, QString());
}

void PrjTask::setProjectId(const QString& projectId)
{
    setValue(taskcolumn::projectId, projectId);
}

const std::vector<pb_req_t_base_file>& PrjTask::attachments() const
{
    return m_attachments;
}

void PrjTask::setAttachments(const std::vector<pb_req_t_base_file>& attachments)
{
    m_attachments = attachments;
}

IDVNPlanTask* PrjTask::toPlanTask() const
{
    // Only the column values take part; sponsor, members and attachments are not passed on.
    return planTaskFromColumns(metaData());
}

void PrjTask::toPb(pb_req_t_task& request) const
{
    identityToPb(request);
    request.set_f_task_type(taskType());
    request.set_f_task_desc(getValueStrict_T<QString>(taskcolumn::desc).toStdString());
    request.set_f_task_desc_type(descType());
    // Position is sent only when its column exists, while the end time is always sent, as 0 when
    // unset.
    if (contains(taskcolumn::position))
        request.set_f_position(position().toStdString());
    request.set_f_task_end(toSeconds(endTime()));
    request.set_f_task_status(taskStatus());
    attachmentsToPb(request);
    membersToPb(request);
}

void PrjTask::fromPb(const pb_prj_t_task& task)
{
    // Optional fields overwrite columns only when the message has them, so a partial message keeps
    // earlier values; sponsor, members, status, times and attachments are replaced on every call.
    if (task.has_f_task_id())
        setValue(taskcolumn::taskId, QString::fromStdString(task.f_task_id()));
    if (task.has_f_prj_id())
        setValue(taskcolumn::projectId, QString::fromStdString(task.f_prj_id()));
    if (task.has_f_task_type())
        setValue(taskcolumn::type, int(task.f_task_type()));
    if (task.has_f_task_desc())
        setValue(taskcolumn::desc, QString::fromStdString(task.f_task_desc()));
    if (task.has_f_task_desc_type())
        setValue(taskcolumn::descType, int(task.f_task_desc_type()));
    m_playTime = task.f_playtime();
    m_sponsor.fromPb(task.f_sponsor());
    // The sponsor column holds just the uin, while m_sponsor keeps the whole member for
    // identityToPb.
    setValue(taskcolumn::sponsor, m_sponsor.uin);
    // Cleared first so that reading a reply into an existing task does not add its members a
    // second time.
    clearMembers();
    for (const pb_prj_t_user& user : task.f_members()) {
        ProjectMember member;
        member.fromPb(user);
        addMember(member);
    }
    setTaskStatus(task.f_task_status());
    if (task.has_f_position())
        setValue(taskcolumn::position, QString::fromStdString(task.f_position()));
    // The backend sends no creation time: the begin time stands for it.
    // Converted once: each conversion to local time costs a zone look-up,
    // which a first sync pays for every task it reads.
    const QDateTime begin = fromSeconds(task.f_task_begin());
    setBeginTime(begin);
    setEndTime(fromSeconds(task.f_task_end()));
    setValue(taskcolumn::createTime, begin);
    m_attachments.clear();
    m_attachments.reserve(size_t(task.f_attach_list_size()));
    for (const pb_prj_t_base_file& file : task.f_attach_list())
        m_attachments.push_back(requestFile(file));
}

void PrjTask::identityToPb(pb_req_t_task& request) const
{
    request.set_f_task_id(taskId().toStdString());
    // The project id is read strictly from its column, while the task id comes from the taskId()
    // accessor.
    request.set_f_prj_id(getValueStrict_T<QString>(taskcolumn::projectId).toStdString());
    m_sponsor.toPb(*request.mutable_f_sponsor());
}

void PrjTask::membersToPb(pb_req_t_task& request) const
{
    for (const ProjectMember& member : members())
        member.toPb(*request.add_f_members());
}

void PrjTask::attachmentsToPb(pb_req_t_task& request) const
{
    // Cleared first so a request holds one copy of the list even when attachmentsToPb runs on it
    // twice; membersToPb, by contrast, only appends.
    request.clear_f_attach_list();
    for (const pb_req_t_base_file& file : m_attachments)
        *request.add_f_attach_list() = file;
}

IDVNPrjTask* newPrjTaskRecord()
{
    IDVNPrjTask* task = new BaseImpl<PrjTask>();
    // Every record starts with the text description type, and snapshot copies get the same.
    task->setDescType(IDVNPrjTask::kTextDescription);
    return task;
}

IDVNPrjTask* newProjectTask(const QString& projectId)
{
    IDVNPrjTask* task = newPrjTaskRecord();
    ostrel::IORMObejct& row = *task->ormObject();
    // A fresh UUID becomes the task id, written without braces.
    row.setValue(taskcolumn::taskId, QUuid::createUuid().toString(QUuid::WithoutBraces));
    row.setValue(taskcolumn::projectId, projectId);
    return task;
}

IDVNPrjTask* newSponsoredTask(const QString& projectId, const QString& sponsor, const QString& desc)
{
    IDVNPrjTask* task = newPrjTaskRecord();
    ostrel::IORMObejct& row = *task->ormObject();
    row.setValue(taskcolumn::sponsor, sponsor);
    task->setTaskDesc(desc);
    // The creation time comes from the local clock here, unlike tasks read from the backend, whose
    // begin time stands for it.
    row.setValue(taskcolumn::createTime, QDateTime::currentDateTime());
    // This id keeps QUuid's default text form, with braces.
    row.setValue(taskcolumn::taskId, QUuid::createUuid().toString());
    row.setValue(taskcolumn::projectId, projectId);
    task->setTaskStatus(0);
    return task;
}

IDVNPrjTask* createPrjTaskFromPb(const pb_prj_t_task& task)
{
    IDVNPrjTask* object = newPrjTaskRecord();
    object->fromPb(task);
    return object;
}

namespace {

// A backend time as fromSeconds() and the row's date-time text give it.
ostrel::DateTime rowTime(const LocalClock& clock, qint32 seconds)
{
    // The quint32 cast gives the same unsigned reading as fromSeconds; each local field is then
    // narrowed to 16 bits for the row's date-time.
    const LocalClock::Fields local = clock.at(quint32(seconds));
    ostrel::DateTime time{};
    time.year = std::uint16_t(local.year);
    time.month = std::uint16_t(local.month);
    time.day = std::uint16_t(local.day);
    time.hour = std::uint16_t(local.hour);
    time.minute = std::uint16_t(local.minute);
    time.second = std::uint16_t(local.second);
    return time;
}

// The columns in the order ServerTaskRows sets them.
enum TaskRowColumn { kTaskId, kProjectId, kType, kDesc, kDescType, kSponsor, kStatus, kPosition, kBegin, kEnd, kCreateTime };

} // namespace

// The column list must stay in the order of TaskRowColumn, since write() fills slots by those enum
// positions.
ServerTaskRows::ServerTaskRows()
    : ServerRowWriter(localtables::projectTasks().name,
                      {taskcolumn::taskId, taskcolumn::projectId, taskcolumn::type, taskcolumn::desc,
                       taskcolumn::descType, taskcolumn::sponsor, taskcolumn::status, taskcolumn::position,
                       taskcolumn::begin, taskcolumn::end, taskcolumn::createTime})
{
}

void ServerTaskRows::write(const pb_prj_t_task& task, ostrel::DBConnection* connection)
{
    // Optional fields the message lacks are written as NULL rather than defaults; the description
    // type alone falls back to 1.
    setTextOrNull(kTaskId, task.has_f_task_id(), task.f_task_id());
    setTextOrNull(kProjectId, task.has_f_prj_id(), task.f_prj_id());
    setIntOrNull(kType, task.has_f_task_type(), int(task.f_task_type()));
    setTextOrNull(kDesc, task.has_f_task_desc(), task.f_task_desc());
    // A new task record's kind of description unless the backend sends one.
    slot(kDescType).Set(task.has_f_task_desc_type() ? int(task.f_task_desc_type()) : 1);
    ProjectMember sponsor;
    sponsor.fromPb(task.f_sponsor());
    // The sponsor is written as text from whatever f_sponsor holds, even when the message has
    // none.
    setText(kSponsor, sponsor.uin.toStdString());
    slot(kStatus).Set(int(task.f_task_status()));
    setTextOrNull(kPosition, task.has_f_position(), task.f_position());
    // The begin time stands for the creation time, as in fromPb().
    const ostrel::DateTime begin = rowTime(m_clock, task.f_task_begin());
    slot(kBegin).Set(begin);
    slot(kEnd).Set(rowTime(m_clock, task.f_task_end()));
    slot(kCreateTime).Set(begin);
    // All eleven slots are set before the statement runs once for this task on the connection the
    // caller passes.
    execute(connection);
}
