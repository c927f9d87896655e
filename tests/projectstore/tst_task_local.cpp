// Plans, plan tasks, project tasks and task members in a real SQLite user
// database: what each storager writes, reads and leaves behind when a step
// fails, and two threads sharing the connection.
#include "ProjectTestEnvironment.h"
#include "TaskFixtures.h"

#include "IDVNPrjTaskStorager.h"
#include "IPlanDataStorager.h"
#include "LocalWriteGroup.h"

#include "details/PrjTaskLocalStorager.h"
#include "details/SharedSession.h"
#include "details/TaskMembers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace taskfixtures;

// Runs the plan and task storagers against a real SQLite user database, provided by the global
// test environment. It then reads the tables back with plain SQL to see exactly what each write
// left. Each test signs in as a user and queries that user's database. Failure paths are forced by
// dropping or renaming tables or by a trigger, and each must leave earlier rows as they were. The
// last test runs a data-store thread and the calling thread against the same shared connection, to
// show that one thread's rollback never undoes the other's update.
auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

// Text with quotes, a statement separator and a comment marker, used as ids and names. The tests
// expect it stored and read back verbatim, with tb_project_tasks still present afterwards.
const QString kHostile = QStringLiteral("x'); drop table tb_project_tasks; --\"");

// Each of these helpers looks up the storager for one kind. storager<T> throws std::bad_cast when
// that kind's storager is not a T, as the first test checks.
IPlanDataStorager* plans()
{
    return ProjectManager::storager<IPlanDataStorager>(ST_PLAN);
}

IDVNPlanTaskStorager* planTasks()
{
    return ProjectManager::storager<IDVNPlanTaskStorager>(ST_PLAN_TASK);
}

IDVNPrjTaskStorager* projectTasks()
{
    return ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
}

// A plan with sponsor 10001, type 3, running from 2016-03-01 to 2016-06-30, whose owning project
// has the given id. Two calls for "P-1" both create successfully below, so each call gets a plan
// id of its own.
Owned<IPlanInfo> newPlan(const char* project)
{
    Owned<IProjectInfo> owner(createNewProject(QStringLiteral("10001")));
    owner->ormObject()->setValue(QStringLiteral("project_id"), QString::fromLatin1(project));
    return Owned<IPlanInfo>(owner->newPlan(QStringLiteral("10001"), 3, PackedDate::fromDate(QDate(2016, 3, 1)),
                                           PackedDate::fromDate(QDate(2016, 6, 30))));
}

// A plan task with its id set and these members.
Owned<IDVNPlanTask> planTask(IPlanInfo& plan, const QString& id, const QStringList& memberIds = {})
{
    // The dates are fixed at 2016-03-02 and 2016-03-05, which pack to 4129163 and 4129175 as the
    // row checks expect.
    Owned<IDVNPlanTask> task(plan.createTask(QStringLiteral("10001"), QStringLiteral("任务 ") + id,
                                             PackedDate::fromDate(QDate(2016, 3, 2)),
                                             PackedDate::fromDate(QDate(2016, 3, 5))));
    // createTask is given no id; this sets the f_task_id that the storagers and member rows key
    // on.
    task->ormObject()->setValue(QStringLiteral("f_task_id"), id);
    for (const QString& uin : memberIds)
        task->addMember(member(uin));
    return task;
}

Owned<IDVNPrjTask> projectTask(const std::string& id, const std::string& project = "P-1")
{
    // Built from the fixture's backend message, so it carries the fixture's fields and members;
    // the member rows checked below are 100 and 20002.
    return Owned<IDVNPrjTask>(createPrjTaskFromPb(serverTask(id, project)));
}

class TaskLocalTest : public ::testing::Test
{
protected:
    void signIn(const QString& user)
    {
        m_user = user;
        // Opens the user's store online; rows() then reads that same user's database through
        // m_user.
        ASSERT_TRUE(ProjectManager::initialize(user, ProgramOnline));
    }

    // Each row comes back as its columns joined with '|', with NULL as the text NULL, in the form
    // the expectations use.
    QStringList rows(const QString& sql) const { return sqliteRows(ProjectTestEnvironment::database(m_user), sql); }
    // Used for statements that return no rows; any returned row fails the check and prints the
    // SQL.
    void runSql(const QString& sql) const { ASSERT_EQ(rows(sql), QStringList()) << sql.toStdString(); }
    QStringList memberRows() const
    {
        return rows(QStringLiteral("select f_task_id, user_id from tb_task_members order by f_task_id, user_id"));
    }

    QString m_user;
};

TEST_F(TaskLocalTest, PlanAndTaskKindsHaveTheirOwnStoragers)
{
    signIn(QStringLiteral("70010"));
    EXPECT_NE(plans(), nullptr);
    EXPECT_NE(planTasks(), nullptr);
    EXPECT_NE(projectTasks(), nullptr);
    try {
        // Asking for the wrong interface throws bad_cast with this exact message, rather than
        // returning null.
        ProjectManager::storager<IPlanDataStorager>(ST_PROJECT);
        ADD_FAILURE() << "the project storager is no plan storager";
    } catch (const std::bad_cast& error) {
        EXPECT_STREQ(error.what(), "storager bad_cast");
    }
    EXPECT_THROW(ProjectManager::storager<IDVNPrjTaskStorager>(ST_PLAN_TASK), std::bad_cast);
    // Plans and plan tasks have nothing to open: any user and state will do.
    EXPECT_TRUE(plans()->initialize(QString(), ProgramOffline));
    EXPECT_TRUE(planTasks()->initialize(QStringLiteral("x"), ProgramState(7)));
}

