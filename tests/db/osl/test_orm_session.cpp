// The object-relational session on a real database: single-row operations and
// their codes, key conditions for every key type, the reflection copy through
// a stored row, batches, and reading rows back into objects.
#include "OslTestFolder.h"

#include "ORMSession.h"

#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <QObject>

#include <stdexcept>
#include <vector>

using namespace ostrel;

namespace {

// Counts the live TestRowImpl objects. The fixture's TearDown expects zero, so each test has to
// release every row it makes or is handed, those from queryEach and queryIterator included.
int g_liveRows = 0;

// A typed row object over any table, released through IBase like the rows the
// libraries hand out.
class TestRowImpl : public ORMObejctBase, public IBase
{
public:
    // Each construction adds one to g_liveRows and each destruction takes one off, so any row that
    // is never released shows up at TearDown.
    TestRowImpl(const char* table, QStringList keys, QStringList fields)
        : m_table(table), m_keys(std::move(keys)), m_fields(std::move(fields))
    {
        ++g_liveRows;
    }
    ~TestRowImpl() override { --g_liveRows; }

    // c_str points into the member string, so the name stays valid for as long as the row itself.
    const char* relativeTable() const override { return m_table.c_str(); }
    const QStringList& primaryKeys() const override { return m_keys; }
    const QStringList& queryFields() const override { return m_fields; }
    using ORMObejctBase::getValue_T;

    // For an absent column this returns an invalid QVariant, which the tests use to tell a missing
    // column from one that has a value.
    QVariant value(const QString& name) const { return metaData().value(name); }

private:
    std::string m_table;
    QStringList m_keys;
    QStringList m_fields;
};

using TestRow = BaseImpl<TestRowImpl>;

// This is the prototype factory handed to queryEach and queryIterator; whoever receives the new
// row ends it with release.
TestRow* userRow()
{
    return new TestRow("tb_users", {"f_uin"}, {"f_uin", "f_name", "f_phone", "group_id"});
}

// Holds a row made by userRow() and releases it.
struct UserRow
{
    // Makes a user row on construction and releases it on destruction, so the live count is back
    // to its earlier value when the scope ends.
    UserRow() : row(userRow()) {}
    ~UserRow() { row->release(); }
    TestRow* operator->() const { return row; }
    TestRow& operator*() const { return *row; }
    TestRow* row;
};

// create_e turns this object's properties into columns; the test below expects objectName as a
// column too, alongside these two.
class RowFromProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString group_name READ groupName CONSTANT)
    Q_PROPERTY(int weight READ weight CONSTANT)
public:
    QString groupName() const { return QStringLiteral("site"); }
    int weight() const { return 7; }
};

} // namespace

// The fixture checks the leak counter after every test on top of whatever the base fixture does.
class OrmSessionTest : public OpenDatabaseTest<ORMSession>
{
protected:
    void TearDown() override { EXPECT_EQ(g_liveRows, 0) << "row objects leaked"; }
};

