// The project-task storager against the fake backend: every task command as
// the backend decoded it, what the task takes from the answers, and what an
// update leaves in the database file when the backend accepts, refuses or
// fails.
#include "ProjectTestEnvironment.h"
#include "TaskFixtures.h"

#include "IDVNPrjTaskStorager.h"

#include "details/PrjTaskStorager.h"
#include "details/SharedSession.h"

#include <gtest/gtest.h>

#include <QMap>

#include <functional>

namespace {

using namespace taskfixtures;

// Registers the environment with gtest before any test runs; gtest takes ownership of the pointer,
// and the variable exists only so that the registration happens during static initialisation.
auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

// Shorthand for the fake backend that the environment holds; every test here shares it, so tests
// clear its recorded requests and replace its replies between steps.
fake::FakeBackend& backend() { return ProjectTestEnvironment::backend(); }

// A task id containing both kinds of quote, a statement separator and an SQL comment marker. The
// tests check that it reaches the backend, both as an argument and in the task part, exactly as
// given.
const QString kHostile = QStringLiteral("T'\"; drop table tb_project_tasks; --");
// Every task command this file sends. TearDown resets the reply of each one, and the offline and
// uninitialised tests check that none of them was requested.
const int kTaskCommands[] = {CmdCreateTask, CmdUpdateTask, CmdListTasks,  CmdGetTask,    CmdAddReport,
                             CmdGetReports, CmdGetViews,   CmdNotifyTask, CmdRemoveTask, CmdNotifyReceiver};

// Looked up on every call rather than cached, so each use goes to whatever ProjectManager holds
// for ST_PROJECT_TASK at that moment, which is after the latest signIn.
IDVNPrjTaskStorager* tasks()
{
    return ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
}

// Builds a task from the fixture's server message. The defaults give T-1 in P-1, the pair that
// most expected rows refer to. The caller owns the result through Owned.
Owned<IDVNPrjTask> task(const std::string& id = "T-1", const std::string& project = "P-1")
{
    return Owned<IDVNPrjTask>(createPrjTaskFromPb(serverTask(id, project)));
}

// An answer carrying one task in its task details.
fake::Reply taskReply(const pb_prj_t_task& task)
{
    // Only the task inside the task details is set; the rest of the answer stays empty.
    pb_clt_t_user reply;
    *reply.mutable_f_task_details()->mutable_f_task() = task;
    return fake::Reply::message(reply);
}

class TaskRemoteTest : public ::testing::Test
{
protected:
    // Initialises the project manager for this user, then clears the backend so that requests sent
    // during initialisation are not counted. m_user also selects the database file that rows()
    // reads.
    void signIn(const QString& user, ProgramState state = ProgramOnline)
    {
        m_user = user;
        ASSERT_TRUE(ProjectManager::initialize(user, state));
        backend().clear();
    }

    // Puts back a plain reply for every task command, which the tests treat as accepted with an
    // empty answer. A refusal or message set by one test therefore does not reach the next one.
    void TearDown() override
    {
        for (int command : kTaskCommands)
            backend().setReply(command, fake::Reply());
    }

    // Each row comes back as its columns joined with '|', e.g. "T-1|100" for a member row, read
    // from the signed-in user's database.
    QStringList rows(const QString& sql) const { return sqliteRows(ProjectTestEnvironment::database(m_user), sql); }
    // For statements that return no rows. Any row returned fails the assertion, and the failure
    // message shows the statement.
    void runSql(const QString& sql) const { ASSERT_EQ(rows(sql), QStringList()) << sql.toStdString(); }
    QStringList taskRows() const
    {
        // Ordered by id so that the expected lists do not depend on insertion order.
        return rows(QStringLiteral("select f_task_id, f_task_status, f_task_desc from tb_project_tasks "
                                   "order by f_task_id"));
    }
    QStringList memberRows() const
    {
        return rows(QStringLiteral("select f_task_id, user_id from tb_task_members order by f_task_id, user_id"));
    }

