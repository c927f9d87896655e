// Task and plan records: the ids their factories give, the conversions from
// backend tasks and into task requests, the change request against a
// snapshot, and plans with their tasks. Time zone Asia/Shanghai.
#include "IDVNTask.h"
#include "IPlanInfo.h"
#include "IProjectInfo.h"
#include "TaskFixtures.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>
#include <memory>

namespace {

using namespace taskfixtures;
using taskfixtures::memberIds;

template <class T>
using Owned = std::unique_ptr<T, IBaseReleaser>;

// Matches the unbraced lowercase form, 8-4-4-4-12 hex groups with hyphens, 36 characters in all;
// the ids from a plain newTask() take this form.
const QRegularExpression kUuid(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$"));
// Matches the same form wrapped in braces, 38 characters; sponsored tasks, plans and plan tasks
// take this form.
const QRegularExpression kBracedUuid(QStringLiteral("^\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}$"));

// Builds a project with createNewProject and overwrites its project_id column, so tasks and plans
// made from it inherit that id. The default "P-1" is the project id the backend task carries, so
// records from both sources line up.
Owned<IProjectInfo> project(const char* id = "P-1")
{
    Owned<IProjectInfo> project(createNewProject(QStringLiteral("10001")));
    project->ormObject()->setValue(QStringLiteral("project_id"), QString::fromLatin1(id));
    return project;
}

// The expected lists below are written in alphabetical order, so they rely on keys() returning the
// column names sorted.
QStringList columnsOf(const IDVNData& record)
{
    return record.ormObject()->metaData().keys();
}

// Converts a fresh copy of the fixture's serverTask() on every call, so each test and each change
// case starts from the same untouched state, the one BackendTaskFillsEveryValue spells out.
Owned<IDVNPrjTask> receivedTask()
{
    return Owned<IDVNPrjTask>(createPrjTaskFromPb(serverTask()));
}

// Overloads the fixture's memberIds for a request. Each numeric f_uin is turned into decimal text
// so the result compares directly with the QString uins of the records.
QStringList memberIds(const pb_req_t_task& request)
{
    QStringList ids;
    for (const pb_req_t_user& user : request.f_members())
        ids << QString::number(user.f_uin());
    return ids;
}

// One attachment entry: "name|type|url|size|upload|creator|creator name|fid".
QStringList files(const google::protobuf::RepeatedPtrField<pb_req_t_base_file>& list)
{
    QStringList entries;
    for (const pb_req_t_base_file& file : list) {
        const pb_req_t_attach& info = file.f_baseinfo();
        // The last arg call takes two strings and fills %7 and %8 together. The attachment id, job
        // type, tag and parent folder are left out of the entry and are checked on their own where
        // they matter.
        entries << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(QString::fromStdString(info.f_attach_name()))
                       .arg(info.f_attach_type())
                       .arg(QString::fromStdString(info.f_attach_url()))
                       .arg(info.f_attach_size())
                       .arg(info.f_attach_uploadtime())
                       .arg(file.f_cre_uin())
                       .arg(QString::fromStdString(file.f_cre_name()), QString::fromStdString(file.f_fid()));
    }
    return entries;
}

TEST(TaskRecord, NewTasksOfAProjectCarryTheirIdForms)
{
    Owned<IProjectInfo> site = project("P-9");
    Owned<IDVNPrjTask> plain(site->newTask());
    // 36 is the 32 hex digits plus the 4 hyphens, with no braces.
    EXPECT_EQ(plain->taskId().size(), 36);
    EXPECT_TRUE(kUuid.match(plain->taskId()).hasMatch()) << plain->taskId().toStdString();
    EXPECT_EQ(plain->projectId(), QStringLiteral("P-9"));
    // A plain new task holds only these three columns, and descType reads 1 from f_task_desc_type.
    EXPECT_EQ(columnsOf(*plain), QStringList({"f_prj_id", "f_task_desc_type", "f_task_id"}));
    EXPECT_EQ(plain->descType(), 1);
    // Each call makes a new id, so two tasks of one project never share one.
    EXPECT_NE(Owned<IDVNPrjTask>(site->newTask())->taskId(), plain->taskId());

    // Taken before the task is made. The lower bound below allows a stored creation time up to one
    // millisecond earlier than this.
    const QDateTime before = QDateTime::currentDateTime();
    Owned<IDVNPrjTask> sponsored(site->newTask(QStringLiteral("10001"), QStringLiteral("验收")));
    // 38 is the 36-character id plus its two braces.
    EXPECT_EQ(sponsored->taskId().size(), 38);
    EXPECT_TRUE(kBracedUuid.match(sponsored->taskId()).hasMatch()) << sponsored->taskId().toStdString();
    EXPECT_EQ(sponsored->projectId(), QStringLiteral("P-9"));
    EXPECT_EQ(sponsored->taskDesc(), QStringLiteral("验收"));
    EXPECT_EQ(sponsored->taskStatus(), 0);
    // The given sponsor uin is written into the f_sponsor column.
    EXPECT_EQ(sponsored->ormObject()->metaData().value(QStringLiteral("f_sponsor")).toString(),
              QStringLiteral("10001"));
    EXPECT_GE(sponsored->createTime(), before.addMSecs(-1));
    EXPECT_LE(sponsored->createTime(), QDateTime::currentDateTime());
    // The sponsor record is the backend's: a new task has none yet.
    EXPECT_EQ(sponsored->sponsor().uin, QString());
}

TEST(TaskRecord, BackendTaskFillsEveryValue)
{
    Owned<IDVNPrjTask> task = receivedTask();
    EXPECT_EQ(task->taskId(), QStringLiteral("T-1"));
    EXPECT_EQ(task->projectId(), QStringLiteral("P-1"));
    EXPECT_EQ(task->taskType(), 4);
    EXPECT_EQ(task->taskDesc(), QStringLiteral("浇筑 C30 混凝土"));
    EXPECT_EQ(task->descType(), 3);
    EXPECT_EQ(task->playTime(), 12);
    EXPECT_EQ(task->sponsor().uin, QStringLiteral("10001"));
    EXPECT_EQ(task->sponsor().name, QStringLiteral("张三"));
    EXPECT_EQ(task->sponsor().jobType, QStringLiteral("项目经理"));
    EXPECT_EQ(task->ormObject()->metaData().value(QStringLiteral("f_sponsor")).toString(), QStringLiteral("10001"));
    // The members keep the order they were received in, 20002 then 100, which is neither numeric
    // nor text order.
    EXPECT_EQ(memberIds(task->members()), QStringList({"20002", "100"}));
    EXPECT_EQ(task->members().first().name, QStringLiteral("李四"));
    EXPECT_EQ(task->taskStatus(), 2);
    EXPECT_EQ(task->position(), QStringLiteral("3 号楼"));
    EXPECT_EQ(task->beginTime(), QDateTime(QDate(2016, 3, 1), QTime(0, 0)));
    EXPECT_EQ(task->endTime(), QDateTime(QDate(2016, 3, 1), QTime(18, 0)));
    // For this backend task the creation time and the begin time are the same value.
    EXPECT_EQ(task->createTime(), task->beginTime());

    // Attachments keep everything but the highlighted name.
    pb_req_t_task request;
    // The attachments are copied into a request only so that files() can read them as a
    // RepeatedPtrField.
    for (const pb_req_t_base_file& file : task->attachments())
        *request.add_f_attach_list() = file;
    EXPECT_EQ(files(request.f_attach_list()),
              QStringList({QStringLiteral("a.jpg|2|file/a.jpg|2048|%1|10001|上传者|fid-a.jpg").arg(kMar1Midnight),
                           QStringLiteral("b.pdf|2|file/b.pdf|4096|%1|20002|上传者|fid-b.pdf").arg(kMar1Midnight)}));
    // These fields are not part of a files() entry, so they are checked here on the first stored
    // attachment.
    const pb_req_t_base_file& first = task->attachments().front();
    EXPECT_EQ(first.f_baseinfo().f_attach_id(), "A-a.jpg");
    EXPECT_EQ(first.f_job_type(), "监理");
    EXPECT_EQ(first.f_tag(), "tag");
    EXPECT_EQ(first.f_fpid(), "folder");
}

TEST(TaskRecord, SparseBackendTaskKeepsWhatItDoesNotCarry)
{
    Owned<IDVNPrjTask> task = receivedTask();
    pb_prj_t_task sparse;
    sparse.set_f_task_id("T-1");
    // fromPb is applied to a task that is already filled, using a message that carries only the
    // task id.
    task->fromPb(sparse);
    // Optional texts and kinds stay; the rest is always taken.
    EXPECT_EQ(task->projectId(), QStringLiteral("P-1"));
    EXPECT_EQ(task->taskDesc(), QStringLiteral("浇筑 C30 混凝土"));
    EXPECT_EQ(task->taskType(), 4);
    EXPECT_EQ(task->descType(), 3);
    EXPECT_EQ(task->position(), QStringLiteral("3 号楼"));
    // Numeric fields the message lacks become 0 instead of keeping the old 12.
    EXPECT_EQ(task->playTime(), 0);
    // The missing sponsor becomes the text "0", unlike the empty uin of a task made with
    // newTask().
    EXPECT_EQ(task->sponsor().uin, QStringLiteral("0"));
    EXPECT_TRUE(task->members().isEmpty());
    EXPECT_TRUE(task->attachments().empty());
    EXPECT_EQ(task->taskStatus(), 0);
    // Missing times become the epoch in local time, not an invalid QDateTime.
    const QDateTime epoch = QDateTime::fromSecsSinceEpoch(0);
    EXPECT_EQ(task->beginTime(), epoch);
    EXPECT_EQ(task->endTime(), epoch);
    EXPECT_EQ(task->createTime(), epoch);

    // A new task from an empty message has the defaults of an empty task.
    Owned<IDVNPrjTask> empty(createPrjTaskFromPb(pb_prj_t_task()));
    EXPECT_EQ(empty->descType(), 1);
    EXPECT_EQ(empty->taskType(), 1);
    EXPECT_EQ(empty->taskId(), QString());
}

TEST(TaskRecord, CreationRequestCarriesTheWholeTask)
{
    Owned<IDVNPrjTask> task = receivedTask();
    pb_req_t_task request;
    // If toPb appended instead of replacing, the count checked below would be 3, not 2.
    request.add_f_attach_list();  // replaced, not appended to
    task->toPb(request);
    EXPECT_EQ(request.f_task_id(), "T-1");
    EXPECT_EQ(request.f_prj_id(), "P-1");
    EXPECT_EQ(request.f_sponsor().f_uin(), 10001u);
    EXPECT_EQ(request.f_sponsor().f_name(), "张三");
    EXPECT_EQ(request.f_sponsor().f_job_type(), "项目经理");
    EXPECT_EQ(request.f_task_type(), 4);
    EXPECT_EQ(request.f_task_desc(), "浇筑 C30 混凝土");
    EXPECT_EQ(request.f_task_desc_type(), 3);
    EXPECT_EQ(request.f_position(), "3 号楼");
    // 18:00 in a zone eight hours ahead of UTC is 10:00 UTC.
    EXPECT_EQ(request.f_task_end(), kMar1Evening);
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(request.f_task_end(), Qt::UTC).time(), QTime(10, 0));
    EXPECT_EQ(request.f_task_status(), 2);
    EXPECT_EQ(files(request.f_attach_list()).size(), 2);
    EXPECT_EQ(memberIds(request), QStringList({"20002", "100"}));
    EXPECT_EQ(request.f_members(0).f_name(), "李四");
    // Never the begin time, the play time or reports.
    EXPECT_FALSE(request.has_f_task_begin());
    EXPECT_FALSE(request.has_f_playtime());
    EXPECT_EQ(request.f_report_list_size(), 0);

    // A new task of a project: type and kind 1, status 0, no position, no sponsor.
    Owned<IDVNPrjTask> fresh(project()->newTask());
    fresh->setTaskDesc(QStringLiteral("放线"));
    pb_req_t_task minimal;
    fresh->toPb(minimal);
    EXPECT_EQ(minimal.f_task_id().size(), 36u);
    EXPECT_EQ(minimal.f_task_type(), 1);
    EXPECT_EQ(minimal.f_task_desc_type(), 1);
    EXPECT_EQ(minimal.f_task_status(), 0);
    // No position was set, so the field is absent. The sponsor message is still present, holding
    // uin 0.
    EXPECT_FALSE(minimal.has_f_position());
    EXPECT_TRUE(minimal.has_f_sponsor());
    EXPECT_EQ(minimal.f_sponsor().f_uin(), 0u);
    EXPECT_EQ(minimal.f_task_end(), 0);
}

TEST(TaskRecord, CreationRequestNeedsProjectAndDescription)
{
    // Each gap removes one required column through the writable rMetaData map from an otherwise
    // complete task.
    const std::function<void(IDVNPrjTask&)> gaps[] = {
        [](IDVNPrjTask& task) { task.ormObject()->rMetaData().remove(QStringLiteral("f_prj_id")); },
        [](IDVNPrjTask& task) { task.ormObject()->rMetaData().remove(QStringLiteral("f_task_desc")); },
    };
    for (const auto& gap : gaps) {
        Owned<IDVNPrjTask> task = receivedTask();
        gap(*task);
        pb_req_t_task request;
        // toPb must throw. ADD_FAILURE runs only if it returns normally.
        try {
            task->toPb(request);
            ADD_FAILURE() << "a task without a required column was converted";
        } catch (const std::exception& error) {
            // The message is matched byte for byte, so the text thrown by the record must stay
            // exactly as it is.
            EXPECT_STREQ(error.what(), "cann't find key");
        }
    }
}

// One row of the change table: a label for SCOPED_TRACE, an edit applied after snapshot(), the
// expected return of toChangedPb, and the optional fields the request should then carry.
struct ChangeCase
{
    const char* what;
    std::function<void(IDVNPrjTask&)> edit;
    bool changed;
    QStringList fields;  // the fields written besides the identity
};

// Lists the optional request fields that are set, in a fixed order: desc, position, type, status,
// end, descType, members, attachments. The expected lists must follow that order. The two lists
// count as written only when they are non-empty.
QStringList writtenFields(const pb_req_t_task& request)
{
    QStringList fields;
    if (request.has_f_task_desc())
        fields << "desc";
    if (request.has_f_position())
        fields << "position";
    if (request.has_f_task_type())
        fields << "type";
    if (request.has_f_task_status())
        fields << "status";
    if (request.has_f_task_end())
        fields << "end";
    if (request.has_f_task_desc_type())
        fields << "descType";
    if (request.f_members_size() > 0)
        fields << "members";
    if (request.f_attach_list_size() > 0)
        fields << "attachments";
    return fields;
}

TEST(TaskRecord, ChangeRequestCarriesOnlyWhatDiffersFromTheSnapshot)
{
    // Rebuilds the member list in reverse, so the same uins end up in the opposite order.
    const auto reordered = [](IDVNPrjTask& task) {
        QList<ProjectMember> members = task.members();
        task.clearMembers();
        for (int i = members.size() - 1; i >= 0; --i)
            task.addMember(members[i]);
    };
    // Read together, the rows show what is compared against the snapshot. Values are compared, not
    // setter calls, so setting status 2 again changes nothing. Members are judged by their set of
    // uins: order and job type do not matter. Attachments are judged in order and by size, but not
    // by creator.
    const ChangeCase cases[] = {
        {"nothing", [](IDVNPrjTask&) {}, false, {}},
        {"same status again", [](IDVNPrjTask& t) { t.setTaskStatus(2); }, false, {}},
        {"marked finished", [](IDVNPrjTask& t) { t.setTaskStatus(1); }, true, {"status"}},
        {"description", [](IDVNPrjTask& t) { t.setTaskDesc(QStringLiteral("改")); }, true, {"desc"}},
        {"position", [](IDVNPrjTask& t) { t.setPosition(QStringLiteral("5 号楼")); }, true, {"position"}},
        {"type", [](IDVNPrjTask& t) { t.setTaskType(7); }, true, {"type"}},
        {"deadline", [](IDVNPrjTask& t) { t.setEndTime(t.endTime().addSecs(900)); }, true, {"end"}},
        {"members reordered", reordered, false, {}},
        {"a member's job only",
         [](IDVNPrjTask& t) {
             QList<ProjectMember> members = t.members();
             // Only the job type of the first member changes; the uins stay the same.
             members[0].jobType = QStringLiteral("质检员");
             t.clearMembers();
             for (const ProjectMember& m : members)
                 t.addMember(m);
         },
         false,
         {}},
        {"a member more",
         [](IDVNPrjTask& t) {
             // An extra member with only a uin, making three uins where the snapshot had two.
             ProjectMember m;
             m.uin = QStringLiteral("30003");
             t.addMember(m);
         },
         true,
         {"members"}},
        {"a member replaced",
         [](IDVNPrjTask& t) {
             QList<ProjectMember> members = t.members();
             // The second member's uin goes from "100" to "99", so the count stays at two but the
             // uin set differs.
             members[1].uin = QStringLiteral("99");
             t.clearMembers();
             for (const ProjectMember& m : members)
                 t.addMember(m);
         },
         true,
         {"members"}},
        {"attachments reordered",
         [](IDVNPrjTask& t) {
             // The same two attachments in reverse order, b.pdf first.
             std::vector<pb_req_t_base_file> list(t.attachments().rbegin(), t.attachments().rend());
             t.setAttachments(list);
         },
         true,
         {"attachments"}},
        {"an attachment's size",
         [](IDVNPrjTask& t) {
             std::vector<pb_req_t_base_file> list = t.attachments();
             // The second attachment's size goes from 4096 to 0.
             list[1].mutable_f_baseinfo()->set_f_attach_size(0);
             t.setAttachments(list);
         },
         true,
         {"attachments"}},
        {"an attachment's creator only",
         [](IDVNPrjTask& t) {
             std::vector<pb_req_t_base_file> list = t.attachments();
             // The first attachment's creator goes from 10001 to 77, which does not count as a
             // change.
             list[0].set_f_cre_uin(77);
             t.setAttachments(list);
         },
         false,
         {}},
        {"begin time, kind, play time and sponsor are not compared",
         [](IDVNPrjTask& t) {
             // None of these four values is compared, so after all four edits the request still
             // reports no change.
             t.setBeginTime(QDateTime::currentDateTime());
             t.setDescType(1);
             t.setPlayTime(99);
             ProjectMember other;
             other.uin = QStringLiteral("555");
             t.setSponsor(other);
         },
         false,
         {}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Owned<IDVNPrjTask> task = receivedTask();
        // Records the baseline that toChangedPb compares against, before the row's edit runs.
        task->snapshot();
        c.edit(*task);
        pb_req_t_task request;
        EXPECT_EQ(task->toChangedPb(request), c.changed);
        EXPECT_EQ(writtenFields(request), c.fields);
        // The identity always travels.
        EXPECT_EQ(request.f_task_id(), "T-1");
        EXPECT_EQ(request.f_prj_id(), "P-1");
        // The sponsor uin sent is the current one, not the snapshot's. After the edit that sets
        // sponsor "555", the request carries 555.
        EXPECT_EQ(request.f_sponsor().f_uin(), task->sponsor().uin.toUInt());
    }
}

TEST(TaskRecord, ChangedListsTravelWhole)
{
    Owned<IDVNPrjTask> task = receivedTask();
    task->snapshot();
    ProjectMember added;
    added.uin = QStringLiteral("30003");
    task->addMember(added);
    // Reversing the attachments marks them changed as well, so both lists should travel.
    std::vector<pb_req_t_base_file> list(task->attachments().rbegin(), task->attachments().rend());
    task->setAttachments(list);
    pb_req_t_task request;
    ASSERT_TRUE(task->toChangedPb(request));
    // The whole member list is sent, not only the added 30003.
    EXPECT_EQ(memberIds(request), QStringList({"20002", "100", "30003"}));
    // Stored entries go back exactly as they came: size, creator and all.
    EXPECT_EQ(files(request.f_attach_list()),
              QStringList({QStringLiteral("b.pdf|2|file/b.pdf|4096|%1|20002|上传者|fid-b.pdf").arg(kMar1Midnight),
                           QStringLiteral("a.jpg|2|file/a.jpg|2048|%1|10001|上传者|fid-a.jpg").arg(kMar1Midnight)}));
}

TEST(TaskRecord, SnapshotIsRetakenAndHoldsMembersAndAttachments)
{
    Owned<IDVNPrjTask> task = receivedTask();
    task->snapshot();
    task->setTaskStatus(1);
    task->clearMembers();
    task->setAttachments({});
    task->snapshot();  // the second snapshot replaces the first
    pb_req_t_task request;
    // The retaken baseline already holds status 1, no members and no attachments, so nothing
    // differs from it.
    EXPECT_FALSE(task->toChangedPb(request));
    // Going back to 0 differs from the snapshot's 1. The empty lists still match the baseline, so
    // only status is written.
    task->setTaskStatus(0);
    pb_req_t_task second;
    EXPECT_TRUE(task->toChangedPb(second));
    EXPECT_EQ(writtenFields(second), QStringList({"status"}));

    // Without a snapshot, everything the task holds counts as changed.
    Owned<IDVNPrjTask> fresh = receivedTask();
    pb_req_t_task all;
    EXPECT_TRUE(fresh->toChangedPb(all));
    // descType is not in this list even though the task holds 3.
    EXPECT_EQ(writtenFields(all),
              QStringList({"desc", "position", "type", "status", "end", "members", "attachments"}));
}

TEST(TaskRecord, TasksAndPlansCannotBeRestored)
{
    Owned<IDVNPrjTask> task = receivedTask();
    // A plan and one of its tasks, made with zero PackedDates because their values play no part
    // here.
    Owned<IPlanInfo> plan(project()->newPlan(QStringLiteral("10001"), 2, PackedDate(), PackedDate()));
    Owned<IDVNPlanTask> planTask(plan->createTask({}, {}, PackedDate(), PackedDate()));
    // Project tasks support snapshot(), as the tests above show, but restore() throws on every
    // record. Plans and plan tasks throw on snapshot() as well.
    const std::function<void()> calls[] = {
        [&] { task->restore(); },
        [&] { plan->restore(); },
        [&] { plan->snapshot(); },
        [&] { planTask->restore(); },
        [&] { planTask->snapshot(); },
    };
    for (const auto& call : calls) {
        try {
            call();
            ADD_FAILURE() << "restored";
        } catch (const std::exception& error) {
            // The thrown text is matched exactly, as in CreationRequestNeedsProjectAndDescription.
            EXPECT_STREQ(error.what(), "un implement restore");
        }
    }
}

TEST(PlanRecord, NewPlanOfAProject)
{
    const PackedDate begin = PackedDate::fromDate(QDate(2016, 3, 1));
    PackedDate end = PackedDate::fromDate(QDate(2016, 6, 30));
    // The marker is set apart from the date so the check below shows it is stored along with the
    // end date.
    end.marker = 1;
    Owned<IPlanInfo> plan(project("P-7")->newPlan(QStringLiteral("10001"), 5, begin, end));
    EXPECT_TRUE(kBracedUuid.match(plan->planId()).hasMatch()) << plan->planId().toStdString();
    // The plan takes the project's id "P-7" in its project_id column.
    EXPECT_EQ(plan->ormObject()->metaData().value(QStringLiteral("project_id")).toString(), QStringLiteral("P-7"));
    EXPECT_EQ(plan->creator(), QStringLiteral("10001"));
    EXPECT_EQ(plan->planType(), 5);
    EXPECT_EQ(plan->beginDate(), begin);
    EXPECT_EQ(plan->endDate(), end);
    // The creation date is today, and its marker reads 3.
    EXPECT_EQ(plan->createDate(), PackedDate::fromDate(QDate::currentDate()));
    EXPECT_EQ(plan->createDate().marker, 3);
    EXPECT_EQ(plan->planName(), QString());
    // The plan name and both flags are not among the seven stored columns, yet they read as empty
    // and false.
    EXPECT_FALSE(plan->enableEdit());
    EXPECT_FALSE(plan->enableComment());
    EXPECT_EQ(columnsOf(*plan), QStringList({"begin_date", "create_date", "creator", "end_date", "plan_id",
                                             "plan_type", "project_id"}));
    plan->setPlanName(QStringLiteral("主体结构"));
    plan->setEnableEdit(true);
    EXPECT_EQ(plan->planName(), QStringLiteral("主体结构"));
    EXPECT_TRUE(plan->enableEdit());
    EXPECT_FALSE(plan->enableComment());
}

TEST(PlanRecord, MissingAndEmptyColumns)
{
    Owned<IPlanInfo> plan(project()->newPlan(QStringLiteral("10001"), 5, PackedDate(), PackedDate()));
    ostrel::ORMColumnMap& row = plan->ormObject()->rMetaData();
    // Every column is removed, to see how the getters behave when values are missing.
    row.clear();
    // A missing plan_type reads as -1, and missing dates read as zero PackedDates.
    EXPECT_EQ(plan->planType(), -1);
    EXPECT_TRUE(plan->beginDate().isZero());
    EXPECT_TRUE(plan->createDate().isZero());
    EXPECT_EQ(plan->planId(), QString());
    // Reading missing columns does not insert them into the row.
    EXPECT_TRUE(row.isEmpty());  // lenient reads add nothing
    // Present but empty (as a NULL-free empty text from the table would be).
    row.insert(QStringLiteral("plan_type"), QString());
    row.insert(QStringLiteral("end_date"), QString());
    // enable_comment holds 2, and it reads as true.
    row.insert(QStringLiteral("enable_comment"), 2);
    EXPECT_EQ(plan->planType(), 0);
    EXPECT_TRUE(plan->endDate().isZero());
    EXPECT_TRUE(plan->enableComment());
}

TEST(PlanRecord, TaskOfAPlan)
{
    Owned<IPlanInfo> plan(project()->newPlan(QStringLiteral("10001"), 1, PackedDate(), PackedDate()));
    PackedDate begin = PackedDate::fromDate(QDate(2016, 3, 1));
    PackedDate end = PackedDate::fromDate(QDate(2016, 3, 9));
    end.marker = 2;
    const QDateTime before = QDateTime::currentDateTime();
    Owned<IDVNPlanTask> task(plan->createTask(QStringLiteral("20002"), QStringLiteral("钢筋绑扎"), begin, end));
    EXPECT_TRUE(kBracedUuid.match(task->taskId()).hasMatch()) << task->taskId().toStdString();
    // The plan_id column links the task to the plan that created it.
    EXPECT_EQ(task->ormObject()->metaData().value(QStringLiteral("plan_id")).toString(), plan->planId());
    EXPECT_EQ(task->sponsorId(), QStringLiteral("20002"));
    EXPECT_EQ(task->taskDesc(), QStringLiteral("钢筋绑扎"));
    EXPECT_EQ(task->beginDate(), begin);
    EXPECT_EQ(task->endDate(), end);
    // The end date's marker 2 survives into the plan task.
    EXPECT_EQ(task->endDate().marker, 2);
    EXPECT_GE(task->createTime(), before.addMSecs(-1));
    EXPECT_TRUE(task->members().isEmpty());
    // The wps value is empty until setWps stores one.
    EXPECT_EQ(task->wps(), QString());
    task->setWps(QStringLiteral("wps-1"));
    EXPECT_EQ(task->wps(), QStringLiteral("wps-1"));
}

TEST(PlanRecord, PlanTaskFromAProjectTask)
{
    Owned<IDVNPrjTask> task = receivedTask();
    Owned<IDVNPlanTask> planTask(task->toPlanTask());
    // The plan task has exactly the project task's column set and gains no plan_id.
    EXPECT_EQ(columnsOf(*planTask), columnsOf(*task));
    EXPECT_FALSE(planTask->ormObject()->metaData().contains(QStringLiteral("plan_id")));
    EXPECT_EQ(planTask->taskId(), QStringLiteral("T-1"));
    // The sponsor id comes from the project task's f_sponsor column, "10001".
    EXPECT_EQ(planTask->sponsorId(), QStringLiteral("10001"));
    EXPECT_EQ(planTask->taskDesc(), task->taskDesc());
    // The project task keeps date-times there, not whole days.
    EXPECT_TRUE(planTask->beginDate().isZero());
    EXPECT_TRUE(planTask->endDate().isZero());
    // The plan task has no members, although the project task had two.
    EXPECT_TRUE(planTask->members().isEmpty());
}

} // namespace