TEST_F(OrmSessionTest, SingleRowOperationsAndTheirCodes)
{
    UserRow user;
    user->setValue("f_uin", QStringLiteral("12"));
    user->setValue("f_name", QStringLiteral("first"));
    user->setValue("group_id", 2);
    // The first insert of key 12 succeeds with code 0.
    EXPECT_EQ(m_db.create(*user), 0);

    {
        // A second plain insert of the key fails with the driver's code.
        DebugLog log;
        EXPECT_NE(m_db.create(*user), 0);
        // The failure is logged under the session's replaceOrInsert, which the plain create goes
        // through.
        EXPECT_TRUE(log.contains("ostrel::ORMSession::replaceOrInsert:"));
    }

    // update is a whole-row replace: the row holds exactly the object's columns.
    UserRow changed;
    changed->setValue("f_uin", QStringLiteral("12"));
    changed->setValue("f_phone", QStringLiteral("555"));
    // The row read back has NULL in f_name and group_id because the object named neither column.
    EXPECT_EQ(m_db.update(*changed), 0);
    EXPECT_EQ(rows("select f_uin, f_name, f_phone, group_id from tb_users"), QStringList{"12|NULL|555|NULL"});
    // ... and inserts a row that is not there yet.
    changed->setValue("f_uin", QStringLiteral("13"));
    // Key 13 is not in the table yet, so update inserts it, and the count goes from 1 to 2.
    EXPECT_EQ(m_db.update(*changed), 0);
    EXPECT_EQ(rows("select count(*) from tb_users"), QStringList{"2"});

    UserRow read;
    read->setValue("f_uin", QStringLiteral("12"));
    read->setValue("f_name", QStringLiteral("kept")); // the row's null leaves it alone
    // querySingle selects by the key and fills in the object's columns from the row.
    EXPECT_EQ(m_db.querySingle(*read), 0);
    EXPECT_EQ(read->value("f_phone").toString(), QStringLiteral("555"));
    EXPECT_EQ(read->value("f_name").toString(), QStringLiteral("kept"));

    {
        UserRow missing;
        missing->setValue("f_uin", QStringLiteral("99"));
        DebugLog log;
        // A missing key gives DB_NoRow and is logged, and the object keeps only the key column it
        // was given, so its map still has one entry.
        EXPECT_EQ(m_db.querySingle(*missing), DB_NoRow);
        EXPECT_TRUE(log.contains("rd is eof , sql: "));
        EXPECT_EQ(missing->metaData().size(), 1);
    }

    // del builds its condition from the key column alone; the other columns the object holds play
    // no part.
    EXPECT_EQ(m_db.del(*read), 0);
    EXPECT_EQ(rows("select f_uin from tb_users"), QStringList{"13"});
}

// A NUL inside a text has to reach the table, and key comparisons have to use the whole text, not
// just the part before the NUL.
TEST_F(OrmSessionTest, TextsKeepEveryByteThroughTheTable)
{
    const QString nul(QChar(0));
    const QString key = "12" + nul + "3";
    const QString name = "甲" + nul + "乙";
    // This row's key is exactly the part of the later key that comes before the NUL, so a cut-off
    // key would match it.
    ASSERT_EQ(m_db.ExecuteSQL("insert into tb_users (f_uin, f_name) values ('12', 'short')"), 0);
    UserRow user;
    user->setValue("f_uin", key);
    user->setValue("f_name", name);
    ASSERT_EQ(m_db.create(*user), 0) << m_db.GetLastErr();
    // Stored bytes are compared as uppercase hex, the form SQLite's hex() returns, so an embedded
    // NUL is visible in the result.
    const auto hex = [](const QString& text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); };
    EXPECT_EQ(rows("select hex(f_uin), hex(f_name) from tb_users order by f_uin"),
              (QStringList{hex("12") + "|" + hex("short"), hex(key) + "|" + hex(name)}));

    // Read by its whole key, not by the part before the NUL.
    UserRow read;
    read->setValue("f_uin", key);
    ASSERT_EQ(m_db.querySingle(*read), 0);
    EXPECT_EQ(read->value("f_name").toString(), name);
    EXPECT_EQ(read->value("f_uin").toString(), key);

    EXPECT_EQ(m_db.del(*read), 0);
    // Only the row with the NUL in its key is deleted; the "short" row remains.
    EXPECT_EQ(rows("select f_name from tb_users"), QStringList{"short"});
}