    QString m_user;
};

// One storager call together with what the backend should decode from it: the command number, the
// string arguments in order, and whether a task part is attached.
struct CommandCase
{
    const char* what;
    int command;
    // Reports whether the call succeeded. Calls that return a code or a Creation value are
    // converted to bool inside each lambda.
    std::function<bool()> call;
    QStringList args;
    bool taskPart;
};

TEST_F(TaskRemoteTest, EveryCommandCarriesItsArguments)
{
    signIn(QStringLiteral("80001"));
    const QString me = m_user;
    // created carries the awkward id. edited has a snapshot followed by a single status change, so
    // update has exactly one difference to send.
    Owned<IDVNPrjTask> created = task(kHostile.toStdString());
    Owned<IDVNPrjTask> edited = task();
    edited->snapshot();
    edited->setTaskStatus(1);
    Owned<IDVNPrjTask> removed = task("T-9");
    pb_req_t_task_report report;
    report.set_f_content("今日完成 80%");
    report.set_f_content_type(1);
    report.mutable_f_sponsor()->set_f_uin(10001);
    TaskList<IDVNPrjTask> listed;
    IDVNPrjTask* got = nullptr;
    std::vector<pb_prj_t_task_report> reports;
    std::vector<pb_prj_t_task_view> views;

    // Commands that carry a task part (create, update, addTaskReport) have no string arguments.
    // Each of the other commands puts the signed-in user first, then its own values in call order.
    const CommandCase cases[] = {
        {"create", CmdCreateTask, [&] { return tasks()->create(created.get()); }, {}, true},
        {"update", CmdUpdateTask, [&] { return tasks()->update(edited.get()); }, {}, true},
        {"remove", CmdRemoveTask, [&] { return tasks()->remove(removed.get()); }, {me, "T-9"}, false},
        {"removeTask", CmdRemoveTask, [&] { return tasks()->removeTask(kHostile); }, {me, kHostile}, false},
        {"enumTasks", CmdListTasks, [&] { return tasks()->enumTasks(QStringLiteral("P-7"), listed); },
         {me, "P-7", "0", "100000", "0"}, false},
        {"getTask", CmdGetTask,
         [&] {
             const int code = tasks()->getTask(QStringLiteral("T-2"), got);
             // getTask gives the caller a new object; wrapping it here frees it before the lambda
             // returns.
             Owned<IDVNPrjTask> owned(got);
             return code == 0;
         },
         {me, "T-2"}, false},
        {"touchTask", CmdGetTask,
         [&] {
             // The result of touchTask is not checked. The case only checks the GetTask request it
             // sends.
             tasks()->touchTask(QStringLiteral("T-3"));
             return true;
         },
         {me, "T-3"}, false},
        {"addTaskReport", CmdAddReport,
         [&] { return tasks()->addTaskReport(QStringLiteral("T-4"), report) == Creation::Made; }, {}, true},
        {"getTaskReports", CmdGetReports,
         [&] { return tasks()->getTaskReports(QStringLiteral("T-5"), 30, 100, reports); },
         {me, "T-5", "30", "100"}, false},
        {"getTaskViews", CmdGetViews, [&] { return tasks()->getTaskViews(QStringLiteral("T-6"), 1, 100, views); },
         {me, "T-6", "1", "100"}, false},
        {"notifyTask", CmdNotifyTask,
         [&] { return tasks()->notifyTask(QStringLiteral("T-7"), 2, QStringLiteral("M-1")); },
         {me, "T-7", "2", "M-1"}, false},
        {"notifyTaskReceiver", CmdNotifyReceiver,
         [&] { return tasks()->notifyTaskReceiver(QStringLiteral("T-8"), 1, QStringLiteral("20002"), "M-2"); },
         {me, "T-8", "1", "20002", "M-2"}, false},
    };
    // Each request is copied by command so that it is still available after the backend is cleared
    // for the next case.
    QMap<int, pb_req_t_req> decoded;
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case, so exactly one request of the case's command should be recorded.
        backend().clear();
        EXPECT_TRUE(c.call());
        const QList<fake::Request> sent = backend().requests(c.command);
        ASSERT_EQ(sent.size(), 1);
        const pb_req_t_req& request = sent.first().message;
        decoded[c.command] = request;
        EXPECT_EQ(request.f_cmd(), c.command);
        EXPECT_EQ(sent.first().args(), c.args);
        // No command uses integer arguments, a project part or project members; this is checked
        // for every case.
        EXPECT_EQ(request.f_i_args_size(), 0);
        EXPECT_EQ(request.has_f_task(), c.taskPart);
        EXPECT_FALSE(request.has_f_project());
        EXPECT_EQ(request.f_prj_member_size(), 0);
    }

