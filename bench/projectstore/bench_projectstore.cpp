// Two cases of the project data layer, each against a raw baseline in the
// same run, in alternating rounds; prints the median ratio of each.
//
// Saving 10,000 tasks of a plan, three members each, through the plan-task
// storager (one transaction: the plan's old rows out, every task row and its
// member rows in), against raw SQLite prepared inserts of the same rows in one
// transaction.
//
// Creating a task in a project of 10,000 tasks, which the client has listed,
// through the project-task storager, against sending the same request on a
// protocol client of its own; both against the fake backend on loopback.
#include "FakeBackend.h"
#include "HXRClient.h"
#include "IDVNPrjTaskStorager.h"
#include "IPlanDataStorager.h"
#include "IProjectInfo.h"
#include "BenchMain.h"
#include "PairedRounds.h"
#include "ProgramFolder.h"
#include "ProjectManager.h"
#include "TaskBoard.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTasks = 10000;
constexpr int kMembersPerTask = 3;
const char kUser[] = "90001";
const char kProject[] = "P-bench";

struct TaskData
{
    std::string id;
    std::string desc;
    std::string sponsor;
    std::string createTime;
    int begin;
    int end;
    std::vector<std::string> members;
};

// A task of the project as the backend holds it, begun now.
pb_prj_t_task_details projectTask(int i)
{
    pb_prj_t_task_details details;
    pb_prj_t_task& task = *details.mutable_f_task();
    task.set_f_task_id("T-bench-" + std::to_string(i));
    task.set_f_prj_id(kProject);
    task.set_f_task_type(1);
    task.set_f_task_desc("第 " + std::to_string(i) + " 项：钢筋绑扎与验收");
    task.set_f_task_desc_type(1);
    task.set_f_position("三号楼");
    task.mutable_f_sponsor()->set_f_uid(std::stoi(kUser));
    task.add_f_members()->set_f_uid(10001 + i % 50);
    task.set_f_task_begin(int(QDateTime::currentSecsSinceEpoch()));
    task.set_f_task_end(int(QDateTime::currentSecsSinceEpoch()) + 7 * 86400);
    return details;
}

// A program folder with the driver and the template and the fake backend's
// address, the user's database open through ProjectManager, the plan tasks to
// write (as objects and as raw rows), and the project's tasks on the backend.
struct Fixture
{
    QTemporaryDir folder;
    fake::FakeBackend backend;
    fake::TaskBoard board;
    std::string planId;
    std::vector<TaskData> data;
    std::vector<std::unique_ptr<IDVNPlanTask, IBaseReleaser>> objects;
    QList<IDVNPlanTask*> tasks;

    Fixture()
    {
        const QDir built(QStringLiteral(KX_PROGRAM_DIR));
        QDir root(folder.path());
        root.mkpath(QStringLiteral("DBDrivers"));
        root.mkpath(QStringLiteral("UserData"));
        for (const QString& name : QDir(built.filePath("DBDrivers")).entryList(QDir::Files))
            QFile::copy(built.filePath("DBDrivers/" + name), root.filePath("DBDrivers/" + name));
        QFile::copy(built.filePath("UserData/data_template.db"), root.filePath("UserData/data_template.db"));
        if (!backend.start() || !backend.writeClientConfig(folder.path()))
            fail("cannot start the fake backend");
        for (int i = 0; i < kTasks; ++i)
            board.addTask(projectTask(i));
        // Every creation is answered with the same new task: the board would
        // grow with each one, and with it what it pushes after each.
        pb_clt_t_user made;
        *made.mutable_f_task_details() = projectTask(kTasks);
        backend.setReply(CmdCreateTask, fake::Reply::message(made));
        board.install(backend);
        ProgramFolder::setPath(folder.path());
        if (!ProjectManager::initialize(QString::fromLatin1(kUser), ProgramOnline))
            fail("cannot open the user's database");
        // The task page lists the project's tasks when it shows them.
        QList<IDVNPrjTask*> listed;
        if (!ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK)
                 ->enumTasks(QString::fromLatin1(kProject), listed)
            || listed.size() != kTasks)
            fail("cannot list the project's tasks");
        for (IDVNPrjTask* task : listed)
            task->release();

        std::unique_ptr<IProjectInfo, IBaseReleaser> project(createNewProject(QStringLiteral("10001")));
        std::unique_ptr<IPlanInfo, IBaseReleaser> plan(project->newPlan(
            QStringLiteral("10001"), 1, PackedDate::fromDate(QDate(2016, 3, 1)), PackedDate::fromDate(QDate(2016, 12, 31))));
        planId = plan->planId().toStdString();
        data.reserve(kTasks);
        for (int i = 0; i < kTasks; ++i) {
            const PackedDate begin = PackedDate::fromDate(QDate(2016, 3, 1).addDays(i % 300));
            const PackedDate end = PackedDate::fromDate(QDate(2016, 3, 8).addDays(i % 300));
            std::unique_ptr<IDVNPlanTask, IBaseReleaser> task(plan->createTask(
                QString::number(10001 + i % 50), QStringLiteral("第 %1 项：钢筋绑扎与验收").arg(i), begin, end));
            TaskData row;
            row.id = task->taskId().toStdString();
            row.desc = task->taskDesc().toStdString();
            row.sponsor = task->sponsorId().toStdString();
            row.createTime = task->createTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            row.begin = begin.toInt();
            row.end = end.toInt();
            for (int m = 0; m < kMembersPerTask; ++m) {
                const QString uin = QString::number(20000 + (i * kMembersPerTask + m) % 997);
                ProjectMember member;
                member.uin = uin;
                task->addMember(member);
                row.members.push_back(uin.toStdString());
            }
            tasks.append(task.get());
            objects.push_back(std::move(task));
            data.push_back(std::move(row));
        }
    }

    ~Fixture()
    {
        ProjectManager::unInitialize();
        backend.stop();
    }

    static void fail(const char* what)
    {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }

    QString databasePath() const { return folder.path() + "/UserData/" + kUser + "/data.db"; }
};

