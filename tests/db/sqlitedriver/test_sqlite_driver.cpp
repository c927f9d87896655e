// The SQLite driver library, loaded from a program folder as the system
// loads it.
#include "DBDriver.h"
#include "DBDriverLoader.h"
#include "DBImpl.h"
#include "DBProperty.h"
#include "DBStringArray.h"
#include "SqlData.h"
#include "SqlFilter.h"
#include "SqliteDriver.h"
#include "SqliteTestDatabase.h"
#include "TempProgramFolder.h"
#include "VarValue.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <atomic>
#include <climits>
#include <limits>
#include <memory>
#include <thread>

using namespace ostrel;
using namespace ostrel::sqlite;

namespace {

// Deleter so that a Cursor hands its record back through Release at scope end; an empty cursor
// from a failed query is skipped.
struct CursorRelease
{
    void operator()(RecordImpl* cursor) const
    {
        if (cursor)
            cursor->Release();
    }
};
using Cursor = std::unique_ptr<RecordImpl, CursorRelease>;

// The same for a prepared insert, so each test's Insert is released before TearDown releases the
// connection.
struct InsertRelease
{
    void operator()(IRSQLImpl* insert) const
    {
        if (insert)
            insert->Release();
    }
};
using Insert = std::unique_ptr<IRSQLImpl, InsertRelease>;

// Wraps one table name in the table list that SetTable takes; the caller owns the list through the
// returned DBAutoPtr.
DBAutoPtr<ISqlTableData> table(const char* name)
{
    DBAutoPtr<ISqlTableData> tables(ISqlTableData::Create());
    tables->AddTable(name, nullptr);
    return tables;
}

// GBK bytes of two Chinese characters: local 8-bit text, not UTF-8.
const char* const kGbkText = "\xb9\xa4\xb5\xd8";
// Would close a string literal and start a second statement if pasted into SQL unescaped; the
// tests check it is stored as these exact bytes and that tb_users still exists afterwards.
const char* const kHostile = "x'); drop table tb_users;--";

// While it lives, connections opened get SQLite's own file system with one
// difference: each sleep of a connection's busy handler, between two tries
// at a lock another connection holds, is counted. A test learns so that a
// connection is waiting for a lock.
class LockWaitCount
{
public:
    LockWaitCount()
    {
        // A function-local static, because SQLite keeps the registered pointer for as long as the
        // registration lasts.
        static sqlite3_vfs counting;
        counting = *sqlite3_vfs_find(nullptr);
        s_sleep = counting.xSleep;
        counting.zName = "kx-lock-wait-count";
        // The lambda captures nothing, so it converts to the C function pointer xSleep needs; that
        // is why its state sits in static members.
        counting.xSleep = [](sqlite3_vfs* vfs, int microseconds) {
            ++s_waits;
            return s_sleep(vfs, microseconds);
        };
        s_vfs = &counting;
        // Reset in each constructor, so counts from an earlier test do not carry over.
        s_waits = 0;
        // The 1 makes the copy the default VFS, so connections opened without naming a VFS pick it
        // up.
        sqlite3_vfs_register(s_vfs, 1);
    }
    // Connections opened meanwhile keep it.
    ~LockWaitCount() { sqlite3_vfs_unregister(s_vfs); }
    LockWaitCount(const LockWaitCount&) = delete;
    LockWaitCount& operator=(const LockWaitCount&) = delete;