    // The task parts: the whole task, the change with the identity, the report.
    const pb_req_t_task& whole = decoded[CmdCreateTask].f_task();
    // The awkward id arrives unchanged inside the whole task that create sends.
    EXPECT_EQ(QString::fromStdString(whole.f_task_id()), kHostile);
    EXPECT_EQ(whole.f_task_desc(), "浇筑 C30 混凝土");
    EXPECT_EQ(whole.f_members_size(), 2);
    EXPECT_EQ(whole.f_attach_list_size(), 2);
    EXPECT_EQ(whole.f_task_end(), kMar1Evening);
    // The fixture task has no begin time, so none is sent.
    EXPECT_FALSE(whole.has_f_task_begin());
    pb_req_t_task change;
    change.set_f_task_status(1);
    change.set_f_task_id("T-1");
    change.set_f_prj_id("P-1");
    ProjectMember sponsor;
    sponsor.fromPb(serverTask().f_sponsor());
    sponsor.toPb(*change.mutable_f_sponsor());
    // The update carries only the changed status plus the identity: task id, project id and
    // sponsor. Here that is rebuilt the same way and compared byte for byte, so any extra field
    // sent would fail.
    EXPECT_EQ(decoded[CmdUpdateTask].f_task().SerializeAsString(), change.SerializeAsString());
    const pb_req_t_task& reportPart = decoded[CmdAddReport].f_task();
    EXPECT_EQ(reportPart.f_task_id(), "T-4");
    ASSERT_EQ(reportPart.f_report_list_size(), 1);
    // The report travels unchanged as the only entry of the task part's report list.
    EXPECT_EQ(reportPart.f_report_list(0).SerializeAsString(), report.SerializeAsString());
    EXPECT_FALSE(reportPart.has_f_task_desc());
}

TEST_F(TaskRemoteTest, ACreatedTaskTakesTheBackendsAnswerAndIsNotStored)
{
    signIn(QStringLiteral("80002"));
    pb_prj_t_task answer = serverTask("SRV-1");
    // The answer's begin time, 600 seconds after midnight, is expected to come back as the task's
    // createTime.
    answer.set_f_task_begin(kMar1Midnight + 600);
    backend().setReply(CmdCreateTask, taskReply(answer));
    // The task is made through a project so that it carries project id P-1. The orphan cases show
    // that create needs this.
    Owned<IProjectInfo> project(createNewProject(QStringLiteral("10001")));
    project->ormObject()->setValue(QStringLiteral("project_id"), QStringLiteral("P-1"));
    Owned<IDVNPrjTask> fresh(project->newTask());
    fresh->setTaskDesc(QStringLiteral("新任务"));
    ASSERT_TRUE(tasks()->create(fresh.get()));
    EXPECT_EQ(fresh->taskId(), QStringLiteral("SRV-1"));
    EXPECT_EQ(fresh->createTime(), QDateTime::fromSecsSinceEpoch(kMar1Midnight + 600));
    // Members come from the fixture answer, not from the fresh task.
    EXPECT_EQ(setOf(memberIds(fresh->members())), QSet<QString>({"20002", "100"}));
    // Create keeps the answer only in the object; neither table receives a row.
    EXPECT_EQ(taskRows(), QStringList());
    EXPECT_EQ(memberRows(), QStringList());
}

