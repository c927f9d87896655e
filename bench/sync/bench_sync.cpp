// A user's first sync after sign-in, from the fake backend into an empty
// database: 1,000 friends, 1,000 projects and the user's own card in one
// reply, then 10,000 tasks in pages of 100 from 100 projects; against raw
// SQLite prepared inserts of the very rows that sync leaves, in one
// transaction, in the same run. Prints the median ratio of the rounds.
#include "ContactBook.h"
#include "DBRecord.h"
#include "FakeBackend.h"
#include "ISyncService.h"
#include "LocalZone.h"
#include "ORMSession.h"
#include "BenchMain.h"
#include "PairedRounds.h"
#include "ProgramFolder.h"
#include "ProjectManager.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSemaphore>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFriends = 1000;
constexpr int kProjects = 1000;
constexpr int kTaskProjects = 100;
constexpr int kTasksPerProject = 100;
constexpr std::uint32_t kOwnUin = 90000;
const QString kPhone = QStringLiteral("13800090000");
const char* const kTables[] = {"tb_users", "tb_projects", "tb_project_tasks", "tb_task_members"};

QString projectId(int i)
{
    return QStringLiteral("{6a0e%1-0000-4000-8000-000000000000}").arg(i, 4, 10, QLatin1Char('0'));
}

pb_clt_t_user userDataReply()
{
    pb_clt_t_user reply;
    pb_user_t_info* me = reply.mutable_f_info();
    me->set_f_uin(kOwnUin);
    me->set_f_phone(kPhone.toStdString());
    me->set_f_name("王工");
    me->set_f_company("华东建设");
    me->set_f_job_type("项目经理");
    for (int i = 0; i < kFriends; ++i) {
        pb_user_t_friend* item = reply.mutable_f_friend_list()->add_f_friends();
        item->set_f_uin(kOwnUin + 1 + i);
        item->set_f_name("好友 " + std::to_string(i));
        item->set_f_phone("139" + std::to_string(10000000 + i));
    }
    for (int i = 0; i < kProjects; ++i) {
        pb_prj_t_info* project = reply.mutable_f_prj_list()->add_f_prjs();
        project->set_f_prj_id(projectId(i).toStdString());
        project->set_f_prj_name("滨江花园 " + std::to_string(i) + " 期");
        project->set_f_prj_type(i % 5);
        project->set_f_province("江苏");
        project->set_f_city("南京");
        project->set_f_prj_address("建邺区江东中路 " + std::to_string(i) + " 号");
        project->set_f_member_count(10 + i % 40);
        project->set_f_prj_begin(1456761600 + i * 86400);
        project->set_f_prj_end(1488297600 + i * 86400);
        project->set_f_jianzhu_danwei("建设单位");
        project->set_f_shigong_danwei("施工单位");
        project->set_f_add_time(1456761600 + i * 3600);
        project->set_f_creater_uin(int(kOwnUin) + i % 7);
    }
    return reply;
}

pb_clt_t_user taskListReply(int project)
{
    pb_clt_t_user reply;
    for (int i = 0; i < kTasksPerProject; ++i) {
        pb_prj_t_task* task = reply.mutable_f_task_list()->add_f_tasks();
        task->set_f_task_id("T-" + std::to_string(project) + "-" + std::to_string(i));
        task->set_f_prj_id(projectId(project).toStdString());
        task->set_f_task_type(1);
        task->set_f_task_desc("第 " + std::to_string(i) + " 项：钢筋绑扎与验收");
        task->set_f_task_desc_type(0);
        task->set_f_task_status(i % 3);
        task->set_f_position("三号楼");
        task->mutable_f_sponsor()->set_f_uid(int(kOwnUin));
        task->mutable_f_sponsor()->set_f_name("王工");
        for (int m = 0; m < 2; ++m) {
            pb_prj_t_user* member = task->add_f_members();
            member->set_f_uid(int(kOwnUin) + 1 + (i + m) % kFriends);
        }
        task->set_f_task_begin(1456761600 + i * 86400);
        task->set_f_task_end(1457366400 + i * 86400);
    }
    return reply;
}