TEST_F(TaskLocalTest, MemberRowsPerTask)
{
    signIn(QStringLiteral("70001"));
    // A user listed twice is one member.
    EXPECT_TRUE(saveTaskMembers({member("20002"), member("100"), member("20002")}, QStringLiteral("T-1")));
    EXPECT_TRUE(saveTaskMembers({member("300")}, kHostile));
    EXPECT_EQ(memberRows(), QStringList({"T-1|100", "T-1|20002", kHostile + "|300"}));
    QList<ProjectMember> loaded = loadTaskMembers(QStringLiteral("T-1"));
    // Only the set is checked; the load order is not part of the contract.
    EXPECT_EQ(setOf(memberIds(loaded)), QSet<QString>({"20002", "100"}));
    // A row holds the id only.
    EXPECT_EQ(loaded.first().name, QString());

    // Saving replaces; an empty list leaves no row of that task.
    EXPECT_TRUE(saveTaskMembers({member("7")}, QStringLiteral("T-1")));
    // A save deletes the task's earlier rows before inserting, so 100 and 20002 are gone.
    EXPECT_EQ(memberIds(loadTaskMembers(QStringLiteral("T-1"))), QStringList({"7"}));
    EXPECT_TRUE(saveTaskMembers({}, QStringLiteral("T-1")));
    EXPECT_TRUE(loadTaskMembers(QStringLiteral("T-1")).isEmpty());
    EXPECT_EQ(memberRows(), QStringList({kHostile + "|300"}));
    EXPECT_TRUE(loadTaskMembers(QStringLiteral("T-none")).isEmpty());
    // Deleting by the hostile id removes exactly its row and nothing else.
    EXPECT_TRUE(deleteTaskMembers(kHostile));
    EXPECT_EQ(memberRows(), QStringList());

    runSql(QStringLiteral("drop table tb_task_members"));
    // With the table gone, writes report false, and a load gives an empty list rather than an
    // error.
    EXPECT_FALSE(deleteTaskMembers(QStringLiteral("T-1")));
    EXPECT_FALSE(saveTaskMembers({member("7")}, QStringLiteral("T-1")));
    EXPECT_TRUE(loadTaskMembers(QStringLiteral("T-1")).isEmpty());
}