TEST_F(TaskRemoteTest, ARefusedCreationLeavesTheTaskAsItWas)
{
    signIn(QStringLiteral("80003"));
    // Two different refusal codes, each tried with a fresh task.
    for (int code : {3, 255}) {
        backend().setReply(CmdCreateTask, fake::Reply::code(code));
        Owned<IDVNPrjTask> fresh = task("local");
        pb_req_t_task before;
        // The whole task is serialised before and after, so any field the refusal touched would
        // show up.
        fresh->toPb(before);
        DebugLog log;
        EXPECT_FALSE(tasks()->create(fresh.get()));
        EXPECT_TRUE(log.contains(QStringLiteral("create task failed !")));
        pb_req_t_task after;
        fresh->toPb(after);
        EXPECT_EQ(after.SerializeAsString(), before.SerializeAsString());
        // Play time and begin time are also checked directly on the object.
        EXPECT_EQ(fresh->playTime(), 12);
        EXPECT_EQ(fresh->beginTime(), QDateTime::fromSecsSinceEpoch(kMar1Midnight));
    }

    // A task without its project is refused before anything is sent.
    backend().clear();
    Owned<IDVNPrjTask> orphan = task();
    // Without the project id in the metadata, create logs and stops before building a request.
    orphan->ormObject()->rMetaData().remove(QStringLiteral("f_prj_id"));
    DebugLog log;
    EXPECT_FALSE(tasks()->create(orphan.get()));
    EXPECT_TRUE(log.contains(QStringLiteral("create task failed , cann't find key")));
    EXPECT_TRUE(backend().requests(CmdCreateTask).isEmpty());
}

TEST_F(TaskRemoteTest, AnAcceptedUpdateIsStoredAndTakesTheAnswer)
{
    signIn(QStringLiteral("80004"));
    pb_prj_t_task answer = serverTask();
    answer.set_f_task_status(1);
    answer.set_f_task_desc("服务器改过");
    backend().setReply(CmdUpdateTask, taskReply(answer));
    Owned<IDVNPrjTask> edited = task();
    edited->snapshot();
    edited->setTaskStatus(1);
    // A third member, added after the snapshot, so the stored member rows show what was sent.
    edited->addMember(member("30003"));
    ASSERT_TRUE(tasks()->update(edited.get()));
    // Stored as sent; the answer reaches the object.
    EXPECT_EQ(taskRows(), QStringList{"T-1|1|浇筑 C30 混凝土"});
    EXPECT_EQ(memberRows(), QStringList({"T-1|100", "T-1|20002", "T-1|30003"}));
    EXPECT_EQ(edited->taskDesc(), QStringLiteral("服务器改过"));
    EXPECT_EQ(edited->members().size(), 2);

    // Nothing changed since the snapshot: stored, nothing sent.
    backend().clear();
    // Nothing changed since the snapshot, so update writes the row, sends no request and still
    // returns true.
    Owned<IDVNPrjTask> unchanged = task("T-2");
    unchanged->snapshot();
    EXPECT_TRUE(tasks()->update(unchanged.get()));
    EXPECT_TRUE(backend().requests(CmdUpdateTask).isEmpty());
    EXPECT_EQ(taskRows(), QStringList({"T-1|1|浇筑 C30 混凝土", "T-2|2|浇筑 C30 混凝土"}));
}