TEST_F(OrmSessionTest, KeyWithoutValueRunsNothing)
{
    UserRow user;
    user->setValue("f_uin", QStringLiteral("1"));
    ASSERT_EQ(m_db.create(*user), 0);

    // A null value, a list, a map, an invalid date-time and the largest uint64 all count as no key
    // value.
    const QVariant unusable[] = {QVariant(), QVariant(QVariantList{1}), QVariant(QVariantMap()),
                                 QVariant(QDateTime()), QVariant(qulonglong(18446744073709551615ull))};
    for (const QVariant& key : unusable) {
        SCOPED_TRACE(key.typeName() ? key.typeName() : "null");
        UserRow row;
        row->setValue("f_uin", key);
        // Both calls refuse the key with DB_NoKeyValue before running any SQL, so the stored row
        // is never touched.
        EXPECT_EQ(m_db.del(*row), DB_NoKeyValue);
        EXPECT_EQ(m_db.querySingle(*row), DB_NoKeyValue);
    }
    UserRow absent;
    // An object that has no key column at all is refused in the same way.
    EXPECT_EQ(m_db.del(*absent), DB_NoKeyValue);
    EXPECT_EQ(m_db.querySingle(*absent), DB_NoKeyValue);
    EXPECT_EQ(rows("select count(*) from tb_users"), QStringList{"1"});

    // 27 comes before the connection is even looked at.
    m_db.Close();
    // After Close the call still reports DB_NoKeyValue, not a connection code.
    EXPECT_EQ(m_db.del(*absent), DB_NoKeyValue);
}