    int waits() const { return s_waits; }

private:
    static inline sqlite3_vfs* s_vfs = nullptr;
    static inline int (*s_sleep)(sqlite3_vfs*, int) = nullptr;
    // Atomic because the sleep runs on the waiting connection's thread while waits() is read from
    // the test thread.
    static inline std::atomic<int> s_waits{0};
};

// Each test gets a fresh program folder holding the driver and its ini, a new data.db under
// UserData/u1, the loader initialized from that property text, and one open connection db. Each
// connection made through create is tracked and released in TearDown before the library is
// unloaded.
class SqliteDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("DBDrivers/DBDrivers.ini")));
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("DBDrivers/" KX_SQLITE_DRIVER_FILE)));
        userDir = folder.filePath(QStringLiteral("UserData/u1"));
        ASSERT_TRUE(SqliteTestDatabase::create(userDir));
        ASSERT_EQ(loader.Init(SqliteTestDatabase::propertyText(userDir).c_str()), 0);
        db = open();
        ASSERT_NE(db, nullptr);
    }

    void TearDown() override
    {
        // Connections are released before Unload, so none outlives the loader.
        for (DBImpl* connection : connections)
            connection->Release();
        connections.clear();
        loader.Unload();
    }

    // Returns a connection that is not yet open; it is tracked for TearDown only when the factory
    // returns one.
    DBImpl* create()
    {
        DBImpl* connection = loader.Factory()->CreateDBImpl();
        if (connection)
            connections.push_back(connection);
        return connection;
    }

    // Opens with the loader's parsed property; on failure the test is marked failed with the
    // driver's message and nullptr is returned, while the connection stays tracked for release.
    DBImpl* open()
    {
        DBImpl* connection = create();
        const int rc = connection->Open(loader.Property());
        EXPECT_EQ(rc, 0) << connection->GetLastErr();
        return rc == 0 ? connection : nullptr;
    }

    void run(const char* sql, DBImpl* on = nullptr)
    {
        DBImpl* connection = on ? on : db;
        EXPECT_EQ(connection->ExecuteSQL(sql), 0) << sql << ": " << connection->GetLastErr();
    }

    // The record is wrapped even when the call failed, so a failed query gives an empty Cursor.
    Cursor query(const char* sql)
    {
        RecordImpl* record = nullptr;
        EXPECT_EQ(db->ExecuteSQL(sql, record), 0) << sql << ": " << db->GetLastErr();
        return Cursor(record);
    }

    // Reads through a separate raw SQLite connection, so it shows what is committed in the file,
    // not what db sees inside its own transaction.
    std::string fileText(const char* sql) { return SqliteTestDatabase::queryText(userDir, sql); }

    TempProgramFolder folder;
    QString userDir;
    DBDriverLoader loader;
    std::vector<DBImpl*> connections;
    DBImpl* db = nullptr;
};

} // namespace

TEST_F(SqliteDriverTest, OpensAnExistingDatabaseWithWriteAheadLog)
{
    EXPECT_STREQ(db->Type(), "sqlite");
    // create made the file with SQLite's default rollback journal, so "wal" here shows the mode
    // the file is in once the driver has opened it.
    Cursor mode = query("PRAGMA journal_mode");
    ASSERT_FALSE(mode->IsEOF());
    EXPECT_STREQ(mode->GetVal(0).GetString(), "wal");
    // Commits wait for the disk only at checkpoints (1: NORMAL).
    Cursor synchronous = query("PRAGMA synchronous");
    ASSERT_FALSE(synchronous->IsEOF());
    EXPECT_EQ(synchronous->GetVal(0).GetInt(), 1);
}