TEST_F(TaskRemoteTest, ARefusedOrFailedUpdateLeavesTheStoredTaskAsItWas)
{
    signIn(QStringLiteral("80005"));
    Owned<IDVNPrjTask> stored = task();
    // Status 0 is set before the snapshot so that the status 2 change is sent. The plain reply
    // accepts it, which gives a stored baseline row.
    stored->setTaskStatus(0);
    backend().setReply(CmdUpdateTask, fake::Reply());
    stored->snapshot();
    stored->setTaskStatus(2);
    ASSERT_TRUE(tasks()->update(stored.get()));
    // Every column of the stored row, so that a restore can be compared exactly.
    const QStringList storedRow =
        rows(QStringLiteral("select * from tb_project_tasks where f_task_id = 'T-1'"));
    ASSERT_EQ(storedRow.size(), 1);
    const QStringList storedMembers = memberRows();

    // Refused, then unanswered (the connection closes; the request times out).
    const fake::Reply failures[] = {fake::Reply::code(2), fake::Reply::of(fake::Reply::Kind::Close)};
    for (const fake::Reply& failure : failures) {
        backend().setReply(CmdUpdateTask, failure);
        Owned<IDVNPrjTask> edited = task();
        edited->snapshot();
        edited->setTaskStatus(1);
        edited->setTaskDesc(QStringLiteral("改"));
        // Members are replaced by "7", so the restore must bring back the earlier member rows as
        // well.
        edited->clearMembers();
        edited->addMember(member("7"));
        EXPECT_FALSE(tasks()->update(edited.get()));
        // After a refusal or a closed connection, the row and the member rows are back as they
        // were before the call.
        EXPECT_EQ(rows(QStringLiteral("select * from tb_project_tasks where f_task_id = 'T-1'")), storedRow);
        EXPECT_EQ(memberRows(), storedMembers);
        // The object keeps the edit for the page to show or undo.
        EXPECT_EQ(edited->taskStatus(), 1);
    }

    // A task that had no row has none afterwards.
    backend().setReply(CmdUpdateTask, fake::Reply::code(2));
    Owned<IDVNPrjTask> fresh = task("T-new");
    fresh->snapshot();
    fresh->setTaskStatus(1);
    EXPECT_FALSE(tasks()->update(fresh.get()));
    // The write for T-new is undone, so only T-1 remains.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_project_tasks")), QStringList{"1"});
    EXPECT_EQ(memberRows(), storedMembers);

    // A task without its project is refused after the local write: put back too.
    backend().clear();
    Owned<IDVNPrjTask> orphan = task();
    orphan->snapshot();
    orphan->setTaskStatus(1);
    // Here update writes locally first, then finds no project id, sends nothing and puts the
    // earlier row back.
    orphan->ormObject()->rMetaData().remove(QStringLiteral("f_prj_id"));
    EXPECT_FALSE(tasks()->update(orphan.get()));
    EXPECT_TRUE(backend().requests(CmdUpdateTask).isEmpty());
    EXPECT_EQ(rows(QStringLiteral("select * from tb_project_tasks where f_task_id = 'T-1'")), storedRow);
}