TEST_F(OrmSessionTest, EveryKeyTypeSelectsExactlyItsRow)
{
    // Column k has no declared type, so SQLite keeps each key in the storage class it was bound
    // with.
    ASSERT_EQ(m_db.ExecuteSQL("create table keyed(k primary key, v text)"), 0);
    struct Case {
        QVariant key;
        QVariant other;
    };
    // The pairs are close enough that a lossy conversion would merge them: 3000000000 and
    // 3000000001 lie past the signed 32-bit range, the date-times differ only by 7 ms, and "O" is
    // a prefix of a text with a quote in it.
    const Case cases[] = {
        {QVariant(int(-5)), QVariant(int(6))},
        {QVariant(uint(3000000000u)), QVariant(uint(3000000001u))},
        {QVariant(qlonglong(-9000000000LL)), QVariant(qlonglong(9000000000LL))},
        {QVariant(qulonglong(9000000000ULL)), QVariant(qulonglong(9000000001ULL))},
        {QVariant(QStringLiteral("O'Brien")), QVariant(QStringLiteral("O"))},
        {QVariant(true), QVariant(false)},
        {QVariant(2.5), QVariant(3.5)},
        {QVariant(QDateTime(QDate(2016, 3, 5), QTime(8, 4, 9, 7))), QVariant(QDateTime(QDate(2016, 3, 5), QTime(8, 4, 9)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString());
        // The table is emptied at the start of each case, so only this case's two rows are
        // present.
        ASSERT_EQ(m_db.ExecuteSQL("delete from keyed"), 0);
        for (const QVariant& key : {c.key, c.other}) {
            BaseImpl<CommonORMObject> row("keyed", {"k"}, {"k", "v"});
            row.setValue("k", key);
            row.setValue("v", key.toString());
            ASSERT_EQ(m_db.create(row), 0) << m_db.GetLastErr();
        }
        BaseImpl<CommonORMObject> probe("keyed", {"k"}, {"k", "v"});
        probe.setValue("k", c.key);
        ASSERT_EQ(m_db.querySingle(probe), 0);
        // v holds the key's text form, so it shows which of the two rows was read.
        EXPECT_EQ(probe.metaData().value("v").toString(), c.key.toString());
        ASSERT_EQ(m_db.del(probe), 0);
        const QStringList left = rows("select v from keyed");
        // Exactly the other row is left, so the delete condition matched only its own key.
        EXPECT_EQ(left, QStringList{c.other.toString()});
    }
}

TEST_F(OrmSessionTest, UnsignedKeyFromTheReflectionCopyDeletesOneRow)
{
    // fromPb gives each key the UInt type, and the delete below has to compare it exactly.
    for (unsigned uin : {3000000000u, 7u, 4294967295u}) {
        pb_user_t_friend entry;
        entry.set_f_uin(uin);
        entry.set_f_name("friend");
        UserRow row;
        row->fromPb(entry);
        ASSERT_EQ(row->value("f_uin").userType(), int(QMetaType::UInt));
        ASSERT_EQ(m_db.create(*row), 0) << m_db.GetLastErr();
    }
    pb_user_t_friend gone;
    gone.set_f_uin(3000000000u);
    UserRow row;
    row->fromPb(gone);
    ASSERT_EQ(m_db.del(*row), 0);
    // The keys are stored as text, so they sort as text: "4294967295" comes before "7", and only
    // 3000000000 is gone.
    EXPECT_EQ(rows("select f_uin from tb_users order by f_uin"), (QStringList{"4294967295", "7"}));
}

// The message goes to a row, then to the table, then back into a new message, and the two
// serialized forms must match.
TEST_F(OrmSessionTest, MessageRoundTripThroughTheTable)
{
    pb_user_t_friend entry;
    entry.set_f_uin(4000000000u);
    entry.set_f_name("\xe5\xbc\xa0\xe4\xb8\x89");
    entry.set_f_phone("13800000000");
    entry.set_f_flag(0);
    entry.set_f_weight(-3);
    entry.set_f_add_time(1457136249);
    entry.set_f_group_id("g1");
    UserRow stored;
    stored->fromPb(entry);
    ASSERT_EQ(m_db.create(*stored), 0) << m_db.GetLastErr();
    // The user number keeps its digits as text.
    EXPECT_EQ(rows("select typeof(f_uin), f_uin from tb_users"), QStringList{"text|4000000000"});

    // The query-field list is empty, yet the read still brings back every column needed to rebuild
    // entry.
    auto* read = new TestRow("tb_users", {"f_uin"}, {});
    read->setValue("f_uin", QStringLiteral("4000000000"));
    ASSERT_EQ(m_db.querySingle(*read), 0);
    pb_user_t_friend back;
    read->toPb(back);
    // The row is released before the comparison; back already holds the values toPb wrote into it.
    read->release();
    EXPECT_EQ(back.SerializeAsString(), entry.SerializeAsString());

    // A set sub-message becomes a named column without a value: NULL.
    pb_prj_t_task task;
    task.set_f_task_id("t1");
    task.set_f_task_status(1);
    task.mutable_f_sponsor()->set_f_uid(9);
    BaseImpl<TestRowImpl> taskRow("tb_project_tasks", {"f_task_id"}, {});
    // The set f_sponsor becomes a column with no value, which is why the select below shows NULL
    // for it.
    taskRow.fromPb(task);
    ASSERT_EQ(m_db.create(taskRow), 0) << m_db.GetLastErr();
    EXPECT_EQ(rows("select f_task_id, f_task_status, f_sponsor from tb_project_tasks"), QStringList{"t1|1|NULL"});
}

TEST_F(OrmSessionTest, CellsOfEveryTypeReadBack)
{
    ASSERT_EQ(m_db.ExecuteSQL("create table vals(k text primary key, i integer, big integer, r real, t text, n integer)"), 0);
    ASSERT_EQ(m_db.ExecuteSQL("insert into vals values('a', -7, 9000000000, 2.5, 'x', null)"), 0);
    // The query-field list is empty, and querySingle still fills in every column of the row.
    BaseImpl<CommonORMObject> row("vals", {"k"}, {});
    row.setValue("k", QStringLiteral("a"));
    row.setValue("n", 5);
    ASSERT_EQ(m_db.querySingle(row), 0);
    const ORMColumnMap& map = row.metaData();
    EXPECT_EQ(map.value("i").toInt(), -7);
    EXPECT_EQ(map.value("big").toLongLong(), 9000000000LL);
    EXPECT_DOUBLE_EQ(map.value("r").toDouble(), 2.5);
    EXPECT_EQ(map.value("t").toString(), QStringLiteral("x"));
    // The cell n is NULL in the table, so the object keeps the 5 it held before the read.
    EXPECT_EQ(map.value("n").toInt(), 5); // a null cell keeps what the object held

    // Date-times are stored as text and read back through the date-time getter.
    const QDateTime created(QDate(2016, 3, 5), QTime(8, 4, 9, 7));
    BaseImpl<TestRowImpl> task("tb_project_tasks", {"f_task_id"}, {"f_task_id", "create_time"});
    task.setValue("f_task_id", QStringLiteral("t1"));
    // This value has milliseconds, and the getter has to parse them back out of the stored text,
    // or the equality check fails.
    task.setValue("create_time", created);
    ASSERT_EQ(m_db.create(task), 0);
    BaseImpl<TestRowImpl> readTask("tb_project_tasks", {"f_task_id"}, {"f_task_id", "create_time"});
    readTask.setValue("f_task_id", QStringLiteral("t1"));
    ASSERT_EQ(m_db.querySingle(readTask), 0);
    EXPECT_EQ(readTask.getValue_T<QDateTime>("create_time", QDateTime()), created);
}

TEST_F(OrmSessionTest, DecimalColumnsKeepEveryDigitThroughARewrite)
{
    // 12345.678 has no exact float: read as one it would come back as
    // 12345.677734375, and the next whole-row write would store that.
    BaseImpl<TestRowImpl> project("tb_projects", {"project_id"}, {});
    project.setValue("project_id", QStringLiteral("p1"));
    project.setValue("f_prj_name", QStringLiteral("east wing"));
    project.setValue("f_floor_area", 12345.678);
    ASSERT_EQ(m_db.create(project), 0) << m_db.GetLastErr();

    BaseImpl<TestRowImpl> read("tb_projects", {"project_id"}, {});
    read.setValue("project_id", QStringLiteral("p1"));
    ASSERT_EQ(m_db.querySingle(read), 0);
    // The comparison is exact; a trip through float would give 12345.677734375 and fail.
    EXPECT_EQ(read.value("f_floor_area").toDouble(), 12345.678);

    read.setValue("f_prj_name", QStringLiteral("west wing"));
    // update rewrites the whole row, f_floor_area included, and the SQL comparison yields 1 only
    // if the stored value is still exactly 12345.678.
    ASSERT_EQ(m_db.update(read), 0) << m_db.GetLastErr();
    EXPECT_EQ(rows("select f_prj_name, f_floor_area = 12345.678 from tb_projects"), QStringList{"west wing|1"});
}

TEST_F(OrmSessionTest, BatchRowsNeverInheritEarlierValues)
{
    // The batch holds const interface pointers, so the rows are also kept here as TestRow pointers
    // in order to release them.
    std::vector<TestRow*> owned;
    QList<const IORMObejct*> batch;
    const auto add = [&](const char* uin, const char* name, const char* phone) {
        TestRow* row = userRow();
        row->setValue("f_uin", QString::fromLatin1(uin));
        if (name)
            row->setValue("f_name", QString::fromLatin1(name));
        if (phone)
            row->setValue("f_phone", QString::fromLatin1(phone));
        owned.push_back(row);
        batch << row;
    };
    add("1", "one", nullptr);
    add("2", nullptr, "222"); // a column the first row did not name
    add("3", nullptr, nullptr);
    // The return value is not checked; the rows read back are what prove the result.
    m_db.create(batch);
    EXPECT_EQ(rows("select f_uin, f_name, f_phone from tb_users order by f_uin"),
              (QStringList{"1|one|NULL", "2|NULL|222", "3|NULL|NULL"}));

    // batchUpdate replaces whole rows and inserts new ones.
    owned[0]->setValue("f_phone", QStringLiteral("111"));
    batch.clear();
    batch << owned[0];
    add("4", "four", nullptr);
    // Row 1 is replaced with its new phone, row 4 is inserted, and rows 2 and 3 are left alone.
    m_db.batchUpdate(batch);
    EXPECT_EQ(rows("select f_uin, f_name, f_phone from tb_users order by f_uin"),
              (QStringList{"1|one|111", "2|NULL|222", "3|NULL|NULL", "4|four|NULL"}));
    for (TestRow* row : owned)
        row->release();
}

TEST_F(OrmSessionTest, FailedBatchLeavesItsTransactionToTheCaller)
{
    std::vector<TestRow*> owned;
    QList<const IORMObejct*> batch;
    // Key 5 appears twice, so the third row fails after the first two have been written inside the
    // batch's transaction.
    for (const char* uin : {"5", "6", "5"}) {
        TestRow* row = userRow();
        row->setValue("f_uin", QString::fromLatin1(uin));
        owned.push_back(row);
        batch << row;
    }
    try {
        m_db.create(batch);
        ADD_FAILURE() << "a duplicate key in a batch was accepted";
    } catch (const std::exception& error) {
        EXPECT_STRNE(error.what(), "");
        // The batch leaves its transaction open when it throws; without this RollBack rows 5 and 6
        // would stay pending and the count would not be zero.
        m_db.RollBack();
    }
    EXPECT_EQ(rows("select count(*) from tb_users"), QStringList{"0"});
    for (TestRow* row : owned)
        row->release();

    // An empty batch opens no transaction: a new one can begin right away.
    m_db.create(QList<const IORMObejct*>());
    // Only succeeds because no transaction was left open by the empty batch.
    EXPECT_NO_THROW(m_db.BeginTrans());
    EXPECT_NO_THROW(m_db.CommitTrans());
}

TEST_F(OrmSessionTest, RowsInsideTheCallersTransaction)
{
    std::vector<TestRow*> owned;
    QList<const IORMObejct*> batch;
    for (const char* uin : {"7", "8"}) {
        TestRow* row = userRow();
        row->setValue("f_uin", QString::fromLatin1(uin));
        owned.push_back(row);
        batch << row;
    }
    // A batch that begins its own transaction cannot run inside the caller's.
    m_db.BeginTrans();
    // create(batch) throws when a transaction is already open, while insertRows_e with false runs
    // inside the caller's transaction.
    EXPECT_THROW(m_db.create(batch), std::exception);
    EXPECT_NO_THROW(m_db.insertRows_e(batch, false));
    m_db.RollBack();
    // Rolling back the caller's transaction also undoes what insertRows_e wrote, so the count is
    // zero.
    EXPECT_EQ(rows("select count(*) from tb_users"), QStringList{"0"});

    m_db.BeginTrans();
    m_db.insertRows_e(batch, false);
    owned[1]->setValue("f_name", QStringLiteral("eight"));
    // With true the insert becomes a replace, so sending key 8 again changes its name instead of
    // failing.
    m_db.insertRows_e(QList<const IORMObejct*>{owned[1]}, true);
    m_db.CommitTrans();
    EXPECT_EQ(rows("select f_uin, f_name from tb_users order by f_uin"), (QStringList{"7|NULL", "8|eight"}));
    for (TestRow* row : owned)
        row->release();
}

// The _e variants throw and the batch create throws; the plain single-row calls return codes. On a
// closed connection querySingle reports a different code from the other three.
TEST_F(OrmSessionTest, OnlyTheThrowingVariantsThrow)
{
    UserRow user;
    user->setValue("f_uin", QStringLiteral("1"));
    m_db.create_e(*user);
    try {
        m_db.create_e(*user);
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const std::exception& error) {
        // The exception's message is the same text as GetLastErr.
        EXPECT_STREQ(error.what(), m_db.GetLastErr());
        EXPECT_STRNE(error.what(), "");
    }
    // update_e on a key that exists replaces the row and does not throw.
    EXPECT_NO_THROW(m_db.update_e(*user));

    m_db.Close();
    EXPECT_THROW(m_db.update_e(*user), std::exception);
    EXPECT_THROW(m_db.create(QList<const IORMObejct*>{user.row}), std::exception);
    EXPECT_EQ(m_db.create(*user), DB_ConnectionNotOpen);
    EXPECT_EQ(m_db.update(*user), DB_ConnectionNotOpen);
    EXPECT_EQ(m_db.del(*user), DB_ConnectionNotOpen);
    EXPECT_EQ(m_db.querySingle(*user), DB_NoDriverConnection);
}

TEST_F(OrmSessionTest, QueryIntAndQueryEach)
{
    for (int i = 1; i <= 3; ++i) {
        UserRow user;
        user->setValue("f_uin", QString::number(i));
        user->setValue("group_id", i == 3 ? 2 : 1);
        ASSERT_EQ(m_db.create(*user), 0);
    }
    int value = -1;
    SelectSQL count;
    count.Count("f_uin", "n").From(SqlTable("tb_users"));
    // Count over the three stored rows gives 0 with value set to 3.
    EXPECT_EQ(m_db.queryInt(count, value), 0);
    EXPECT_EQ(value, 3);
    SelectSQL none;
    SqlFilter nobody("f_uin");
    nobody.equal(VarValue("0"));
    none.Fields(DBStringArray("group_id")).From(SqlTable("tb_users")).Where(nobody);
    // No row matches, so the code is DB_NoRow; value is not checked after a failed call.
    EXPECT_EQ(m_db.queryInt(none, value), DB_NoRow);
    SelectSQL nullMax;
    SqlFilter nobodyAgain("f_uin");
    nobodyAgain.equal(VarValue("0"));
    nullMax.Max("group_id", "m").From(SqlTable("tb_users")).Where(nobodyAgain);
    // Max over no rows returns one row with a NULL in it, which is reported as DB_NullValue rather
    // than DB_NoRow.
    EXPECT_EQ(m_db.queryInt(nullMax, value), DB_NullValue);

    SqlFilter group("group_id");
    group.equal(VarValue(1));
    QStringList seen;
    // Each row passed to the callback belongs to the callback, which releases it; only rows 1 and
    // 2 have group_id 1.
    EXPECT_EQ(m_db.queryEach<TestRow>(&group, userRow, [&seen](TestRow* row) {
        seen << row->value("f_uin").toString();
        row->release();
    }), 0);
    seen.sort();
    EXPECT_EQ(seen, (QStringList{"1", "2"}));

    Iterator<TestRow*>* iterator = nullptr;
    // A null filter reads every row; the walk runs from current through next until it gets null,
    // here 3 rows.
    ASSERT_EQ((m_db.queryIterator<TestRow, TestRow>(nullptr, &iterator, userRow)), 0);
    int walked = 0;
    for (TestRow** row = iterator->current(); row; row = iterator->next())
        walked += (*row)->value("f_uin").isValid() ? 1 : 0;
    EXPECT_EQ(walked, 3);
    iterator->release();

    // A failing query hands nothing out and releases its prototype.
    auto broken = [] { return new TestRow("no_such_table", {"k"}, {}); };
    Iterator<TestRow*>* untouched = nullptr;
    // On failure a nonzero code comes back and the out pointer stays null.
    EXPECT_NE((m_db.queryIterator<TestRow, TestRow>(nullptr, &untouched, broken)), 0);
    EXPECT_EQ(untouched, nullptr);
}

TEST_F(OrmSessionTest, CreateFromObjectProperties)
{
    ASSERT_EQ(m_db.ExecuteSQL("create table property_rows(objectName text, group_name text, weight integer)"), 0);
    RowFromProperties object;
    object.setObjectName(QStringLiteral("property_rows"));
    // The objectName and both properties each land in their own column of property_rows.
    m_db.create_e(object);
    EXPECT_EQ(rows("select * from property_rows"), QStringList{"property_rows|site|7"});
}

#include "test_orm_session.moc"
