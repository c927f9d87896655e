// Saving 10,000 tasks of a plan, three members each, through the plan-task
// storager (one transaction: the plan's old rows out, every task row and its
// member rows in), against raw SQLite prepared inserts of the same rows in one
// transaction, in the same run. Prints the median ratio of the rounds.
#include "IPlanDataStorager.h"
#include "IProjectInfo.h"
#include "BenchMain.h"
#include "PairedRounds.h"
#include "ProgramFolder.h"
#include "ProjectManager.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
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

// A program folder with the driver and the template, the user's database open
// through ProjectManager, and the tasks to write (as objects and as raw rows).
struct Fixture
{
    QTemporaryDir folder;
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
        ProgramFolder::setPath(folder.path());
        if (!ProjectManager::initialize(QString::fromLatin1(kUser), ProgramOffline)) {
            std::fprintf(stderr, "cannot open the user's database\n");
            std::abort();
        }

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

    ~Fixture() { ProjectManager::unInitialize(); }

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

} // namespace

int kxbench::runCases(int rounds)
{
    Fixture fixture;
    g_fixture = &fixture;

    kxbench::PairedRounds pairs;
    pairs.add("saveTasks with members / raw inserts:", "BM_RawTaskInserts", BM_RawTaskInserts, "BM_SaveTasks",
              BM_SaveTasks, [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(3); },
              3.0);
    pairs.registerRounds(rounds);
    pairs.runAndReport();
    std::printf("%d tasks with %d members each\n", kTasks, kMembersPerTask);
    g_fixture = nullptr;
    return 0;
}