class CountingObserver : public ISyncResultObserver
{
public:
    void onProgress(int percent, const QString& text) override
    {
        if (text == QLatin1String("sync failed"))
            failed = true;
    }
    void onFinished() override { finished.release(); }

    QSemaphore finished;
    bool failed = false;
};

// The rows of one table, with its column names, as SQLite values.
struct TableRows
{
    std::string insert;  // insert into <table>(<columns>) values(?, ...)
    int columns = 0;
    std::vector<std::vector<sqlite3_value*>> rows;

    ~TableRows()
    {
        for (auto& row : rows)
            for (sqlite3_value* value : row)
                sqlite3_value_free(value);
    }
};

struct Fixture
{
    QTemporaryDir folder;
    fake::FakeBackend backend;
    std::unique_ptr<ISyncService, IBaseReleaser> service{createSyncService()};
    std::vector<std::unique_ptr<TableRows>> reference;
    std::string journalMode;
    std::string synchronous;
    int nextUser = 95000;  // above the friends' uins
    int nextRaw = 0;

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
        if (!backend.start() || !backend.writeClientConfig(folder.path()))
            fail("cannot start the fake backend");

        // The user data carries the profile of whoever asks (a profile of
        // another user is not stored), made once per user.
        QHash<QString, QByteArray> taskReplies;
        for (int i = 0; i < kTaskProjects; ++i)
            taskReplies.insert(projectId(i), QByteArray::fromStdString(taskListReply(i).SerializeAsString()));
        backend.setHandler([taskReplies, userData = userDataReply(),
                            userReplies = QHash<std::uint32_t, QByteArray>()](const fake::Request& request) mutable {
            fake::Reply reply;
            if (request.command == CmdListTasks) {
                reply.body = taskReplies.value(request.args().value(1));
            } else if (request.command == CmdUserData) {
                if (!userReplies.contains(request.uin)) {
                    userData.mutable_f_info()->set_f_uin(request.uin);
                    userReplies.insert(request.uin, QByteArray::fromStdString(userData.SerializeAsString()));
                }
                reply.body = userReplies.value(request.uin);
            }
            return reply;
        });

        // The rows a first sync leaves are what the raw baseline writes.
        const QString user = signInNext();
        runSync();
        readReference(databasePath(user));
    }

    ~Fixture()
    {
        service->stop();
        ProjectManager::unInitialize();
        ContactBook::unInitilize();
    }

    static void fail(const char* what)
    {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }

    QString databasePath(const QString& user) const { return folder.path() + "/UserData/" + user + "/data.db"; }

    // A user never seen before, signed in as sign-in does before it syncs:
    // an empty database.
    QString signInNext()
    {
        const QString user = QString::number(nextUser++);
        if (!ProjectManager::initialize(user, ProgramOnline) || !ContactBook::initialize(user, ProgramOnline)
            || !service->start(user, kPhone))
            fail("cannot sign in");
        return user;
    }

    void runSync()
    {
        CountingObserver observer;
        service->syncUserInfo(&observer);
        for (int i = 0; i < kTaskProjects; ++i)
            service->syncTasks(projectId(i), &observer);
        observer.finished.acquire(1 + kTaskProjects);
        if (observer.failed)
            fail("a sync call failed");
    }

    void readReference(const QString& path)
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        for (const char* table : kTables) {
            auto rows = std::make_unique<TableRows>();
            sqlite3_stmt* select = nullptr;
            if (sqlite3_prepare_v2(db, (std::string("select * from ") + table).c_str(), -1, &select, nullptr) != SQLITE_OK)
                fail(sqlite3_errmsg(db));
            rows->columns = sqlite3_column_count(select);
            std::string names;
            std::string marks;
            for (int c = 0; c < rows->columns; ++c) {
                names += std::string(c ? ", \"" : "\"") + sqlite3_column_name(select, c) + "\"";
                marks += c ? ", ?" : "?";
            }
            rows->insert = std::string("insert into ") + table + "(" + names + ") values(" + marks + ")";
            while (sqlite3_step(select) == SQLITE_ROW) {
                std::vector<sqlite3_value*> row;
                for (int c = 0; c < rows->columns; ++c)
                    row.push_back(sqlite3_value_dup(sqlite3_column_value(select, c)));
                rows->rows.push_back(std::move(row));
            }
            sqlite3_finalize(select);
            reference.push_back(std::move(rows));
        }
        sqlite3_close(db);
        if (reference[0]->rows.size() != size_t(kFriends + 1) || reference[1]->rows.size() != size_t(kProjects)
            || reference[2]->rows.size() != size_t(kTaskProjects * kTasksPerProject))
            fail("the first sync did not store every row");
    }

    size_t rowCount() const
    {
        size_t count = 0;
        for (const auto& table : reference)
            count += table->rows.size();
        return count;
    }
};

