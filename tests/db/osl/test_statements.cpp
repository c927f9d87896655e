// Statement objects on a real database: select into records, insert through a
// prepared statement, update and delete, each checked by reading the file back.
#include "OslTestFolder.h"

#include "DBConnection.h"
#include "DBRecord.h"
#include "SqlStatements.h"
#include "VarData.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ostrel;

// Each test works on m_db, the connection the base fixture opens, and reads results back with
// rows(), which joins a row's cells with "|" and shows a null cell as NULL.
class StatementTest : public OpenDatabaseTest<DBConnection>
{
protected:
    // Any column this helper does not set stays NULL. Because ASSERT_EQ sits in a void helper, a
    // failed insert ends only the helper, not the calling test.
    void insertUser(const char* uin, const char* name, int group)
    {
        // The second argument false makes a plain insert; ReplaceOverwritesTheRowWithTheSameKey
        // passes true for a replace.
        InsertSQL insert(SqlTable("tb_users"), false);
        insert["f_uin"].Set(uin);
        insert["f_name"].Set(name);
        insert["group_id"].Set(group);
        ASSERT_EQ(insert.Execute(&m_db), 0) << m_db.GetLastErr();
    }
};

TEST(RecordTest, EmptyRecordAnswersWithoutCursor)
{
    DBRecord record;
    EXPECT_TRUE(record.IsEOF());
    // With no select run, the column count is -1, and every accessor below answers empty or null
    // instead of failing.
    EXPECT_EQ(record.GetColCount(), -1);
    EXPECT_EQ(record.GetFieldName(0), nullptr);
    EXPECT_TRUE(record.GetVal(0).IsNull());
    EXPECT_TRUE(record.GetVal("f_uin").IsNull());
    record.MoveNext();
    EXPECT_TRUE(record.IsEOF());
}

TEST_F(StatementTest, InsertRunsOnePreparedStatementAgain)
{
    InsertSQL insert(SqlTable("tb_users"), false);
    insert["f_uin"].Set("1");
    // The quote in "O'Brien" must reach the file unchanged, as the rows() check below shows.
    insert["F_NAME"].Set("O'Brien");
    ASSERT_EQ(insert.Execute(&m_db), 0);
    // New values for the same columns (names match without regard to case).
    insert["f_uin"].Set("2");
    insert["f_name"].Set("second");
    // Only two columns are named, so index 2 is out of range and the operator throws an int.
    EXPECT_THROW(insert[2], int);

    // The prepared statement keeps its body: a closed and reopened connection
    // still lets it run (it must be open, though).
    m_db.Close();
    // Once the connection is closed, Execute returns DB_ConnectionNotOpen instead of running.
    EXPECT_EQ(insert.Execute(&m_db), DB_ConnectionNotOpen);
    ASSERT_EQ(m_db.Open("10001"), 0);
    ASSERT_EQ(insert.Execute(&m_db), 0);
    EXPECT_EQ(rows("select f_uin, f_name from tb_users order by f_uin"), (QStringList{"1|O'Brien", "2|second"}));

    // A plain insert of an existing key fails with the driver's code and text.
    try {
        // Unlike Execute, which returns a code, Execute_e throws on failure. Here the bound values
        // are still "2" and "second", so the key is a duplicate.
        insert.Execute_e(&m_db);
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const std::exception& error) {
        EXPECT_STRNE(error.what(), "");
    }
}

TEST_F(StatementTest, InsertTakesTextWithItsByteLength)
{
    InsertSQL insert(SqlTable("tb_users"), false);
    insert["f_uin"].Set("1");
    // The explicit length 8 keeps the embedded NUL, and the hex check shows that all eight bytes
    // are stored, not only the three before the NUL.
    insert["f_phone"].Set(std::string("139\0tail", 8));
    ASSERT_EQ(insert.Execute(&m_db), 0) << m_db.GetLastErr();
    EXPECT_EQ(rows("select hex(f_phone) from tb_users"), QStringList{"313339007461696C"});
}

TEST_F(StatementTest, ReplaceOverwritesTheRowWithTheSameKey)
{
    insertUser("1", "old", 3);
    InsertSQL replace(SqlTable("tb_users"), true);
    replace["f_uin"].Set("1");
    replace["f_name"].Set("new");
    ASSERT_EQ(replace.Execute(&m_db), 0);
    // A whole-row replace: the column it does not name is gone.
    EXPECT_EQ(rows("select f_uin, f_name, group_id from tb_users"), QStringList{"1|new|NULL"});
}

