// Writing and reading 100,000 user rows through the object-relational session
// and the record cursor, against raw SQLite prepared statements on the same
// schema, in the same run, in alternating rounds ("--rounds=N", 5 by default).
// Prints the median ratio of each case at the end.
#include "DBRecord.h"
#include "ORMSession.h"
#include "BenchMain.h"
#include "PairedRounds.h"
#include "ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each timed pass writes or reads this many rows, and SetItemsProcessed counts iterations times
// kRows.
constexpr int kRows = 100000;

// Maps one row of tb_users, keyed by f_uin, with the same five columns that the raw statements
// bind and select.
class UserRow : public ostrel::ORMObejctBase
{
public:
    const char* relativeTable() const override { return "tb_users"; }
    const QStringList& primaryKeys() const override
    {
        static const QStringList keys{QStringLiteral("f_uin")};
        return keys;
    }
    const QStringList& queryFields() const override
    {
        static const QStringList fields{"f_uin", "f_name", "f_phone", "group_id", "f_flag"};
        return fields;
    }
};

// The same values as the ORM objects, kept as std::string and int so the raw case binds them
// without converting.
struct RowData
{
    std::string uin;
    std::string name;
    std::string phone;
    int group;
    int flag;
};

// A program folder with the driver and the template, and the rows to write.
struct Fixture
{
    QTemporaryDir folder;
    std::vector<RowData> data;
    // Resized to full length before any pointer is taken, so the addresses stored in batch stay
    // valid for the fixture's life.
    std::vector<UserRow> objects;
    QList<const ostrel::IORMObejct*> batch;
    // Defaults only: openRaw overwrites both with what the driver reports, and runCases prints
    // them.
    std::string journalMode = "delete";
    std::string synchronous = "2";

    Fixture()
    {
        // The drivers and the database template are copied into the temporary folder, and
        // ProgramFolder is pointed at it before any session opens a user.
        const QDir built(QStringLiteral(KX_PROGRAM_DIR));
        QDir root(folder.path());
        root.mkpath(QStringLiteral("DBDrivers"));
        root.mkpath(QStringLiteral("UserData"));
        for (const QString& name : QDir(built.filePath("DBDrivers")).entryList(QDir::Files))
            QFile::copy(built.filePath("DBDrivers/" + name), root.filePath("DBDrivers/" + name));
        QFile::copy(built.filePath("UserData/data_template.db"), root.filePath("UserData/data_template.db"));
        ProgramFolder::setPath(folder.path());

        data.reserve(kRows);
        objects.resize(kRows);
        for (int i = 0; i < kRows; ++i) {
            // For i = 42: uin "1000000042", phone "13810000042", group 42 % 17 = 8, flag 42 % 3 =
            // 0. Each i gives a distinct uin.
            RowData row{std::to_string(1000000000LL + i), "user name " + std::to_string(i),
                        "138" + std::to_string(10000000 + i), i % 17, i % 3};
            UserRow& object = objects[size_t(i)];
            object.setValue("f_uin", QString::fromStdString(row.uin));
            object.setValue("f_name", QString::fromStdString(row.name));
            object.setValue("f_phone", QString::fromStdString(row.phone));
            object.setValue("group_id", row.group);
            object.setValue("f_flag", row.flag);
            batch << &object;
            data.push_back(std::move(row));
        }
    }

    // The file that openRaw opens with SQLite directly, after a session has created it for that
    // user.
    QString databasePath(const char* user) const { return folder.path() + "/UserData/" + user + "/data.db"; }
};

Fixture* g_fixture = nullptr;

// Opens a user's database through the library (which seeds it from the
// template) and empties its user table.
void openEmpty(ostrel::ORMSession& session, const char* user)
{
    // A failed open or clear aborts the whole run with the session's last error, because no timing
    // would mean anything after it.
    if (session.Open(user) != 0 || session.ExecuteSQL("delete from tb_users") != 0) {
        std::fprintf(stderr, "cannot open %s: %s\n", user, session.GetLastErr());
        std::abort();
    }
}

std::string pragmaOf(ostrel::ORMSession& session, const char* pragma)
{
    ostrel::DBRecord record;
    if (session.ExecuteSQL(pragma, record) != 0 || record.IsEOF())
        return std::string();
    const char* text = record.GetVal(0).GetString();
    return text ? text : "";
}