TEST_F(TaskRemoteTest, ARefusedUpdateKeepsWhatAMergeStoredWhileItWaited)
{
    // merge runs inside the backend handler, i.e. while update waits for its answer. After the
    // refusal, update must not put back the row it read earlier, because that row has changed
    // since.
    const struct
    {
        const char* what;
        // What the data synchronisation does while the backend considers the edit.
        std::function<void()> merge;
        QStringList expected;
    } cases[] = {
        {"the backend's list no longer has the task: it stays removed",
         [this] { tasks()->removeLocalTasks(m_user, {"T-1"}); },
         {"T-2|0|浇筑 C30 混凝土"}},
        {"the backend's list has the task changed: its version stays",
         [] {
             Owned<IDVNPrjTask> fromServer = task();
             fromServer->setTaskDesc(QStringLiteral("服务器的描述"));
             tasks()->saveList({fromServer.get()});
         },
         {"T-1|2|服务器的描述", "T-2|0|浇筑 C30 混凝土"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new user per case, "80020" and then "80021", so each case starts with its own
        // database.
        signIn(QStringLiteral("8002%1").arg(n++));
        // Accepted updates store T-1 and T-2 with status 0.
        for (const char* id : {"T-1", "T-2"}) {
            Owned<IDVNPrjTask> stored = task(id);
            stored->snapshot();
            stored->setTaskStatus(0);
            ASSERT_TRUE(tasks()->update(stored.get()));
        }
        // With the fixed reply for updates cleared, the handler below answers them.
        backend().clearReply(CmdUpdateTask);
        // The handler captures the case by reference; it is removed right after the update so that
        // later requests do not run merge.
        backend().setHandler([&](const fake::Request& request) {
            if (request.command != CmdUpdateTask)
                return fake::Reply();
            c.merge();
            return fake::Reply::code(2);
        });
        Owned<IDVNPrjTask> edited = task();
        edited->snapshot();
        edited->setTaskStatus(1);
        DebugLog log;
        EXPECT_FALSE(tasks()->update(edited.get()));
        backend().setHandler(nullptr);
        // In the first case T-1 stays gone. In the second case T-1 keeps the merge's description
        // and fixture status rather than status 0 or the edit.
        EXPECT_EQ(taskRows(), c.expected);
        EXPECT_TRUE(log.contains(QStringLiteral("update task: the local rows of T-1 changed meanwhile, kept")))
            << log.lines().join('\n').toStdString();
    }
}

TEST_F(TaskRemoteTest, ARefusedUpdateNeverDeletesARowItCouldNotRead)
{
    signIn(QStringLiteral("80011"));
    // Each call builds T-1 without f_position in its metadata and snapshots it, so edits are
    // measured from that state.
    const auto withoutPosition = [] {
        Owned<IDVNPrjTask> t = task();
        t->ormObject()->rMetaData().remove(QStringLiteral("f_position"));
        t->snapshot();
        return t;
    };
    Owned<IDVNPrjTask> stored = withoutPosition();
    stored->setTaskStatus(0);
    ASSERT_TRUE(tasks()->update(stored.get()));
    // An older table without a column the task does not carry: the task is
    // written, but its stored row cannot be read beforehand.
    runSql(QStringLiteral("alter table tb_project_tasks drop column f_position"));

    backend().setReply(CmdUpdateTask, fake::Reply::code(2));
    Owned<IDVNPrjTask> edited = withoutPosition();
    edited->setTaskStatus(1);
    EXPECT_FALSE(tasks()->update(edited.get()));
    // Two requests in total: the accepted update from the earlier step and this refused one, since
    // the backend was not cleared in between.
    ASSERT_EQ(backend().requests(CmdUpdateTask).size(), 2);
    // What was stored before is unknown: the task stays stored, with the edit.
    EXPECT_EQ(taskRows(), QStringList{QStringLiteral("T-1|1|浇筑 C30 混凝土")});
    EXPECT_EQ(memberRows(), QStringList({"T-1|100", "T-1|20002"}));
}

TEST_F(TaskRemoteTest, AnUpdateThatCannotBeStoredSendsNothing)
{
    signIn(QStringLiteral("80006"));
    // With the task table gone the local write fails, so update returns false before sending
    // anything.
    runSql(QStringLiteral("drop table tb_project_tasks"));
    Owned<IDVNPrjTask> edited = task();
    edited->snapshot();
    edited->setTaskStatus(1);
    EXPECT_FALSE(tasks()->update(edited.get()));
    EXPECT_TRUE(backend().requests(CmdUpdateTask).isEmpty());
    // Nor are its members left behind.
    EXPECT_EQ(memberRows(), QStringList());
}

TEST_F(TaskRemoteTest, ListedTasksAreAppendedInReplyOrder)
{
    signIn(QStringLiteral("80007"));
    pb_clt_t_user reply;
    *reply.mutable_f_task_list()->add_f_tasks() = serverTask("S-2", "P-7");
    *reply.mutable_f_task_list()->add_f_tasks() = serverTask("S-1", "P-7");
    backend().setReply(CmdListTasks, fake::Reply::message(reply));
    TaskList<IDVNPrjTask> listed;
    // A task already in the list stays first; listed tasks are appended after it.
    listed.append(task("held").release());
    ASSERT_TRUE(tasks()->enumTasks(QStringLiteral("P-7"), listed));
    EXPECT_EQ(listed.ids(), QStringList({"held", "S-2", "S-1"}));
    // Listed tasks carry the project id from the answer.
    EXPECT_EQ(listed[1]->projectId(), QStringLiteral("P-7"));
    EXPECT_EQ(taskRows(), QStringList());  // listing stores nothing

    // An accepted but empty answer appends nothing and still returns true.
    backend().setReply(CmdListTasks, fake::Reply());
    ASSERT_TRUE(tasks()->enumTasks(QStringLiteral("P-7"), listed));
    EXPECT_EQ(listed.size(), 3);

    backend().setReply(CmdListTasks, fake::Reply::code(1));
    DebugLog log;
    EXPECT_FALSE(tasks()->enumTasks(QStringLiteral("P-7"), listed));
    // A refusal leaves the list as it was and logs the failure.
    EXPECT_EQ(listed.size(), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("enumTasks failed !")));
}

TEST_F(TaskRemoteTest, OneTaskByIdOrTheBackendsCode)
{
    signIn(QStringLiteral("80008"));
    backend().setReply(CmdGetTask, taskReply(serverTask("T-5")));
    IDVNPrjTask* got = nullptr;
    // 0 means success, and got receives a new task that the caller must free.
    ASSERT_EQ(tasks()->getTask(QStringLiteral("T-5"), got), 0);
    Owned<IDVNPrjTask> owned(got);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->taskId(), QStringLiteral("T-5"));

    // The task was deleted: 2, and the caller's pointer is left alone.
    backend().setReply(CmdGetTask, fake::Reply::code(2));
    IDVNPrjTask* untouched = owned.get();
    DebugLog log;
    // The backend's refusal code is returned as it is.
    EXPECT_EQ(tasks()->getTask(QStringLiteral("T-5"), untouched), 2);
    EXPECT_EQ(untouched, owned.get());
    EXPECT_TRUE(log.contains(QStringLiteral("getTask failed !")));
}

