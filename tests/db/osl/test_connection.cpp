// Connections: opening a user's folder (seeded from the template), states and
// codes, the throwing transaction calls, a body that outlives its handle while
// a record still reads from it, and commits that reach the file for another
// process while this one opens more connections.
#include "OslTestFolder.h"

#include "DBConnection.h"
#include "DBConnectionPool.h"
#include "DBRecord.h"
#include "DBStringArray.h"
#include "SqlStatements.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>

using namespace ostrel;

class ConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isReady()) << "the build has no SQLite driver or template"; }

    OslTestFolder m_folder;
};

TEST_F(ConnectionTest, FirstOpenSeedsTheFolderAndLaterOpensKeepIt)
{
    DBConnection connection;
    EXPECT_EQ(connection.State(), ConnClosed);
    ASSERT_EQ(connection.Open("10001"), 0) << connection.GetLastErr();
    EXPECT_EQ(connection.State(), ConnOpen);
    ASSERT_TRUE(QFileInfo::exists(m_folder.databasePath("10001")));
    ASSERT_EQ(connection.ExecuteSQL("insert into tb_users(f_uin, f_name) values('1', 'kept')"), 0);
    EXPECT_EQ(connection.Close(), 0);
    EXPECT_EQ(connection.State(), ConnClosed);

    // The second open copies nothing: the row written before is still there.
    ASSERT_EQ(connection.Open("10001"), 0);
    EXPECT_EQ(sqliteValue(m_folder.databasePath("10001"), "select f_name from tb_users"), "kept");
    EXPECT_EQ(sqliteValue(m_folder.folder().filePath("UserData/data_template.db"), "select count(*) from tb_users"), "0");
}

// The per-user settings may make the user's folder before the database is first
// opened; the database is seeded all the same.
TEST_F(ConnectionTest, FolderWithoutADatabaseIsSeeded)
{
    ASSERT_TRUE(QDir(m_folder.folder().filePath("UserData")).mkpath("10002"));
    DBConnection connection;
    ASSERT_EQ(connection.Open("10002"), 0) << connection.GetLastErr();
    EXPECT_EQ(sqliteValue(m_folder.databasePath("10002"), "select count(*) from tb_users"), "0");
    EXPECT_EQ(QDir(m_folder.folder().filePath("UserData/10002")).entryList({"data.db.seed-*"}, QDir::Files), QStringList());
}