// The raw baseline uses the same journal and sync settings as the driver.
sqlite3* openRaw(const char* user)
{
    {
        // The session is scoped so it ends before the raw handle opens the same file; it seeds and
        // empties the table and reads the driver's settings.
        ostrel::ORMSession session;
        openEmpty(session, user);
        g_fixture->journalMode = pragmaOf(session, "pragma journal_mode");
        g_fixture->synchronous = pragmaOf(session, "pragma synchronous");
    }
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the file must already exist, which openEmpty above ensures.
    sqlite3_open_v2(g_fixture->databasePath(user).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string pragmas =
        "pragma journal_mode=" + g_fixture->journalMode + "; pragma synchronous=" + g_fixture->synchronous + ";";
    sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
    return db;
}

void rawInsertAll(sqlite3* db)
{
    // All 100,000 inserts run in one transaction.
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "insert into tb_users(f_uin, f_name, f_phone, group_id, f_flag) values(?, ?, ?, ?, ?)", -1,
                       &insert, nullptr);
    for (const RowData& row : g_fixture->data) {
        // SQLITE_TRANSIENT makes SQLite copy each string, so that copy is part of the raw cost.
        sqlite3_bind_text(insert, 1, row.uin.data(), int(row.uin.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.name.data(), int(row.name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, row.phone.data(), int(row.phone.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 4, row.group);
        sqlite3_bind_int(insert, 5, row.flag);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::abort();
        // Resets the prepared statement so it can be reused for the next row; the next binds
        // overwrite the parameters.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

void BM_RawInsert(benchmark::State& state)
{
    sqlite3* db = openRaw("raw");
    for (auto _ : state) {
        // The previous pass's rows are removed outside the timing, so every timed pass inserts
        // into an empty table.
        state.PauseTiming();
        sqlite3_exec(db, "delete from tb_users", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        rawInsertAll(db);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_OrmBatchCreate(benchmark::State& state)
{
    ostrel::ORMSession session;
    openEmpty(session, "orm");
    for (auto _ : state) {
        state.PauseTiming();
        // Same untimed clearing as the raw case, so both cases write 100,000 rows into an empty
        // table.
        session.ExecuteSQL("delete from tb_users");
        state.ResumeTiming();
        session.create(g_fixture->batch);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RawRead(benchmark::State& state)
{
    // Uses its own user database, filled once before the loop, so the reads never see the insert
    // case's table.
    sqlite3* db = openRaw("raw_read");
    rawInsertAll(db);
    for (auto _ : state) {
        sqlite3_stmt* select = nullptr;
        // The statement is prepared inside the loop, as SelectSQL is built each pass in the ORM
        // case, so both times include preparation.
        sqlite3_prepare_v2(db, "select f_uin, f_name, f_phone, group_id, f_flag from tb_users", -1, &select, nullptr);
        size_t bytes = 0;
        long long sum = 0;
        // Columns 0 to 2 are text and columns 3 and 4 are ints; summing lengths and values, then
        // passing them to DoNotOptimize, keeps the reads from being optimised away.
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int column = 0; column < 3; ++column)
                bytes += std::strlen(reinterpret_cast<const char*>(sqlite3_column_text(select, column)));
            sum += sqlite3_column_int(select, 3) + sqlite3_column_int(select, 4);
        }
        sqlite3_finalize(select);
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_OrmSelectRead(benchmark::State& state)
{
    ostrel::ORMSession session;
    openEmpty(session, "orm_read");
    // Fills the table through the ORM once, outside the timing.
    session.create(g_fixture->batch);
    for (auto _ : state) {
        ostrel::SelectSQL select;
        select.Fields(ostrel::DBStringArray("f_uin,f_name,f_phone,group_id,f_flag")).From(ostrel::SqlTable("tb_users"));
        ostrel::DBRecord record;
        if (select.Execute(record, session) != 0)
            std::abort();
        size_t bytes = 0;
        long long sum = 0;
        for (; !record.IsEOF(); record.MoveNext()) {
            for (int column = 0; column < 3; ++column)
                bytes += std::strlen(record.GetVal(column).GetString());
            sum += record.GetVal(3).GetInt() + record.GetVal(4).GetInt();
        }
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

int kxbench::runCases(int rounds)
{
    // The fixture lives on this frame for the whole run; g_fixture points at it until it is
    // cleared before returning.
    Fixture fixture;
    g_fixture = &fixture;

    kxbench::PairedRounds pairs;
    pairs.add("ORM batch create / raw prepared inserts:", "BM_RawInsert", BM_RawInsert, "BM_OrmBatchCreate",
              BM_OrmBatchCreate, [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(3); },
              2.0);
    pairs.add("SelectSQL + record cursor / raw select:", "BM_RawRead", BM_RawRead, "BM_OrmSelectRead",
              BM_OrmSelectRead, [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->MinTime(0.5); },
              1.5);
    pairs.registerRounds(rounds);
    pairs.runAndReport();
    // These are the settings read from the driver and applied to the raw connection.
    std::printf("%d rows, journal_mode=%s synchronous=%s\n", kRows, fixture.journalMode.c_str(),
                fixture.synchronous.c_str());
    g_fixture = nullptr;
    return 0;
}