TEST_F(TaskRemoteTest, ReportsAndViewsReplaceTheCallersLists)
{
    signIn(QStringLiteral("80009"));
    pb_clt_t_user reply;
    pb_prj_t_task_details* details = reply.mutable_f_task_details();
    for (const char* id : {"R-1", "R-2"})
        details->add_f_report_list()->set_f_report_id(id);
    details->add_f_view_list();
    backend().setReply(CmdGetReports, fake::Reply::message(reply));
    backend().setReply(CmdGetViews, fake::Reply::message(reply));

    // Both lists are pre-filled, with 5 and 3 entries, so the sizes of 2 and 1 show that the
    // answers replace their contents.
    std::vector<pb_prj_t_task_report> reports(5);
    ASSERT_TRUE(tasks()->getTaskReports(QStringLiteral("T-1"), 0, 100, reports));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].f_report_id(), "R-2");
    std::vector<pb_prj_t_task_view> views(3);
    ASSERT_TRUE(tasks()->getTaskViews(QStringLiteral("T-1"), 1, 100, views));
    EXPECT_EQ(views.size(), 1u);

    backend().setReply(CmdGetReports, fake::Reply::code(1));
    backend().setReply(CmdGetViews, fake::Reply::code(1));
    DebugLog log;
    // A refusal keeps what the previous successful call left in each list.
    EXPECT_FALSE(tasks()->getTaskReports(QStringLiteral("T-1"), 2, 100, reports));
    EXPECT_FALSE(tasks()->getTaskViews(QStringLiteral("T-1"), 1, 100, views));
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_EQ(views.size(), 1u);
    EXPECT_TRUE(log.contains(QStringLiteral("getTaskReports failed !")));
    EXPECT_TRUE(log.contains(QStringLiteral("getTaskViews failed !")));
}