TEST_F(StatementTest, SelectFillsTheRecord)
{
    insertUser("1", "a", 1);
    insertUser("2", "b", 1);
    insertUser("3", "c", 2);

    SelectSQL select;
    SqlFilter group("group_id");
    group.equal(VarValue(1));
    // The false passed to OrderBy gives a descending order, which ToString shows as "desc".
    select.Fields(DBStringArray("f_uin,f_name")).From(SqlTable("tb_users")).Where(group).OrderBy(DBStringArray("f_uin"), false);
    DBRecord record;
    ASSERT_EQ(select.Execute(record, m_db), 0);
    // An integer VarValue is written without quotes, and the text carries a trailing space after
    // the order clause.
    EXPECT_STREQ(select.ToString(), "select f_uin,f_name from tb_users Where group_id=1 Order by f_uin desc ");
    ASSERT_EQ(record.GetColCount(), 2);
    EXPECT_STREQ(record.GetFieldName(1), "f_name");
    QStringList read;
    for (; !record.IsEOF(); record.MoveNext())
        read << QString("%1|%2").arg(record.GetVal(0).GetString(), record.GetVal("f_name").GetString());
    EXPECT_EQ(read, (QStringList{"2|b", "1|a"}));

    // A failing select leaves the record without a cursor.
    SelectSQL broken;
    broken.From(SqlTable("no_such_table"));
    // The same record is reused. A failed Execute drops the cursor left by the earlier select, so
    // the count returns to -1.
    EXPECT_NE(broken.Execute(record, m_db), 0);
    EXPECT_TRUE(record.IsEOF());
    EXPECT_EQ(record.GetColCount(), -1);
}

TEST_F(StatementTest, CountAndLimit)
{
    for (const char* uin : {"1", "2", "3", "4"})
        insertUser(uin, "x", 1);
    SelectSQL count;
    // The second argument names the result column, which is why it is read back as "n".
    count.Count("f_uin", "n").From(SqlTable("tb_users"));
    DBRecord record;
    ASSERT_EQ(count.Execute(record, m_db), 0);
    EXPECT_EQ(record.GetVal("n").GetInt(), 4);

    SelectSQL page;
    // Limit(2, 1) on the ascending keys 1,2,3,4 yields "2" first, so the second argument is the
    // number of rows skipped.
    page.Fields(DBStringArray("f_uin")).From(SqlTable("tb_users")).OrderBy(DBStringArray("f_uin"), true).Limit(2, 1);
    ASSERT_EQ(page.Execute(record, m_db), 0);
    EXPECT_STREQ(record.GetVal(0).GetString(), "2");
}

TEST_F(StatementTest, UpdateAndDelete)
{
    insertUser("1", "Site B", 1);
    insertUser("2", "other", 1);

    UpdateSQL update(SqlTable("tb_users"));
    SqlFilter name("f_name");
    name.equal(VarValue("Site B"));
    VarValue renamed("Site 'A'");
    update.Set("f_name", renamed).Where(name);
    // Set takes over the value, so renamed holds nothing afterward.
    EXPECT_EQ(renamed.Release(), nullptr); // taken over by Set
    ASSERT_EQ(update.Execute(&m_db), 0);
    // Each single quote inside a text value is doubled in the statement text.
    EXPECT_STREQ(update.ToString(), "update tb_users set f_name='Site ''A''' Where f_name='Site B'");
    EXPECT_EQ(rows("select f_name from tb_users order by f_uin"), (QStringList{"Site 'A'", "other"}));

    DeleteSql del(SqlTable("tb_users"));
    SqlFilter uin("f_uin");
    uin.equal(VarValue("2"));
    del.Where(uin);
    // The delete's text is empty until Execute builds it.
    EXPECT_STREQ(del.ToString(), "");
    ASSERT_EQ(del.Execute(&m_db), 0);
    EXPECT_STREQ(del.ToString(), "delete from tb_users Where f_uin='2'");
    EXPECT_EQ(rows("select f_uin from tb_users"), QStringList{"1"});
}

TEST_F(StatementTest, IntegerCellsKeepAllTheirDigits)
{
    ASSERT_EQ(m_db.ExecuteSQL("create table numbers(n integer)"), 0);
    // The values sit on both sides of the 32-bit limit (2147483647 and 2147483648) and reach the
    // 64-bit maximum. Any narrowing to 32 bits on insert or read would change them.
    const DBInt64 values[] = {0, -1, 2147483647LL, 2147483648LL, -9000000000LL, 9223372036854775807LL};
    for (DBInt64 value : values) {
        InsertSQL insert(SqlTable("numbers"), false);
        insert["n"].Set(value);
        ASSERT_EQ(insert.Execute(&m_db), 0) << m_db.GetLastErr();
    }
    DBRecord record;
    // Ordering by rowid returns the rows in insertion order, so they line up with values.
    ASSERT_EQ(m_db.ExecuteSQL("select n from numbers order by rowid", record), 0);
    for (DBInt64 value : values) {
        ASSERT_FALSE(record.IsEOF());
        EXPECT_EQ(record.GetVal(0).GetInt64(), value);
        record.MoveNext();
    }
}