Fixture* g_fixture = nullptr;

sqlite3* openRaw()
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(g_fixture->databasePath().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK)
        std::abort();
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void emptyTables(sqlite3* db)
{
    sqlite3_exec(db, "delete from tb_plan_tasks; delete from tb_task_members;", nullptr, nullptr, nullptr);
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void step(sqlite3_stmt* statement)
{
    if (sqlite3_step(statement) != SQLITE_DONE)
        std::abort();
    sqlite3_reset(statement);
}

void rawInsertAll(sqlite3* db)
{
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    sqlite3_stmt* task = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into tb_plan_tasks(plan_id, f_task_id, f_task_desc, f_task_begin, f_task_end, "
                       "f_sponsor, create_time) values(?, ?, ?, ?, ?, ?, ?)",
                       -1, &task, nullptr);
    sqlite3_stmt* member = nullptr;
    sqlite3_prepare_v2(db, "insert into tb_task_members(f_task_id, user_id) values(?, ?)", -1, &member, nullptr);
    for (const TaskData& row : g_fixture->data) {
        bindText(task, 1, g_fixture->planId);
        bindText(task, 2, row.id);
        bindText(task, 3, row.desc);
        sqlite3_bind_int(task, 4, row.begin);
        sqlite3_bind_int(task, 5, row.end);
        bindText(task, 6, row.sponsor);
        bindText(task, 7, row.createTime);
        step(task);
        for (const std::string& user : row.members) {
            bindText(member, 1, row.id);
            bindText(member, 2, user);
            step(member);
        }
    }
    sqlite3_finalize(task);
    sqlite3_finalize(member);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

void BM_RawTaskInserts(benchmark::State& state)
{
    sqlite3* db = openRaw();
    for (auto _ : state) {
        state.PauseTiming();
        emptyTables(db);
        state.ResumeTiming();
        rawInsertAll(db);
    }
    emptyTables(db);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kTasks);
}

void BM_SaveTasks(benchmark::State& state)
{
    IDVNPlanTaskStorager* storager = ProjectManager::storager<IDVNPlanTaskStorager>(ST_PLAN_TASK);
    sqlite3* db = openRaw();
    for (auto _ : state) {
        state.PauseTiming();
        emptyTables(db);
        state.ResumeTiming();
        if (!storager->saveTasks(QString::fromStdString(g_fixture->planId), g_fixture->tasks))
            state.SkipWithError("saveTasks failed");
    }
    emptyTables(db);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kTasks);
}

// A new task for the project, as the task form fills it.
std::unique_ptr<IDVNPrjTask, IBaseReleaser> newProjectTask()
{
    pb_prj_t_task_details details = projectTask(0);
    details.mutable_f_task()->clear_f_task_id();
    details.mutable_f_task()->set_f_task_desc("新建：二层楼板验收");
    return std::unique_ptr<IDVNPrjTask, IBaseReleaser>(createPrjTaskFromPb(details.f_task()));
}

// The baseline: the one request a creation needs, on a client of its own:
// the task written into the request, sent, and the answer taken into the
// task, as the storager does around it. (Without the task's own work on each
// side the baseline's requests follow each other so closely that the
// transport's thread never sleeps between them, and the ratio measures that.)
void BM_RawCreateSend(benchmark::State& state)
{
    HXRClient client;
    if (!client.open(QString::fromLatin1(kUser))) {
        state.SkipWithError("cannot open a client");
        return;
    }
    const auto task = newProjectTask();
    for (auto _ : state) {
        pb_hxr_req_helper request(CmdCreateTask);
        task->toPb(*request->mutable_f_task());
        NetResponse reply;
        if (!client.send(request, reply, 5000)) {
            state.SkipWithError("send failed");
            break;
        }
        task->fromPb(reply->f_task_details().f_task());
    }
    client.close();
    g_fixture->backend.clear();  // the recorded requests are not what is measured
}

void BM_CreateTask(benchmark::State& state)
{
    IDVNPrjTaskStorager* storager = ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
    const auto task = newProjectTask();
    for (auto _ : state) {
        if (storager->createTask(task.get()) != Creation::Made) {
            state.SkipWithError("createTask failed");
            break;
        }
    }
    g_fixture->backend.clear();
}

} // namespace

int kxbench::runCases(int rounds)
{
    // The transport's per-request log lines would dominate what is measured.
    QLoggingCategory::setFilterRules(QStringLiteral("kx.net.debug=false"));
    Fixture fixture;
    g_fixture = &fixture;

    kxbench::PairedRounds pairs;
    pairs.add("saveTasks with members / raw inserts:", "BM_RawTaskInserts", BM_RawTaskInserts, "BM_SaveTasks",
              BM_SaveTasks, [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(3); },
              3.0);
    const auto roundTrips = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMicrosecond)->MinTime(0.5)->UseRealTime();
    };
    pairs.add("createTask in a project of 10,000 tasks / raw send:", "BM_RawCreateSend", BM_RawCreateSend,
              "BM_CreateTask", BM_CreateTask, roundTrips, 1.1);
    pairs.registerRounds(rounds);
    pairs.runAndReport();
    std::printf("%d plan tasks with %d members each; %d tasks in the project\n", kTasks, kMembersPerTask, kTasks);
    g_fixture = nullptr;
    return 0;
}