TEST_F(TaskRemoteTest, RefusedCommandsWithoutAnAnswerGiveFalse)
{
    signIn(QStringLiteral("80010"));
    // The same refusal code for the four commands whose success carries no answer.
    for (int command : {CmdAddReport, CmdNotifyTask, CmdRemoveTask, CmdNotifyReceiver})
        backend().setReply(command, fake::Reply::code(4));
    Owned<IDVNPrjTask> doomed = task();
    EXPECT_FALSE(tasks()->remove(doomed.get()));
    EXPECT_FALSE(tasks()->removeTask(QStringLiteral("T-1")));
    EXPECT_EQ(tasks()->addTaskReport(QStringLiteral("T-1"), pb_req_t_task_report()), Creation::Refused);
    EXPECT_FALSE(tasks()->notifyTask(QStringLiteral("T-1"), 2, QStringLiteral("M")));
    EXPECT_FALSE(tasks()->notifyTaskReceiver(QStringLiteral("T-1"), 1, QStringLiteral("2"), QStringLiteral("M")));
    // Removing a task changes the backend only.
    tasks()->saveList({doomed.get()});
    backend().setReply(CmdRemoveTask, fake::Reply());
    EXPECT_TRUE(tasks()->remove(doomed.get()));
    EXPECT_EQ(taskRows(), QStringList{"T-1|2|浇筑 C30 混凝土"});
}

TEST_F(TaskRemoteTest, OfflineEveryAnswerIsAnEmptySuccess)
{
    signIn(QStringLiteral("80011"), ProgramOffline);
    Owned<IDVNPrjTask> created = task("local");
    // Offline, create succeeds without sending anything.
    ASSERT_TRUE(tasks()->create(created.get()));
    // The task takes an empty task message.
    EXPECT_EQ(created->beginTime(), QDateTime::fromSecsSinceEpoch(0));
    EXPECT_TRUE(created->members().isEmpty());
    EXPECT_TRUE(created->attachments().empty());
    EXPECT_EQ(created->sponsor().uin, QStringLiteral("0"));
    // The empty message leaves the id as it was, while begin time, members, attachments and
    // sponsor take the empty message's values.
    EXPECT_EQ(created->taskId(), QStringLiteral("local"));

    TaskList<IDVNPrjTask> listed;
    EXPECT_TRUE(tasks()->enumTasks(QStringLiteral("P-1"), listed));
    EXPECT_TRUE(listed.isEmpty());
    IDVNPrjTask* got = nullptr;
    EXPECT_EQ(tasks()->getTask(QStringLiteral("T-1"), got), 0);
    Owned<IDVNPrjTask> owned(got);
    ASSERT_TRUE(got);
    // getTask returns 0 and a task built from an empty message, so its id is empty.
    EXPECT_EQ(got->taskId(), QString());
    for (int command : kTaskCommands)
        EXPECT_TRUE(backend().requests(command).isEmpty()) << command;
}

TEST_F(TaskRemoteTest, ANeverInitialisedStoragerReachesNoBackend)
{
    signIn(QStringLiteral("80012"));
    // A storager built directly on the shared session but never initialised. Create fails, getTask
    // returns non-zero and leaves got null, and no command reaches the backend.
    PrjTaskStorager storager(sharedSession());
    Owned<IDVNPrjTask> edited = task();
    EXPECT_FALSE(storager.create(edited.get()));
    IDVNPrjTask* got = nullptr;
    EXPECT_NE(storager.getTask(QStringLiteral("T-1"), got), 0);
    EXPECT_EQ(got, nullptr);
    // The update is put back: nothing stays stored.
    edited->snapshot();
    edited->setTaskStatus(1);
    EXPECT_FALSE(storager.update(edited.get()));
    // The update's local write is undone, so neither table keeps a row.
    EXPECT_EQ(taskRows(), QStringList());
    EXPECT_EQ(memberRows(), QStringList());
    for (int command : kTaskCommands)
        EXPECT_TRUE(backend().requests(command).isEmpty()) << command;
}

} // namespace