Fixture* g_fixture = nullptr;

std::string pragmaOf(ostrel::ORMSession& session, const char* pragma)
{
    ostrel::DBRecord record;
    if (session.ExecuteSQL(pragma, record) != 0 || record.IsEOF())
        return std::string();
    const char* text = record.GetVal(0).GetString();
    return text ? text : "";
}

// A database made from the template for a user never seen before, as sign-in
// makes one, opened with the driver's journal and sync settings.
sqlite3* openFreshRaw()
{
    const QString user = QStringLiteral("raw%1").arg(g_fixture->nextRaw++);
    {
        ostrel::ORMSession session;
        if (session.Open(user) != 0)
            Fixture::fail("cannot open the raw database");
        g_fixture->journalMode = pragmaOf(session, "pragma journal_mode");
        g_fixture->synchronous = pragmaOf(session, "pragma synchronous");
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(g_fixture->databasePath(user).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string pragmas =
        "pragma journal_mode=" + g_fixture->journalMode + "; pragma synchronous=" + g_fixture->synchronous + ";";
    sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
    return db;
}

void rawInsertAll(sqlite3* db)
{
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    for (const auto& table : g_fixture->reference) {
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(db, table->insert.c_str(), -1, &insert, nullptr) != SQLITE_OK)
            Fixture::fail(sqlite3_errmsg(db));
        for (const auto& row : table->rows) {
            for (int c = 0; c < table->columns; ++c)
                sqlite3_bind_value(insert, c + 1, row[size_t(c)]);
            if (sqlite3_step(insert) != SQLITE_DONE)
                Fixture::fail(sqlite3_errmsg(db));
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

// Each round writes into a database of its own, made and opened outside the
// timing as the sync's sign-in is: like the sync's, its file grows from the
// template's size and its log starts empty. One database emptied between
// rounds does other work than a first sync: its inserts take pages from the
// free list and append to the log behind the deletes, so that at its commit
// the log passed the automatic checkpoint's 1,000 pages and each round but
// the first also copied the log back with a sync to disk.
void BM_RawInserts(benchmark::State& state)
{
    sqlite3* db = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_close(db);
        db = openFreshRaw();
        state.ResumeTiming();
        rawInsertAll(db);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * int64_t(g_fixture->rowCount()));
}

void BM_FirstSync(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        g_fixture->signInNext();
        state.ResumeTiming();
        g_fixture->runSync();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(g_fixture->rowCount()));
}

} // namespace

int kxbench::runCases(int rounds)
{
    // As the program starts: before any local time is read.
    loadLocalZoneOnce();
    Fixture fixture;
    g_fixture = &fixture;

    kxbench::PairedRounds pairs;
    pairs.add("first sync from the backend / raw inserts:", "BM_RawInserts", BM_RawInserts, "BM_FirstSync",
              BM_FirstSync, [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(3); },
              2.0);
    pairs.registerRounds(rounds);
    pairs.runAndReport();
    std::printf("%d friends, %d projects, %d tasks (%zu rows), journal_mode=%s synchronous=%s\n", kFriends, kProjects,
                kTaskProjects * kTasksPerProject, fixture.rowCount(), fixture.journalMode.c_str(),
                fixture.synchronous.c_str());
    g_fixture = nullptr;
    return 0;
}