TEST_F(TaskLocalTest, PlansAreStoredReadAndListedPerProject)
{
    signIn(QStringLiteral("70002"));
    Owned<IPlanInfo> plan = newPlan("P-1");
    plan->setPlanName(QStringLiteral("主体 ") + kHostile);
    plan->setEnableEdit(true);
    ASSERT_TRUE(plans()->create(plan.get()));
    // The second create of the same plan fails because its plan_id is already taken.
    EXPECT_FALSE(plans()->create(plan.get()));  // the id is taken
    ASSERT_TRUE(plans()->create(newPlan("P-1").get()));
    ASSERT_TRUE(plans()->create(newPlan("P-2").get()));
    // begin_date is stored as the packed int (4129159 is 2016-03-01 with the whole-day mark),
    // enable_edit as 1, and an enable_comment never set as NULL.
    EXPECT_EQ(rows(QStringLiteral("select project_id, plan_name, plan_type, begin_date, enable_edit, enable_comment "
                                  "from tb_project_plans where plan_id = '%1'")
                       .arg(plan->planId())),
              QStringList{QStringLiteral("P-1|主体 %1|3|%2|1|NULL").arg(kHostile).arg(4129159)});

    Owned<IPlanInfo> loaded(plans()->getPlan(plan->planId()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->planName(), plan->planName());
    EXPECT_EQ(loaded->planType(), 3);
    EXPECT_EQ(loaded->beginDate(), PackedDate::fromDate(QDate(2016, 3, 1)));
    // createDate is today's date, set when the plan was made rather than taken from the test's
    // dates.
    EXPECT_EQ(loaded->createDate(), PackedDate::fromDate(QDate::currentDate()));
    EXPECT_TRUE(loaded->enableEdit());
    EXPECT_FALSE(loaded->enableComment());
    // An unknown id gives nullptr, not an empty plan.
    EXPECT_EQ(plans()->getPlan(QStringLiteral("{no-such-plan}")), nullptr);

    // The iterator is released through IBaseReleaser. current() returns null once past the end,
    // and next() advances and returns the new current, which ends the loop.
    std::unique_ptr<Iterator<IPlanInfo*>, IBaseReleaser> walk(plans()->enumPlans(QStringLiteral("P-1")));
    ASSERT_TRUE(walk);
    QStringList found;
    for (IPlanInfo** current = walk->current(); current; current = walk->next())
        found << (*current)->planId();
    // Two P-1 plans were created; the P-2 plan is filtered out.
    EXPECT_EQ(found.size(), 2);
    EXPECT_TRUE(found.contains(plan->planId()));
    std::unique_ptr<Iterator<IPlanInfo*>, IBaseReleaser> none(plans()->enumPlans(QStringLiteral("P-9")));
    ASSERT_TRUE(none);
    // A project with no plans still gets an iterator, already at its end; nullptr is left for a
    // failed query, checked below.
    EXPECT_TRUE(none->isEnd());

    loaded->setPlanName(QStringLiteral("改"));
    ASSERT_TRUE(plans()->update(loaded.get()));
    EXPECT_EQ(Owned<IPlanInfo>(plans()->getPlan(plan->planId()))->planName(), QStringLiteral("改"));
    ASSERT_TRUE(plans()->remove(loaded.get()));
    EXPECT_EQ(plans()->getPlan(plan->planId()), nullptr);
    // Only the removed plan's row goes; the other P-1 plan and the P-2 plan stay.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_project_plans")), QStringList{"2"});

    runSql(QStringLiteral("drop table tb_project_plans"));
    EXPECT_EQ(plans()->enumPlans(QStringLiteral("P-1")), nullptr);
    EXPECT_FALSE(plans()->create(newPlan("P-1").get()));
}

TEST_F(TaskLocalTest, PlanTaskIsWrittenWithItsMembersAllOrNothing)
{
    signIn(QStringLiteral("70003"));
    Owned<IPlanInfo> plan = newPlan("P-1");
    Owned<IDVNPlanTask> task = planTask(*plan, QStringLiteral("T-1"), {"20002", "100"});
    task->setWps(QStringLiteral("wps"));
    // create writes the task row and its member rows together.
    ASSERT_TRUE(planTasks()->create(task.get()));
    EXPECT_EQ(rows(QStringLiteral("select plan_id, f_task_id, f_task_desc, f_task_begin, f_task_end, f_sponsor, wps "
                                  "from tb_plan_tasks")),
              QStringList{QStringLiteral("%1|T-1|任务 T-1|4129163|4129175|10001|wps").arg(plan->planId())});
    EXPECT_EQ(memberRows(), QStringList({"T-1|100", "T-1|20002"}));

    // A failed row write leaves the members as they were.
    task->clearMembers();
    task->addMember(member("5"));
    // The row insert fails on the taken id before any member is written, so the old member rows
    // stay.
    EXPECT_FALSE(planTasks()->create(task.get()));  // the id is taken
    EXPECT_EQ(memberRows(), QStringList({"T-1|100", "T-1|20002"}));

    // update replaces row and members.
    task->setTaskDesc(QStringLiteral("改"));
    // update rewrites the row and replaces the stored member set with the task's current one.
    ASSERT_TRUE(planTasks()->update(task.get()));
    EXPECT_EQ(rows(QStringLiteral("select f_task_desc from tb_plan_tasks")), QStringList{"改"});
    EXPECT_EQ(memberRows(), QStringList({"T-1|5"}));

    // A failed member write leaves no task row.
    runSql(QStringLiteral("drop table tb_task_members"));
    Owned<IDVNPlanTask> second = planTask(*plan, QStringLiteral("T-2"), {"9"});
    // The member insert fails after the row insert; the row is rolled back, so only T-1 remains.
    EXPECT_FALSE(planTasks()->create(second.get()));
    EXPECT_EQ(rows(QStringLiteral("select f_task_id from tb_plan_tasks")), QStringList{"T-1"});
}

TEST_F(TaskLocalTest, PlanTasksAreListedWithTheirMembers)
{
    signIn(QStringLiteral("70004"));
    Owned<IPlanInfo> plan = newPlan("P-1");
    Owned<IPlanInfo> other = newPlan("P-1");
    ASSERT_TRUE(planTasks()->create(planTask(*plan, QStringLiteral("T-1"), {"20002", "100"}).get()));
    ASSERT_TRUE(planTasks()->create(planTask(*plan, QStringLiteral("T-2")).get()));
    ASSERT_TRUE(planTasks()->create(planTask(*other, QStringLiteral("T-3"), {"7"}).get()));

    TaskList<IDVNPlanTask> tasks;
    // enumTasks appends to the list: the two tasks already in it stay first and are not cleared.
    tasks.append(planTask(*other, QStringLiteral("held-1")).release());
    tasks.append(planTask(*other, QStringLiteral("held-2")).release());
    ASSERT_TRUE(planTasks()->enumTasks(plan->planId(), tasks));
    ASSERT_EQ(tasks.size(), 4);
    EXPECT_EQ(tasks.ids().mid(0, 2), QStringList({"held-1", "held-2"}));
    EXPECT_EQ(setOf(tasks.ids().mid(2)), QSet<QString>({"T-1", "T-2"}));
    for (IDVNPlanTask* task : tasks.mid(2)) {
        EXPECT_EQ(task->beginDate(), PackedDate::fromDate(QDate(2016, 3, 2)));
        EXPECT_EQ(task->sponsorId(), QStringLiteral("10001"));
        // Members are loaded for each task; T-2 has none and comes back with an empty list.
        EXPECT_EQ(setOf(memberIds(task->members())),
                  task->taskId() == QLatin1String("T-1") ? QSet<QString>({"20002", "100"}) : QSet<QString>());
    }

    TaskList<IDVNPlanTask> none;
    // An unknown plan counts as success and appends nothing.
    EXPECT_TRUE(planTasks()->enumTasks(QStringLiteral("{no-plan}"), none));
    EXPECT_TRUE(none.isEmpty());

    runSql(QStringLiteral("drop table tb_plan_tasks"));
    TaskList<IDVNPlanTask> kept;
    kept.append(planTask(*other, QStringLiteral("held")).release());
    // A failed query returns false and leaves the list as it was, not partly filled.
    EXPECT_FALSE(planTasks()->enumTasks(plan->planId(), kept));
    EXPECT_EQ(kept.ids(), QStringList{"held"});
}

TEST_F(TaskLocalTest, SaveTasksReplacesAPlansTasksWhole)
{
    signIn(QStringLiteral("70005"));
    Owned<IPlanInfo> plan = newPlan("P-1");
    Owned<IPlanInfo> other = newPlan("P-1");
    ASSERT_TRUE(planTasks()->create(planTask(*plan, QStringLiteral("old")).get()));
    ASSERT_TRUE(planTasks()->create(planTask(*other, QStringLiteral("other"), {"1"}).get()));
    // Reads only this plan's rows, so the other plan's task never appears here.
    const auto planRows = [&] {
        return rows(QStringLiteral("select f_task_id from tb_plan_tasks where plan_id = '%1' order by f_task_id")
                        .arg(plan->planId()));
    };

    std::vector<Owned<IDVNPlanTask>> owned;
    QList<IDVNPlanTask*> list;
    for (const char* id : {"A", "B", "C"}) {
        owned.push_back(planTask(*plan, QString::fromLatin1(id), {QStringLiteral("2") + QLatin1String(id)}));
        list.append(owned.back().get());
    }
    // saveTasks replaces the plan's task rows and their member rows with the list, in one
    // transaction.
    ASSERT_TRUE(planTasks()->saveTasks(plan->planId(), list));
    EXPECT_EQ(planRows(), QStringList({"A", "B", "C"}));
    // The other plan's member row survives, because only members of this plan's tasks are
    // replaced.
    EXPECT_EQ(memberRows(), QStringList({"A|2A", "B|2B", "C|2C", "other|1"}));

    // A failure in the middle of the list leaves the plan's tasks as they were.
    struct Failure
    {
        const char* what;
        std::function<void(QList<IDVNPlanTask*>&, std::vector<Owned<IDVNPlanTask>>&)> inject;
    };
    // Each case puts a valid X at the front and adds a bad task after it. X is written before the
    // failure, so the check also proves that X is rolled back.
    const Failure failures[] = {
        {"a task id twice",
         [&](QList<IDVNPlanTask*>& tasks, std::vector<Owned<IDVNPlanTask>>& keep) {
             keep.push_back(planTask(*plan, QStringLiteral("D")));
             tasks.insert(1, keep.back().get());
             keep.push_back(planTask(*plan, QStringLiteral("D")));
             tasks.append(keep.back().get());
         }},
        {"a task without an id",
         [&](QList<IDVNPlanTask*>& tasks, std::vector<Owned<IDVNPlanTask>>& keep) {
             keep.push_back(planTask(*plan, QStringLiteral("E")));
             // Removing the key leaves the task with no id at all, rather than an empty one.
             keep.back()->ormObject()->rMetaData().remove(QStringLiteral("f_task_id"));
             tasks.insert(1, keep.back().get());
         }},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        std::vector<Owned<IDVNPlanTask>> keep;
        QList<IDVNPlanTask*> tasks;
        keep.push_back(planTask(*plan, QStringLiteral("X"), {"9"}));
        tasks.append(keep.back().get());
        failure.inject(tasks, keep);
        EXPECT_FALSE(planTasks()->saveTasks(plan->planId(), tasks));
        EXPECT_EQ(planRows(), QStringList({"A", "B", "C"}));
        EXPECT_EQ(memberRows(), QStringList({"A|2A", "B|2B", "C|2C", "other|1"}));
    }

    // A member write that fails rolls the whole save back too.
    runSql(QStringLiteral("alter table tb_task_members rename to tb_task_members_gone"));
    DebugLog log;
    EXPECT_FALSE(planTasks()->saveTasks(plan->planId(), {owned[0].get()}));
    // The failure is logged; the rename is undone before the check so that the read finds the
    // table again.
    EXPECT_TRUE(log.contains(QStringLiteral("save tasks error")));
    runSql(QStringLiteral("alter table tb_task_members_gone rename to tb_task_members"));
    EXPECT_EQ(planRows(), QStringList({"A", "B", "C"}));

    // An empty list empties the plan, and only that plan.
    ASSERT_TRUE(planTasks()->saveTasks(plan->planId(), {}));
    EXPECT_EQ(planRows(), QStringList());
    EXPECT_EQ(rows(QStringLiteral("select f_task_id from tb_plan_tasks")), QStringList{"other"});
}

TEST_F(TaskLocalTest, RemovingAPlanTaskDeletesRowThenMembers)
{
    signIn(QStringLiteral("70006"));
    Owned<IPlanInfo> plan = newPlan("P-1");
    Owned<IDVNPlanTask> first = planTask(*plan, QStringLiteral("T-1"), {"1", "2"});
    Owned<IDVNPlanTask> second = planTask(*plan, QStringLiteral("T-2"), {"3"});
    ASSERT_TRUE(planTasks()->create(first.get()));
    ASSERT_TRUE(planTasks()->create(second.get()));
    // remove deletes the row and then that task's member rows.
    ASSERT_TRUE(planTasks()->remove(first.get()));
    EXPECT_EQ(rows(QStringLiteral("select f_task_id from tb_plan_tasks")), QStringList{"T-2"});
    EXPECT_EQ(memberRows(), QStringList({"T-2|3"}));

    // The row cannot go: the members stay.
    runSql(QStringLiteral("alter table tb_plan_tasks rename to tb_plan_tasks_gone"));
    // The row delete fails first, so the members step is never reached.
    EXPECT_FALSE(planTasks()->remove(second.get()));
    EXPECT_EQ(memberRows(), QStringList({"T-2|3"}));
    runSql(QStringLiteral("alter table tb_plan_tasks_gone rename to tb_plan_tasks"));

    // The row goes but the members cannot: false, the row is gone.
    runSql(QStringLiteral("drop table tb_task_members"));
    // remove reports false, yet the row delete has already taken effect.
    EXPECT_FALSE(planTasks()->remove(second.get()));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_plan_tasks")), QStringList{"0"});
}

TEST_F(TaskLocalTest, ProjectTaskRowsForTheSynchronisation)
{
    signIn(QStringLiteral("70007"));
    std::vector<Owned<IDVNPrjTask>> owned;
    QList<IDVNPrjTask*> list;
    // Three P-1 tasks, the hostile id among them, plus one P-2 task that shows removal leaves
    // other projects alone.
    for (const std::string& id : {std::string("T-1"), std::string("T-2"), kHostile.toStdString()}) {
        owned.push_back(projectTask(id));
        list.append(owned.back().get());
    }
    owned.push_back(projectTask("T-9", "P-2"));
    list.append(owned.back().get());
    // saveList returns nothing, so its results are read from the tables.
    projectTasks()->saveList(list);
    // Rows only: the members are not written by a list save.
    EXPECT_EQ(memberRows(), QStringList());
    // Times are stored as local "yyyy-MM-dd hh:mm:ss" text, not as packed ints like the plan task
    // dates.
    EXPECT_EQ(rows(QStringLiteral("select f_prj_id, f_task_desc, f_task_begin, f_task_end, f_sponsor, create_time, "
                                  "f_task_status, f_task_desc_type, f_task_type, f_position from tb_project_tasks "
                                  "where f_task_id = 'T-1'")),
              QStringList{"P-1|浇筑 C30 混凝土|2016-03-01 00:00:00|2016-03-01 18:00:00|10001|"
                          "2016-03-01 00:00:00|2|3|4|3 号楼"});

    // Saved again with new values: one row each, replaced.
    owned[0]->setTaskStatus(1);
    // Saving again replaces rows by id: T-1 becomes status 1, and the tasks not in this list keep
    // status 2.
    projectTasks()->saveList({owned[0].get()});
    EXPECT_EQ(rows(QStringLiteral("select f_task_id, f_task_status from tb_project_tasks where f_prj_id = 'P-1' "
                                  "order by f_task_id")),
              QStringList({"T-1|1", "T-2|2", kHostile + "|2"}));
    // An empty list writes nothing and must not fail.
    projectTasks()->saveList({});

    // enumLocalTaskIds appends after the existing entry, as enumTasks does.
    std::list<std::string> ids{"held"};
    ASSERT_TRUE(projectTasks()->enumLocalTaskIds(QStringLiteral("P-1"), ids));
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(ids.front(), "held");
    EXPECT_EQ(std::set<std::string>(std::next(ids.begin()), ids.end()),
              std::set<std::string>({"T-1", "T-2", kHostile.toStdString()}));

    // Removing keeps the member rows and the tasks not named.
    ASSERT_TRUE(saveTaskMembers({member("5")}, QStringLiteral("T-1")));
    // Only the named rows go, including the hostile id, and member rows are kept. The empty call
    // after it removes nothing.
    projectTasks()->removeLocalTasks(m_user, {"T-1", kHostile.toStdString()});
    projectTasks()->removeLocalTasks(m_user, {});
    EXPECT_EQ(rows(QStringLiteral("select f_task_id from tb_project_tasks order by f_task_id")),
              QStringList({"T-2", "T-9"}));
    EXPECT_EQ(memberRows(), QStringList({"T-1|5"}));

    runSql(QStringLiteral("drop table tb_project_tasks"));
    std::list<std::string> untouched{"held"};
    EXPECT_FALSE(projectTasks()->enumLocalTaskIds(QStringLiteral("P-1"), untouched));
    EXPECT_EQ(untouched, std::list<std::string>{"held"});
    DebugLog log;
    // A failed remove is logged, not thrown.
    EXPECT_NO_THROW(projectTasks()->removeLocalTasks(m_user, {"T-2"}));
    EXPECT_TRUE(log.contains(QStringLiteral("removeLocalTasks failed")));
}

// Tasks from the backend with every field, none, odd texts and times at the
// edges: the rows a list save writes of the tasks made from them.
std::vector<pb_prj_t_task> oddServerTasks()
{
    std::vector<pb_prj_t_task> tasks;
    tasks.push_back(serverTask("T-full"));
    // A message with only an id: every other field takes its protobuf default.
    pb_prj_t_task bare;
    bare.set_f_task_id("T-bare");
    tasks.push_back(bare);
    pb_prj_t_task texts = serverTask(kHostile.toStdString());
    // The explicit length keeps the embedded NUL byte, which the char* constructor alone would
    // stop at.
    texts.set_f_task_desc(std::string("前\0后", 7));
    // Position bytes that are not valid UTF-8.
    texts.set_f_position("\xff\xfe 坏");
    // A sponsor uid of -1 and cleared task and description types exercise the signed and unset
    // paths.
    texts.mutable_f_sponsor()->set_f_uid(-1);
    texts.clear_f_task_type();
    texts.clear_f_task_desc_type();
    tasks.push_back(texts);
    // Negative on the wire: the last 32-bit seconds, in 2038 and 2106.
    const std::pair<int, int> times[] = {{0, -1}, {int(0x80000000u), 2145916799},
                                         {1711846799, 1711846800}, {1729990799, 1729990800}};
    for (const auto& [begin, end] : times) {
        // Each begin/end pair gets a task id of its own, built from the begin value.
        pb_prj_t_task timed = serverTask("T-" + std::to_string(begin));
        timed.set_f_task_begin(begin);
        timed.set_f_task_end(end);
        tasks.push_back(timed);
    }
    return tasks;
}

// Inside a write group a list save is one step of the group's transaction: it
// neither ends the group nor rolls back what the group wrote before it.
TEST_F(TaskLocalTest, AListSaveInsideAWriteGroupLandsWithTheGroup)
{
    signIn(QStringLiteral("70013"));
    Owned<IDVNPrjTask> first = projectTask("T-1");
    Owned<IDVNPrjTask> second = projectTask("T-2");
    {
        // The group is opened before both saves so that they run inside its transaction.
        LocalWriteGroup group;
        projectTasks()->saveList({first.get()});
        projectTasks()->saveList({second.get()});
        // commit must succeed after two list saves, showing that neither saveList ended the group
        // early.
        EXPECT_TRUE(group.commit());
    }
    EXPECT_EQ(rows(QStringLiteral("select f_task_id from tb_project_tasks order by f_task_id")),
              QStringList({"T-1", "T-2"}));
}

TEST_F(TaskLocalTest, ServerTasksAreWrittenAsTheirTasksWouldBe)
{
    signIn(QStringLiteral("70010"));
    const std::vector<pb_prj_t_task> tasks = oddServerTasks();
    // saveServerTasks takes the protobuf list directly, without building task objects.
    google::protobuf::RepeatedPtrField<pb_prj_t_task> list(tasks.begin(), tasks.end());
    // typeof plus hex compares the storage class and the exact bytes, so a difference between the
    // two write paths shows up even when the text looks the same.
    const QString everyColumn = QStringLiteral(
        "select typeof(f_task_id) || hex(f_task_id), typeof(f_prj_id) || hex(f_prj_id), "
        "typeof(f_task_desc) || hex(f_task_desc), typeof(f_task_begin) || hex(f_task_begin), "
        "typeof(f_task_end) || hex(f_task_end), typeof(f_sponsor) || hex(f_sponsor), "
        "typeof(create_time) || hex(create_time), typeof(f_task_status) || hex(f_task_status), "
        "typeof(f_task_desc_type) || hex(f_task_desc_type), typeof(f_task_type) || hex(f_task_type), "
        "typeof(f_position) || hex(f_position), f_task_begin, f_task_end from tb_project_tasks order by f_task_id");
    // Written over rows of the same ids with every field set, which are
    // replaced whole.
    const auto storedEarlier = [&] {
        // Clears the table and writes full rows for each id, so the next write must replace every
        // column, including those the odd tasks leave unset.
        runSql(QStringLiteral("delete from tb_project_tasks"));
        TaskList<IDVNPrjTask> earlier;
        for (const pb_prj_t_task& task : tasks)
            earlier << createPrjTaskFromPb(serverTask(task.f_task_id()));
        projectTasks()->saveList(earlier);
    };
    // TZ is changed for the whole process; the caller's value is put back after the loop.
    const QByteArray callersZone = qgetenv("TZ");
    for (const char* zone : {"Asia/Shanghai", "Europe/Berlin"}) {
        qputenv("TZ", zone);
        // tzset makes the C library read TZ again, so local-time conversions use the new zone.
        tzset();
        storedEarlier();
        {
            TaskList<IDVNPrjTask> objects;
            for (const pb_prj_t_task& task : tasks)
                objects << createPrjTaskFromPb(task);
            projectTasks()->saveList(objects);
        }
        // The expected rows come from saveList of task objects built from the same messages;
        // saveServerTasks must produce identical bytes.
        const QStringList expected = rows(everyColumn);
        ASSERT_EQ(expected.size(), int(tasks.size())) << zone;
        storedEarlier();
        projectTasks()->saveServerTasks(m_user, list);
        EXPECT_EQ(rows(everyColumn), expected) << zone;
    }
    // Berlin's summer time begins between the two.
    EXPECT_EQ(rows(QStringLiteral("select f_task_begin, f_task_end from tb_project_tasks "
                                  "where f_task_id = 'T-1711846799'")),
              QStringList{"2024-03-31 01:59:59|2024-03-31 03:00:00"});
    // Restores the caller's zone so later tests run in it again.
    qputenv("TZ", callersZone);
    tzset();
    // Rows only: the members stay as they were.
    EXPECT_EQ(memberRows(), QStringList());
}

TEST_F(TaskLocalTest, AProjectsTasksAreFoundByTheirIndex)
{
    // SQLite's plan text names the index a query uses; a full table scan would name none.
    const QString plan = QStringLiteral("explain query plan select f_task_id from tb_project_tasks where f_prj_id = 'P'");
    const auto usesIndex = [&] { return rows(plan).join(QLatin1Char(' ')).contains(QLatin1String("INDEX tb_project_tasks_by_project (")); };
    signIn(QStringLiteral("70012"));
    EXPECT_TRUE(usesIndex()) << rows(plan).join(QLatin1Char(' ')).toStdString();
    // A database made before the index gets it when it opens.
    runSql(QStringLiteral("drop index tb_project_tasks_by_project"));
    // Reopening the store runs its set-up again, which must recreate the dropped index.
    ProjectManager::unInitialize();
    signIn(QStringLiteral("70012"));
    EXPECT_TRUE(usesIndex()) << rows(plan).join(QLatin1Char(' ')).toStdString();
}

TEST_F(TaskLocalTest, ServerTasksAreWrittenAllOrNothing)
{
    signIn(QStringLiteral("70011"));
    TaskList<IDVNPrjTask> earlier;
    earlier << createPrjTaskFromPb(serverTask("T-1"));
    projectTasks()->saveList(earlier);
    // The trigger aborts the insert of T-bad, so the third write of the batch fails.
    runSql(QStringLiteral("create trigger refuse before insert on tb_project_tasks when new.f_task_id = 'T-bad' "
                          "begin select raise(abort, 'refused'); end"));
    google::protobuf::RepeatedPtrField<pb_prj_t_task> list;
    for (const char* id : {"T-1", "T-2", "T-bad", "T-3"}) {
        *list.Add() = serverTask(id);
        // Every message gets status 1, so any row this batch wrote would show 1 instead of the
        // fixture's 2.
        list.rbegin()->set_f_task_status(1);
    }
    DebugLog log;
    projectTasks()->saveServerTasks(m_user, list);
    EXPECT_TRUE(log.contains(QStringLiteral("saveServerTasks failed")));
    // T-1 keeps status 2 and T-2 is absent, so the writes made before the refusal were rolled back
    // too.
    EXPECT_EQ(rows(QStringLiteral("select f_task_id, f_task_status from tb_project_tasks order by f_task_id")),
              QStringList{"T-1|2"});

    // Nothing to write, nothing written; the list after the refusal is.
    projectTasks()->saveServerTasks(m_user, {});
    // Removes T-bad at index 2; the three that remain then go through.
    list.DeleteSubrange(2, 1);
    projectTasks()->saveServerTasks(m_user, list);
    EXPECT_EQ(rows(QStringLiteral("select f_task_id, f_task_status from tb_project_tasks order by f_task_id")),
              QStringList({"T-1|1", "T-2|1", "T-3|1"}));
}

TEST_F(TaskLocalTest, StoredProjectTasksComeBackWithTheirMembers)
{
    signIn(QStringLiteral("70008"));
    // Built directly on the shared session rather than through ProjectManager. Its create writes
    // member rows as well, unlike saveList.
    PrjTaskLocalStorager local(sharedSession());
    Owned<IDVNPrjTask> task = projectTask("T-1");
    ASSERT_TRUE(local.create(task.get()));
    ASSERT_TRUE(local.create(projectTask("T-2").get()));
    ASSERT_TRUE(local.create(projectTask("T-3", "P-2").get()));
    EXPECT_EQ(memberRows(), QStringList({"T-1|100", "T-1|20002", "T-2|100", "T-2|20002", "T-3|100", "T-3|20002"}));

    TaskList<IDVNPrjTask> tasks;
    // Only P-1's tasks are returned; T-3 belongs to P-2.
    ASSERT_TRUE(local.enumTasks(QStringLiteral("P-1"), tasks));
    ASSERT_EQ(setOf(tasks.ids()), QSet<QString>({"T-1", "T-2"}));
    IDVNPrjTask* loaded = tasks.first();
    // Times come back unchanged after the trip through the text columns.
    EXPECT_EQ(loaded->beginTime(), task->beginTime());
    EXPECT_EQ(loaded->endTime(), task->endTime());
    EXPECT_EQ(loaded->createTime(), task->createTime());
    EXPECT_EQ(loaded->taskStatus(), 2);
    EXPECT_EQ(loaded->descType(), 3);
    EXPECT_EQ(loaded->position(), QStringLiteral("3 号楼"));
    EXPECT_EQ(setOf(memberIds(loaded->members())), QSet<QString>({"20002", "100"}));

    // A plain remove leaves the member rows.
    ASSERT_TRUE(local.remove(task.get()));
    // Unlike the plan-task remove, this remove deletes the row only.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_task_members where f_task_id = 'T-1'")), QStringList{"2"});
    TaskList<IDVNPrjTask> none;
    EXPECT_TRUE(local.enumTasks(QStringLiteral("P-9"), none));
    EXPECT_TRUE(none.isEmpty());

    // What is stored can be put back: a row with its members, or no row.
    const PrjTaskLocalStorager::StoredTask before = local.stored(QStringLiteral("T-2"));
    const PrjTaskLocalStorager::StoredTask absent = local.stored(QStringLiteral("T-new"));
    Owned<IDVNPrjTask> edited = projectTask("T-2");
    edited->setTaskStatus(1);
    edited->clearMembers();
    ASSERT_TRUE(local.update(edited.get()));
    ASSERT_TRUE(local.create(projectTask("T-new").get()));
    const PrjTaskLocalStorager::StoredTask editedRows = local.stored(QStringLiteral("T-2"));
    const PrjTaskLocalStorager::StoredTask createdRows = local.stored(QStringLiteral("T-new"));
    // Only while the rows still hold what was written.
    EXPECT_EQ(local.restore(before, createdRows), PrjTaskLocalStorager::Restore::ChangedMeanwhile);
    ASSERT_EQ(local.restore(before, editedRows), PrjTaskLocalStorager::Restore::Done);
    // Restoring a snapshot that had no row deletes the created row and its members.
    ASSERT_EQ(local.restore(absent, createdRows), PrjTaskLocalStorager::Restore::Done);
    // T-2 is back at status 2 and T-new is gone; T-3 was never touched.
    EXPECT_EQ(rows(QStringLiteral("select f_task_id, f_task_status, f_task_begin from tb_project_tasks "
                                  "order by f_task_id")),
              QStringList({"T-2|2|2016-03-01 00:00:00", "T-3|2|2016-03-01 00:00:00"}));
    // T-2's members are back after update had cleared them, and T-new left none behind.
    EXPECT_EQ(rows(QStringLiteral("select user_id from tb_task_members where f_task_id in ('T-2', 'T-new') "
                                  "order by user_id")),
              QStringList({"100", "20002"}));
}

TEST_F(TaskLocalTest, UpdatesAndListSavesNeverShareATransaction)
{
    signIn(QStringLiteral("70009"));
    // Clears the recorded backend requests so that the update count below belongs to this test
    // alone.
    ProjectTestEnvironment::backend().clear();
    Owned<IPlanInfo> plan = newPlan("P-B");
    std::atomic<bool> done{false};
    std::atomic<int> listSaves{0};
    std::atomic<int> refusedSaves{0};
    // The data-store thread: whole lists of project tasks, and plan saves that
    // fail at their end and roll back.
    std::thread dataStore([&] {
        int round = 0;
        // Runs until the edits are done and at least 20 rounds have passed, so saves overlap the
        // edits and go on after them.
        while (!done || round < 20) {
            std::vector<Owned<IDVNPrjTask>> owned;
            QList<IDVNPrjTask*> list;
            for (int i = 0; i < 25; ++i) {
                owned.push_back(projectTask("B-" + std::to_string(i), "P-B"));
                owned.back()->setTaskStatus(round);
                list.append(owned.back().get());
            }
            projectTasks()->saveList(list);
            ++listSaves;
            std::vector<Owned<IDVNPlanTask>> planOwned;
            QList<IDVNPlanTask*> planList;
            for (int i = 0; i < 25; ++i) {
                // i % 24 repeats PT-0 as the 25th task, so every plan save fails at its last
                // insert and rolls back.
                planOwned.push_back(planTask(*plan, QStringLiteral("PT-%1").arg(i % 24), {"1"}));
                planList.append(planOwned.back().get());
            }
            if (!planTasks()->saveTasks(plan->planId(), planList))
                ++refusedSaves;
            ++round;
        }
    });
    // The user-interface thread: a task edited and saved again and again.
    int accepted = 0;
    const int edits = 60;
    for (int i = 1; i <= edits; ++i) {
        Owned<IDVNPrjTask> task = projectTask("UI-1", "P-A");
        task->snapshot();
        task->setTaskType(100 + i);
        task->clearMembers();
        task->addMember(member(QString::number(i)));
        // Each update must succeed while the other thread writes and rolls back on the same
        // connection.
        if (projectTasks()->update(task.get()))
            ++accepted;
    }
    done = true;
    dataStore.join();

    EXPECT_EQ(accepted, edits);
    // Each accepted update sent exactly one update request to the backend.
    EXPECT_EQ(ProjectTestEnvironment::backend().requests(CmdUpdateTask).size(), edits);
    // Every plan save was refused, as the repeated PT-0 requires.
    EXPECT_EQ(refusedSaves.load(), listSaves.load());
    // Nothing of an update was rolled back with another thread's transaction.
    EXPECT_EQ(rows(QStringLiteral("select f_task_type from tb_project_tasks where f_task_id = 'UI-1'")),
              QStringList{QString::number(100 + edits)});
    // The last edit's type (100 + 60) and its single member 60 remain, so no update was undone by
    // the other thread's rollbacks.
    EXPECT_EQ(rows(QStringLiteral("select user_id from tb_task_members where f_task_id = 'UI-1'")),
              QStringList{QString::number(edits)});
    // All 25 list tasks carry the last round's status, listSaves - 1, because rounds count from 0.
    EXPECT_EQ(rows(QStringLiteral("select count(*), min(f_task_status), max(f_task_status) from tb_project_tasks "
                                  "where f_prj_id = 'P-B'")),
              QStringList{QStringLiteral("25|%1|%1").arg(listSaves.load() - 1)});
    // The refused plan saves left no plan task rows and no PT member rows.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_plan_tasks")), QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("select count(*) from tb_task_members where f_task_id like 'PT-%'")),
              QStringList{"0"});
}

} // namespace