// At the first sign-in the address book and the data sync open the new user's
// database at the same moment, from threads of one process. Each must find the
// whole template, and no scratch copy may stay behind.
TEST_F(ConnectionTest, ThreadsOpeningANewUserAtOnceAllGetItsDatabase)
{
    constexpr int kThreads = 3;
    bool allOpened = true;
    for (int round = 0; round < 100 && allOpened; ++round) {
        const QString user = QStringLiteral("new%1").arg(round);
        std::atomic<int> ready{0};
        std::vector<std::string> failures(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                DBConnection connection;
                ++ready;
                while (ready.load() < kThreads) {
                }
                if (connection.Open(user) != 0 || connection.ExecuteSQL("select count(*) from tb_users") != 0)
                    failures[size_t(i)] = connection.GetLastErr();
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (int i = 0; i < kThreads; ++i) {
            EXPECT_EQ(failures[size_t(i)], "") << "round " << round << ", thread " << i;
            allOpened = allOpened && failures[size_t(i)].empty();
        }
        EXPECT_EQ(QDir(m_folder.userFolder(user)).entryList({"data.db.seed-*"}, QDir::Files), QStringList()) << round;
    }
}

TEST_F(ConnectionTest, OpenOnAnOpenConnectionKeepsItsDatabase)
{
    DBConnection connection;
    ASSERT_EQ(connection.Open("first"), 0);
    ASSERT_EQ(connection.ExecuteSQL("insert into tb_users(f_uin) values('1')"), 0);
    EXPECT_EQ(connection.Open("second"), 0);
    EXPECT_TRUE(QFileInfo::exists(m_folder.databasePath("second")));
    ASSERT_EQ(connection.ExecuteSQL("insert into tb_users(f_uin) values('2')"), 0);
    EXPECT_EQ(sqliteValue(m_folder.databasePath("first"), "select count(*) from tb_users"), "2");
    EXPECT_EQ(sqliteValue(m_folder.databasePath("second"), "select count(*) from tb_users"), "0");
}

TEST_F(ConnectionTest, UserFolderMustBeOneFolderName)
{
    // ';' would end the folder's entry in the driver's property text: "10001;evil"
    // opened user 10001's database.
    const QString names[] = {"", ".", "..", "../outside", "a/b", "a\\b", QString::fromLatin1("a\0b", 3), "/tmp",
                             "10001;evil", "10001;Schema=other", "a=b"};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        DBConnection connection;
        EXPECT_EQ(connection.Open(name), DB_InvalidUserFolder);
        EXPECT_EQ(connection.State(), ConnFailed);
        EXPECT_STRNE(connection.GetLastErr(), "");
    }
    // Nothing was made beside UserData/ or inside it.
    EXPECT_FALSE(QFileInfo::exists(m_folder.folder().filePath("outside")));
    EXPECT_EQ(QDir(m_folder.folder().filePath("UserData")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(ConnectionTest, FailedOpenReportsItsState)
{
    // A database file that is not a database is left as it is; the driver's
    // open fails and its message stays with the connection.
    ASSERT_TRUE(QDir().mkpath(m_folder.userFolder("broken")));
    {
        QFile junk(m_folder.databasePath("broken"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }
    DBConnection connection;
    EXPECT_NE(connection.Open("broken"), 0);
    EXPECT_EQ(connection.State(), ConnFailed);
    EXPECT_STRNE(connection.GetLastErr(), "");
    QFile kept(m_folder.databasePath("broken"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(4096, 'x'));

    // Without the driver list no driver can be loaded: code 1 and no message.
    m_folder.removeDriverList();
    DBConnection unloaded;
    EXPECT_EQ(unloaded.Open("10001"), 1);
    EXPECT_EQ(unloaded.State(), ConnFailed);
    EXPECT_STREQ(unloaded.GetLastErr(), "");
}

TEST_F(ConnectionTest, ClosedConnectionRefusesWork)
{
    DBConnection connection;
    EXPECT_EQ(connection.ExecuteSQL("select 1"), DB_NoDriverConnection);
    EXPECT_STREQ(connection.GetLastErr(), "");
    DBStringArray tables;
    EXPECT_EQ(connection.EnumTables(tables), DB_NoDriverConnection);
    EXPECT_THROW(connection.BeginTrans(), std::exception);
    EXPECT_THROW(connection.CommitTrans(), std::exception);
    EXPECT_NO_THROW(connection.RollBack());

    // Statements: 16 for a connection that is not open, 3 without any (no pool).
    DeleteSql del(SqlTable("tb_users"));
    EXPECT_EQ(del.Execute(&connection), DB_ConnectionNotOpen);
    EXPECT_THROW(del.Execute_e(&connection), std::exception);
    EXPECT_EQ(del.Execute(nullptr), DB_NoDriverConnection);
    EXPECT_STREQ(del.ToString(), "");

    DBRecord record;
    SelectSQL select;
    select.From(SqlTable("tb_users"));
    EXPECT_EQ(select.Execute(record, connection), DB_NoDriverConnection);
    EXPECT_TRUE(record.IsEOF());
}

TEST_F(ConnectionTest, TransactionsCommitAndRollBack)
{
    DBConnection connection;
    ASSERT_EQ(connection.Open("10001"), 0);
    const QString path = m_folder.databasePath("10001");

    connection.BeginTrans();
    ASSERT_EQ(connection.ExecuteSQL("insert into tb_users(f_uin) values('1')"), 0);
    connection.RollBack();
    EXPECT_EQ(sqliteValue(path, "select count(*) from tb_users"), "0");

    connection.BeginTrans();
    ASSERT_EQ(connection.ExecuteSQL("insert into tb_users(f_uin) values('2')"), 0);
    connection.CommitTrans();
    EXPECT_EQ(sqliteValue(path, "select f_uin from tb_users"), "2");

    // A commit without a transaction fails in the driver: the exception carries its text.
    try {
        connection.CommitTrans();
        ADD_FAILURE() << "CommitTrans without a transaction did not throw";
    } catch (const std::exception& error) {
        EXPECT_STRNE(error.what(), "");
        EXPECT_STREQ(error.what(), connection.GetLastErr());
    }
    // A failing roll-back only writes a debug line, in the library's category.
    DebugLog log;
    EXPECT_NO_THROW(connection.RollBack());
    EXPECT_EQ(log.categoryOf("RollBack failed: "), QStringLiteral("kx.db.osl"));
}

namespace {

// What a query gives as another process reads the file (SQLite's own shell):
// each row's cells joined with '|', the rows with line ends.
std::string readByAnotherProcess(const QString& databasePath, const char* sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-batch"), QStringLiteral("-bail"), databasePath, QString::fromUtf8(sql)});
    if (!shell.waitForFinished(30000) || shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0)
        return "ERROR: " + shell.errorString().toStdString() + shell.readAllStandardError().toStdString();
    return shell.readAllStandardOutput().trimmed().toStdString();
}

} // namespace

// A sign-in opens several connections to the user's database, one after
// another (the project data, the address book, the data store thread). What
// each commits, before and after the later ones open, is in the file as
// another process reads it, each time it reads, and stays there.
TEST_F(ConnectionTest, CommitsReachTheFileForAnotherProcessWhileMoreConnectionsOpen)
{
    const QString path = m_folder.databasePath("10004");
    DBConnection projects;
    ASSERT_EQ(projects.Open("10004"), 0) << projects.GetLastErr();
    ASSERT_EQ(projects.ExecuteSQL("insert into tb_projects(project_id, f_prj_name) values('p1', 'first')"), 0);
    EXPECT_EQ(readByAnotherProcess(path, "select f_prj_name from tb_projects"), "first");

    DBConnection contacts;
    ASSERT_EQ(contacts.Open("10004"), 0) << contacts.GetLastErr();
    EXPECT_EQ(readByAnotherProcess(path, "select f_prj_name from tb_projects"), "first");

    ASSERT_EQ(projects.ExecuteSQL("insert into tb_unsettled_creations(request, since, held) values('r1', 1, '')"), 0);
    ASSERT_EQ(contacts.ExecuteSQL("insert into tb_users(f_uin, f_name) values('1', 'later')"), 0);
    const char* const written =
        "select (select group_concat(f_prj_name) from tb_projects), (select group_concat(request) from "
        "tb_unsettled_creations), (select group_concat(f_name) from tb_users)";
    EXPECT_EQ(readByAnotherProcess(path, written), "first|r1|later");

    projects.Close();
    contacts.Close();
    EXPECT_EQ(readByAnotherProcess(path, written), "first|r1|later");
}

TEST_F(ConnectionTest, RecordKeepsItsBodyAfterClose)
{
    DBConnection connection;
    ASSERT_EQ(connection.Open("10001"), 0);
    ASSERT_EQ(connection.ExecuteSQL("insert into tb_users(f_uin) values('1'), ('2')"), 0);
    DBRecord record;
    ASSERT_EQ(connection.ExecuteSQL("select f_uin from tb_users order by f_uin", record), 0);
    connection.Close();
    EXPECT_EQ(connection.State(), ConnClosed);
    ASSERT_FALSE(record.IsEOF());
    EXPECT_STREQ(record.GetVal(0).GetString(), "1");
    record.MoveNext();
    EXPECT_STREQ(record.GetVal("f_uin").GetString(), "2");
    record.MoveNext();
    EXPECT_TRUE(record.IsEOF());
}

TEST_F(ConnectionTest, TableOperations)
{
    DBConnection connection;
    ASSERT_EQ(connection.Open("10001"), 0);
    bool exists = false;
    EXPECT_EQ(connection.TableExist("TB_Users", exists), 0);
    EXPECT_TRUE(exists);
    ASSERT_EQ(connection.ExecuteSQL("insert into tb_users(f_uin, f_name) values('1', 'a'), ('2', 'b')"), 0);
    ASSERT_EQ(connection.ExecuteSQL("create table copy_users(f_uin text, f_name text)"), 0);

    SqlFilter filter("f_uin");
    filter.equal(VarValue("2"));
    DBStringArray columns("f_uin,f_name");
    EXPECT_EQ(connection.CopyTable("copy_users", "tb_users", &filter, &columns, &columns), 0);
    EXPECT_EQ(sqliteRows(m_folder.databasePath("10001"), "select * from copy_users"), QStringList{"2|b"});

    EXPECT_EQ(connection.TruncateTable("tb_users"), 0);
    EXPECT_EQ(sqliteValue(m_folder.databasePath("10001"), "select count(*) from tb_users"), "0");
    EXPECT_EQ(connection.DropTable("copy_users"), 0);
    EXPECT_EQ(connection.TableExist("copy_users", exists), 0);
    EXPECT_FALSE(exists);
}

TEST_F(ConnectionTest, StatementsWithoutConnectionBorrowFromThePool)
{
    // Seed the user's folder, then let a pool open connections to it.
    {
        DBConnection connection;
        ASSERT_EQ(connection.Open("10001"), 0);
        ASSERT_EQ(connection.ExecuteSQL("insert into tb_users(f_uin) values('1'), ('2')"), 0);
    }
    const QByteArray property = "DBDir=" + m_folder.userFolder("10001").toUtf8() + ";Schema=data;Type=sqlite;";
    ASSERT_EQ(DBConnectionPool::Create(1, property.constData()), 0);
    EXPECT_EQ(DBConnectionPool::FreeCount(), 1);

    DeleteSql del(SqlTable("tb_users"));
    SqlFilter filter("f_uin");
    filter.equal(VarValue("1"));
    del.Where(filter);
    EXPECT_EQ(del.Execute(nullptr), 0);
    EXPECT_EQ(sqliteValue(m_folder.databasePath("10001"), "select group_concat(f_uin) from tb_users"), "2");
    // The borrowed connection went back to the pool.
    EXPECT_EQ(DBConnectionPool::BusyCount(), 0);
    EXPECT_EQ(DBConnectionPool::FreeCount(), 1);

    DBConnectionPool::Destroy();
    EXPECT_EQ(DBConnectionPool::FreeCount(), 0);
    EXPECT_EQ(del.Execute(nullptr), DB_NoDriverConnection);
}

TEST_F(ConnectionTest, PoolDestroyedWhileAConnectionOpensKeepsTheDriverUntilItComesBack)
{
    // The race driver's connections destroy the pool from inside their open.
    const TempProgramFolder& folder = m_folder.folder();
    const QString driverPath = folder.filePath(QStringLiteral("DBDrivers/librace.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(POOL_RACE_DRIVER), driverPath));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("DBDrivers/DBDrivers.ini"), "[Drivers]\nrace=librace.so\n"));
    const auto driverLoaded = [&driverPath] {
        void* handle = dlopen(QFile::encodeName(driverPath).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    };

    ASSERT_EQ(DBConnectionPool::Create(1, "Type=race;"), 0);
    DBImpl* db = DBConnectionPool::Acquire();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(DBConnectionPool::FreeCount(), 0) << "the pool is gone";
    // The lent connection's code must stay loaded while it is out.
    EXPECT_TRUE(driverLoaded());
    DBConnectionPool::GiveBack(db);
    EXPECT_FALSE(driverLoaded()) << "given back, the connection closes and the driver unloads";
}