TEST_F(SqliteDriverTest, RefusesWhatIsNoDatabase)
{
    const QString emptyDir = folder.filePath(QStringLiteral("UserData/u2"));
    QDir().mkpath(emptyDir);
    const QString garbageDir = folder.filePath(QStringLiteral("UserData/u3"));
    // 4096 bytes of 'x' have no SQLite header, so opening gives SQLITE_NOTADB rather than an empty
    // database.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("UserData/u3/data.db"), QByteArray(4096, 'x')));

    // Each case pairs a property text with the code Open must return and a part of its message;
    // file errors arrive as driverCode of the SQLite code, and a text without DBDir or Schema
    // gives kNoDatabase.
    const struct {
        const char* name;
        std::string text;
        int code;
        const char* message;
    } cases[] = {
        {"missing file", SqliteTestDatabase::propertyText(emptyDir), driverCode(SQLITE_CANTOPEN),
         "unable to open database file"},
        {"not a database", SqliteTestDatabase::propertyText(garbageDir), driverCode(SQLITE_NOTADB),
         "file is not a database"},
        {"no folder", "Schema=data;Type=sqlite;", kNoDatabase, "no database given"},
        {"no schema", "DBDir=/tmp;Type=sqlite;", kNoDatabase, "no database given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DBCfg property;
        property.Parse(c.text.c_str());
        DBImpl* connection = create();
        EXPECT_EQ(connection->Open(&property), c.code);
        EXPECT_NE(std::string(connection->GetLastErr()).find(c.message), std::string::npos)
            << connection->GetLastErr();
        // A failed Open leaves the connection refusing statements with kNotOpen, and that message
        // replaces the open error.
        EXPECT_EQ(connection->ExecuteSQL("select 1"), kNotOpen);
        EXPECT_STREQ(connection->GetLastErr(), "the database is not open");
    }
    // The missing-file case must not leave a new, empty data.db behind.
    EXPECT_FALSE(QFile::exists(emptyDir + QStringLiteral("/data.db"))) << "opening never creates the file";

    DBImpl* withoutProperties = create();
    // A null property counts as no database given.
    EXPECT_EQ(withoutProperties->Open(nullptr), kNoDatabase);
}

TEST_F(SqliteDriverTest, CellTypesKeepValuesExact)
{
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold exactly, so reading it
    // back proves f_big stays a 64-bit integer.
    run("insert into tb_users values (7, 'O''Brien', 12345.678, 9007199254740993, null)");
    // The smallest 64-bit key, a blob with a NUL inside, and 2147483648 = INT_MAX + 1 for f_big.
    run("insert into tb_users values (-9223372036854775808, x'41420043', -0.125, 2147483648, "
        "'2016-03-05 08:04:09.007')");

    // Descending key order reads key 7 first, then the negative key.
    Cursor rows = query("select f_uin, f_name, f_score, f_big, f_note from tb_users order by f_uin desc");
    ASSERT_EQ(rows->GetColCount(), 5);
    EXPECT_STREQ(rows->GetFieldName(3), "f_big");
    // Field indexes run 0 to 4, so 5 is past the end and gives nullptr.
    EXPECT_EQ(rows->GetFieldName(5), nullptr);
    ASSERT_FALSE(rows->IsEOF());

    const IReadVarValue& uin = rows->GetVal(0);
    EXPECT_EQ(uin.GetType(), 0);
    EXPECT_EQ(uin.GetInt(), 7);
    EXPECT_STREQ(uin.GetString(), "7");

    // Lookup by name ignores case: F_NAME finds f_name.
    const IReadVarValue& name = rows->GetVal("F_NAME");
    EXPECT_EQ(name.GetType(), 5);
    EXPECT_STREQ(name.GetString(), "O'Brien");

    // A real is a double: a float would read 12345.677734375.
    const IReadVarValue& score = rows->GetVal("f_score");
    EXPECT_EQ(score.GetType(), 3);
    EXPECT_EQ(score.GetDouble(), 12345.678);
    EXPECT_EQ(score.GetFloat(), 12345.678f);

    const IReadVarValue& big = rows->GetVal(3);
    EXPECT_EQ(big.GetType(), 6);
    EXPECT_EQ(big.GetInt64(), 9007199254740993LL);
    EXPECT_STREQ(big.GetString(), "9007199254740993");
    // 9007199254740993 is 0x20000000000001, so GetInt keeps the low word, which is 1.
    EXPECT_EQ(big.GetInt(), static_cast<int>(9007199254740993LL & 0xffffffff)) << "the low 32 bits";

    const IReadVarValue& note = rows->GetVal(4);
    EXPECT_TRUE(note.IsNull());
    EXPECT_EQ(note.GetType(), 10);
    // A null cell reads as an empty string rather than a null pointer.
    EXPECT_STREQ(note.GetString(), "");

    // An unknown name and an out-of-range index both give a null value instead of failing.
    EXPECT_TRUE(rows->GetVal("no_such_column").IsNull());
    EXPECT_TRUE(rows->GetVal(9).IsNull());

    rows->MoveNext();
    ASSERT_FALSE(rows->IsEOF());
    EXPECT_EQ(rows->GetVal(0).GetType(), 6);
    EXPECT_EQ(rows->GetVal(0).GetInt64(), std::numeric_limits<long long>::min());
    EXPECT_EQ(rows->GetVal(1).GetType(), 5) << "a blob reads as its bytes";
    // Compared with an explicit length of 4, because a C-string comparison would stop at the NUL
    // after "AB".
    EXPECT_EQ(std::string(rows->GetVal(1).GetString(), 4), std::string("AB\0C", 4));
    EXPECT_EQ(rows->GetVal(1).GetStringSize(), 4u);
    EXPECT_EQ(rows->GetVal(2).GetDouble(), -0.125);
    EXPECT_EQ(rows->GetVal(3).GetType(), 6) << "2147483648 does not fit 32 bits";
    // The stored text "2016-03-05 08:04:09.007" is parsed into fields, with .007 becoming 7
    // milliseconds.
    const DateTime& when = rows->GetVal(4).GetDateTime();
    EXPECT_EQ(when.year, 2016);
    EXPECT_EQ(when.month, 3);
    EXPECT_EQ(when.day, 5);
    EXPECT_EQ(when.second, 9);
    EXPECT_EQ(when.milliseconds, 7);

    rows->MoveNext();
    EXPECT_TRUE(rows->IsEOF());
    // Past the end, reads give null, and a further MoveNext stays at the end.
    EXPECT_TRUE(rows->GetVal(0).IsNull());
    rows->MoveNext();
    EXPECT_TRUE(rows->IsEOF());

    Cursor none = query("select * from tb_users where f_uin = 1");
    EXPECT_TRUE(none->IsEOF());
    // An empty result still reports its columns, taken from the statement.
    EXPECT_EQ(none->GetColCount(), 5);
}

TEST_F(SqliteDriverTest, TablesAndCaseInsensitiveExistence)
{
    run("insert into tb_project_calendars(\"desc\") values ('a')"); // makes sqlite_sequence
    DBStringArrayImpl names;
    ASSERT_EQ(db->EnumTables(names), 0);
    // Only the user tables, in creation order; sqlite_sequence, which the insert above created, is
    // left out.
    EXPECT_EQ(names.List(), (StringList{"tb_users", "tb_project_calendars", "tb_user_group"}));

    bool exists = false;
    EXPECT_EQ(db->TableExist("TB_Users", exists), 0);
    EXPECT_TRUE(exists);
    // Lookup ignores case, yet SQLite's own table counts as absent even though it is in the file.
    EXPECT_EQ(db->TableExist("sqlite_sequence", exists), 0);
    EXPECT_FALSE(exists);
}

TEST_F(SqliteDriverTest, Transactions)
{
    ASSERT_EQ(db->BeginTrans(), 0);
    run("insert into tb_users(f_uin) values (1)");
    ASSERT_EQ(db->RollBack(), 0);
    // fileText reads on another connection, so "0" shows that the rollback reached the file.
    EXPECT_EQ(fileText("select count(*) from tb_users"), "0");

    ASSERT_EQ(db->BeginTrans(), 0);
    run("insert into tb_users(f_uin) values (2)");
    // The nested BeginTrans fails with SQLite's message, but the outer transaction stays open and
    // commits key 2 below.
    EXPECT_EQ(db->BeginTrans(), driverCode(SQLITE_ERROR));
    EXPECT_STREQ(db->GetLastErr(), "cannot start a transaction within a transaction");
    ASSERT_EQ(db->CommitTrans(), 0);
    EXPECT_EQ(fileText("select f_uin from tb_users"), "2");

    // With no transaction open, both commit and rollback fail with SQLITE_ERROR mapped through
    // driverCode.
    EXPECT_EQ(db->CommitTrans(), driverCode(SQLITE_ERROR));
    EXPECT_STREQ(db->GetLastErr(), "cannot commit - no transaction is active");
    EXPECT_EQ(db->RollBack(), driverCode(SQLITE_ERROR));
}

TEST_F(SqliteDriverTest, PreparedInsertRunsAgainWithNewValues)
{
    DBAutoPtr<IIRSqlData> row = IIRSqlData::Create();
    row->SetTable(table("tb_users"));
    // Prepared once from row; values set on row afterwards are picked up by each Execute, so one
    // insert serves several rows.
    Insert insert(db->CreateIRSQL(row));
    ASSERT_TRUE(insert);

    // Each setter takes a different C++ type: 64-bit key, text, float, an unsigned value above
    // INT_MAX, and GBK bytes.
    row->GetValue("f_uin").Set(static_cast<DBInt64>(9007199254740993LL));
    row->GetValue("f_name").Set(kHostile);
    row->GetValue("f_score").Set(0.1f);
    row->GetValue("f_big").Set(4000000000u);
    row->GetValue("f_note").Set(kGbkText);
    ASSERT_EQ(insert->Execute(), 0) << db->GetLastErr();

    row->GetValue("f_uin").Set(2);
    row->GetValue("f_name").Set("O'Brien");
    row->GetValue("f_score").Set(1.0 / 3.0);
    // ULONG_MAX must read back unchanged through GetULong, whatever width long has on the
    // platform.
    row->GetValue("f_big").Set(ULONG_MAX);
    row->GetValue("f_note").SetNull();
    ASSERT_EQ(insert->Execute(), 0) << db->GetLastErr();

    EXPECT_EQ(fileText("select count(*) from tb_users"), "2");
    EXPECT_EQ(fileText("select f_name from tb_users where f_uin = 9007199254740993"), kHostile);
    EXPECT_EQ(fileText("select f_note from tb_users where f_uin = 9007199254740993"), kGbkText);
    EXPECT_EQ(fileText("select f_big from tb_users where f_uin = 9007199254740993"), "4000000000");
    // Compared inside SQL, so "1" means the double 1/3 was stored without loss; a float would fail
    // the equality.
    EXPECT_EQ(fileText("select f_score = 1.0/3.0 from tb_users where f_uin = 2"), "1");
    EXPECT_EQ(fileText("select f_note from tb_users where f_uin = 2"), "<null>");
    Cursor big = query("select f_big from tb_users where f_uin = 2");
    ASSERT_FALSE(big->IsEOF());
    EXPECT_EQ(big->GetVal(0).GetULong(), ULONG_MAX);
    big.reset();

    // The same key again: a plain insert fails on it, with SQLite's message.
    EXPECT_EQ(insert->Execute(), driverCode(SQLITE_CONSTRAINT));
    EXPECT_STREQ(db->GetLastErr(), "UNIQUE constraint failed: tb_users.f_uin");

    // Replace, run twice, with a column list that changed in between.
    row->SetReplace(true);
    row->GetValue("f_name").Set("replaced");
    ASSERT_EQ(insert->Execute(), 0) << db->GetLastErr();
    row->SetFields({"f_uin", "f_note"});
    row->GetValue("f_uin").Set(2);
    ASSERT_EQ(insert->Execute(), 0) << db->GetLastErr();
    EXPECT_EQ(fileText("select count(*) from tb_users"), "2");
    EXPECT_EQ(fileText("select ifnull(f_name, '-') || ',' || ifnull(f_note, '-') from tb_users where f_uin = 2"),
              "-,-")
        << "replace writes the whole row; unset columns are null";
}

TEST_F(SqliteDriverTest, InsertTypesAndRefusals)
{
    DBAutoPtr<IIRSqlData> row = IIRSqlData::Create();
    Insert insert(db->CreateIRSQL(row));
    // Both a missing table and an empty column list give kBadStatement; only the second case's
    // message is checked.
    EXPECT_EQ(insert->Execute(), kBadStatement) << "no table";
    row->SetTable(table("tb_users"));
    EXPECT_EQ(insert->Execute(), kBadStatement) << "no columns";
    EXPECT_STREQ(db->GetLastErr(), "an insert without columns");

    // Value-initialized, so milliseconds is 0 and no fraction is written: the file shows 08:04:09.
    DateTime when{};
    when.year = 2016;
    when.month = 3;
    when.day = 5;
    when.hour = 8;
    when.minute = 4;
    when.second = 9;
    // true is stored as the integer 1.
    row->GetValue("f_uin").Set(true);
    row->GetValue("f_note").Set(when);
    // Naming the column without setting it still adds it, and it is written as null, as the ifnull
    // below shows.
    row->GetValue("f_name"); // left unset
    ASSERT_EQ(insert->Execute(), 0) << db->GetLastErr();
    EXPECT_EQ(fileText("select f_uin || ',' || f_note || ',' || ifnull(f_name, 'null') from tb_users"),
              "1,2016-03-05 08:04:09,null");

    // An unknown column makes SQLite refuse the insert, and its message is passed through
    // unchanged.
    row->GetValue("no_such_column").Set(1);
    EXPECT_EQ(insert->Execute(), driverCode(SQLITE_ERROR));
    EXPECT_STREQ(db->GetLastErr(), "table tb_users has no column named no_such_column");
}

TEST_F(SqliteDriverTest, HostileValuesInStatementTextStayValues)
{
    run("insert into tb_user_group(group_id, group_name) values (1, 'Site B')");
    DBAutoPtr<IUpdateSqlData> update = IUpdateSqlData::Create();
    update->SetTable(table("tb_user_group"));
    SqlFilter set("group_name");
    set.equal(VarValue(kHostile));
    // The update is built from filters; the expected GetSQL text shows the value inlined as a
    // literal with each single quote doubled, so kHostile stays one string.
    update->AddSet(set.Impl()->Condition());
    SqlFilter where("group_name");
    where.equal(VarValue("Site B"));
    update->SetFilter(where.Impl()->Condition());
    ASSERT_EQ(db->Update(update.get()), 0) << db->GetLastErr();
    EXPECT_STREQ(update->GetSQL(),
                 "update tb_user_group set group_name='x''); drop table tb_users;--' Where group_name='Site B'");
    EXPECT_EQ(fileText("select group_name from tb_user_group"), kHostile);
    // One row named tb_users in sqlite_master means the table was not dropped.
    EXPECT_EQ(fileText("select count(*) from sqlite_master where name = 'tb_users'"), "1");

    // Found again by the same value.
    ISelectSqlData* select = ISelectSqlData::Create();
    select->AddField("group_id");
    select->SetTable(table("tb_user_group"));
    SqlFilter again("group_name");
    again.equal(VarValue(kHostile));
    select->SetFilter(again.Impl()->Condition());
    RecordImpl* record = nullptr;
    ASSERT_EQ(db->Execute(select, record), 0) << db->GetLastErr();
    Cursor found(record);
    ASSERT_FALSE(found->IsEOF());
    EXPECT_EQ(found->GetVal(0).GetInt(), 1);
    select->Release();

    // Local 8-bit (GBK) text is stored byte for byte.
    SqlFilter byName("group_name");
    byName.equal(VarValue(kHostile));
    DBAutoPtr<IUpdateSqlData> gbk = IUpdateSqlData::Create();
    gbk->SetTable(table("tb_user_group"));
    SqlFilter gbkSet("group_name");
    gbkSet.equal(VarValue(kGbkText));
    gbk->AddSet(gbkSet.Impl()->Condition());
    // byName matches the value the first update stored, so this update only changes that row.
    gbk->SetFilter(byName.Impl()->Condition());
    ASSERT_EQ(db->Update(gbk.get()), 0) << db->GetLastErr();
    EXPECT_EQ(fileText("select group_name from tb_user_group"), kGbkText);
}

TEST_F(SqliteDriverTest, TextWithANulRoundTripsWhole)
{
    const std::string name("A\0B\xe5\xb0\xbe", 6); // "A", NUL, "B尾"
    DBAutoPtr<IIRSqlData> row = IIRSqlData::Create();
    row->SetTable(table("tb_users"));
    Insert insert(db->CreateIRSQL(row));
    // Key 2 holds only "A", the text before the NUL, so a lookup cut off at the NUL would match
    // two rows and fail the end check below.
    for (const auto& [uin, text] : {std::pair<int, std::string>{1, name}, {2, "A"}}) {
        row->GetValue("f_uin").Set(uin);
        row->GetValue("f_name").Set(text);
        ASSERT_EQ(insert->Execute(), 0) << db->GetLastErr();
    }
    EXPECT_EQ(fileText("select f_name from tb_users where f_uin = 1"), name);
    // typeof shows the bytes were stored as text, not as a blob.
    EXPECT_EQ(fileText("select typeof(f_name) from tb_users where f_uin = 1"), "text");

    // Found by the same text in a statement's text (not by its part before the
    // NUL), and read back whole.
    ISelectSqlData* select = ISelectSqlData::Create();
    select->AddField("f_uin");
    select->AddField("f_name");
    select->SetTable(table("tb_users"));
    SqlFilter byName("f_name");
    byName.equal(VarValue(name));
    select->SetFilter(byName.Impl()->Condition());
    RecordImpl* record = nullptr;
    ASSERT_EQ(db->Execute(select, record), 0) << db->GetLastErr();
    select->Release();
    Cursor found(record);
    ASSERT_FALSE(found->IsEOF());
    EXPECT_EQ(found->GetVal(0).GetInt(), 1);
    const IReadVarValue& cell = found->GetVal(1);
    // Read with GetStringSize, since a length found with strlen would stop at the NUL after "A".
    EXPECT_EQ(std::string(cell.GetString(), cell.GetStringSize()), name);
    found->MoveNext();
    EXPECT_TRUE(found->IsEOF());
}

TEST_F(SqliteDriverTest, AnEmptyConditionListFailsInsteadOfDeletingEverything)
{
    // Two rows, so a delete that ignored the filter would leave a count of 0.
    run("insert into tb_users(f_uin) values (1), (2)");
    SqlFilter left;
    SqlFilter right;
    // Joining two empty filters gives a condition with no terms; SQLite's "incomplete input" shows
    // the statement ends unfinished, so the delete fails and both rows stay.
    left & right;
    DBAutoPtr<IDeleteSqlData> del = IDeleteSqlData::Create();
    del->SetTable(table("tb_users"));
    del->SetFilter(left.Impl()->Condition());
    EXPECT_EQ(db->Delete(del.get()), driverCode(SQLITE_ERROR));
    EXPECT_STREQ(db->GetLastErr(), "incomplete input");
    EXPECT_EQ(fileText("select count(*) from tb_users"), "2");
}

TEST_F(SqliteDriverTest, ReservedNamesAreQuoted)
{
    DBAutoPtr<IIRSqlData> row = IIRSqlData::Create();
    row->SetTable(table("tb_project_calendars"));
    row->GetValue("desc").Set("morning");
    row->GetValue("order").Set(3);
    Insert insert(db->CreateIRSQL(row));
    ASSERT_EQ(insert->Execute(), 0) << db->GetLastErr();

    ISelectSqlData* select = ISelectSqlData::Create();
    // desc and order are keywords, so the builder must double-quote them, as the expected text
    // shows.
    select->AddFields({"id", "desc", "order"});
    select->SetTable(table("tb_project_calendars"));
    SqlFilter where("desc");
    where.equal(VarValue("morning"));
    select->SetFilter(where.Impl()->Condition());
    // false gives descending order in the generated text.
    select->AddOrder({"order"}, false);
    RecordImpl* record = nullptr;
    ASSERT_EQ(db->Execute(select, record), 0) << db->GetLastErr();
    Cursor rows(record);
    EXPECT_STREQ(select->GetSQL(),
                 "select id,\"desc\",\"order\" from tb_project_calendars Where \"desc\"='morning' "
                 "Order by \"order\" desc ");
    ASSERT_FALSE(rows->IsEOF());
    EXPECT_STREQ(rows->GetVal("desc").GetString(), "morning");
    EXPECT_EQ(rows->GetVal("order").GetInt(), 3);
    select->Release();

    DBAutoPtr<IDeleteSqlData> del = IDeleteSqlData::Create();
    del->SetTable(table("tb_project_calendars"));
    SqlFilter byDesc("desc");
    byDesc.equal(VarValue("morning"));
    del->SetFilter(byDesc.Impl()->Condition());
    ASSERT_EQ(db->Delete(del.get()), 0) << db->GetLastErr();
    EXPECT_EQ(fileText("select count(*) from tb_project_calendars"), "0");
}

TEST_F(SqliteDriverTest, ErrorTextsAndMappedCodes)
{
    const struct {
        const char* sql;
        bool withCursor;
        int code;
        const char* message;
    } cases[] = {
        {"selec 1", false, driverCode(SQLITE_ERROR), "near \"selec\": syntax error"},
        {"select * from tb_none", true, driverCode(SQLITE_ERROR), "no such table: tb_none"},
        {"select 1; delete from tb_users", true, kOneStatementOnly, "a query runs one statement only"},
        {"insert into tb_users(f_uin) values ('x')", false, driverCode(SQLITE_MISMATCH), "datatype mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Starts as a non-null dummy, so the check below proves a failed cursor query resets it to
        // nullptr.
        RecordImpl* record = reinterpret_cast<RecordImpl*>(1);
        const int code = c.withCursor ? db->ExecuteSQL(c.sql, record) : db->ExecuteSQL(c.sql);
        EXPECT_EQ(code, c.code);
        EXPECT_STREQ(db->GetLastErr(), c.message);
        if (c.withCursor)
            EXPECT_EQ(record, nullptr);
    }
    run("select 1");
    EXPECT_STREQ(db->GetLastErr(), "") << "a success clears the message";

    // No SQLite code reads as one of the system's own codes.
    const int systemCodes[] = {1, 2, 3, 12, 13, 15, 16, 22, 24, 25, 27};
    for (int sqliteCode = 1; sqliteCode <= 101; ++sqliteCode)
        for (int systemCode : systemCodes)
            EXPECT_NE(driverCode(sqliteCode), systemCode);
    // SQLITE_FORMAT is 24, and the mapping adds 5000: 24 becomes 5024.
    EXPECT_EQ(driverCode(SQLITE_FORMAT), 5024);
    // SQLITE_IOERR_READ is 266 = 10 + 1 * 256; its primary code 10 maps to 5010.
    EXPECT_EQ(driverCode(SQLITE_IOERR_READ), 5010) << "extended codes map by their primary code";
}

TEST_F(SqliteDriverTest, AWriterWaitsForAnotherConnectionsLock)
{
    // Created before other opens, so that connection uses the counting file system; db was opened
    // in SetUp without it.
    LockWaitCount lockWaits;
    DBImpl* other = open();
    ASSERT_NE(other, nullptr);
    // From its insert until commit, db holds the write lock.
    ASSERT_EQ(db->BeginTrans(), 0);
    run("insert into tb_users(f_uin) values (1)");

    std::atomic<int> otherResult{-1};
    std::atomic<bool> otherEnded{false};
    // The other connection writes on its own thread; its BeginTrans or insert has to wait in the
    // busy handler rather than fail.
    std::thread writer([&] {
        int result = other->BeginTrans();
        if (result == 0) {
            result = other->ExecuteSQL("insert into tb_users(f_uin) values (2)");
            other->CommitTrans();
        }
        otherResult = result;
        otherEnded = true;
    });
    // The other writer has found the lock taken and waits for it.
    EXPECT_TRUE(waitUntil([&] { return lockWaits.waits() > 0 || otherEnded; }));
    EXPECT_FALSE(otherEnded) << "the other writer gave up at once: " << otherResult;

    // The commit frees the lock, so the waiting writer goes on, and both rows reach the file.
    EXPECT_EQ(db->CommitTrans(), 0) << db->GetLastErr();
    writer.join();
    EXPECT_EQ(otherResult, 0) << other->GetLastErr();
    EXPECT_EQ(fileText("select count(*) from tb_users"), "2");
}

TEST_F(SqliteDriverTest, CursorOutlivesItsClosedConnection)
{
    run("insert into tb_users(f_uin) values (1), (2)");
    Cursor rows = query("select f_uin from tb_users order by f_uin");
    // After Close the cursor still yields its rows and reaches the end, while the connection
    // itself refuses new statements.
    ASSERT_EQ(db->Close(), 0);
    EXPECT_EQ(rows->GetVal(0).GetInt(), 1);
    rows->MoveNext();
    EXPECT_EQ(rows->GetVal(0).GetInt(), 2);
    rows->MoveNext();
    EXPECT_TRUE(rows->IsEOF());
    EXPECT_EQ(db->ExecuteSQL("select 1"), kNotOpen);
}
