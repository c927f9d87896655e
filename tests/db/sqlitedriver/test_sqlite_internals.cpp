// Inside the SQLite driver: statements prepared once and values bound as
// parameters, and the quoting of reserved names.
#include "DBProperty.h"
#include "SqlData.h"
#include "SqliteConnection.h"
#include "SqliteInsert.h"
#include "SqliteTestDatabase.h"
#include "SqliteTranslator.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include <string>
#include <vector>

using namespace ostrel;
using namespace ostrel::sqlite;

namespace {

// sqlite3_trace_v2 passes the context pointer first and, for SQLITE_TRACE_STMT, the statement's
// SQL text last. That text is the unexpanded one with its ? placeholders, and it is copied here so
// it outlives the callback. Returning 0 is what the trace interface expects.
int collectStatement(unsigned, void* texts, void*, void* sql)
{
    static_cast<std::vector<std::string>*>(texts)->emplace_back(static_cast<const char*>(sql));
    return 0;
}

} // namespace

TEST(SqliteInsert, BindsValuesAndPreparesOnlyForANewColumnList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(SqliteTestDatabase::create(dir.path()));
    DBCfg property;
    property.Parse(SqliteTestDatabase::propertyText(dir.path()).c_str());
    SqliteConnection* connection = SqliteConnection::Create();
    ASSERT_EQ(connection->Open(&property), 0) << connection->GetLastErr();

    std::vector<std::string> statements;
    // SQLITE_TRACE_STMT fires each time a statement starts running, not when it is prepared, so
    // statements gets one entry per Execute.
    sqlite3_trace_v2(connection->Handle(), SQLITE_TRACE_STMT, collectStatement, &statements);

    DBAutoPtr<IIRSqlData> row = IIRSqlData::Create();
    DBAutoPtr<ISqlTableData> tables(ISqlTableData::Create());
    tables->AddTable("tb_users", nullptr);
    row->SetTable(tables);
    // CreateIRSQL for a row data object is expected to give the driver's insert object, and the
    // cast relies on that to reach PrepareCount.
    auto* insert = static_cast<SqliteInsert*>(connection->CreateIRSQL(row));
    ASSERT_NE(insert, nullptr);

    // Spliced into the statement text, this value would close the literal and add a drop
    // statement. Bound as a parameter, it is stored as plain text.
    const char* hostile = "x'); drop table tb_users;--";
    // Three runs with one column list: the statement is prepared once and only the bound values
    // change.
    for (int uin = 1; uin <= 3; ++uin) {
        row->GetValue("f_uin").Set(uin);
        row->GetValue("f_name").Set(hostile);
        ASSERT_EQ(insert->Execute(), 0) << connection->GetLastErr();
    }
    EXPECT_EQ(insert->PrepareCount(), 1);
    row->SetFields({"f_uin", "f_name"}); // the same list: nothing changes
    row->GetValue(0).Set(4);
    ASSERT_EQ(insert->Execute(), 0);
    EXPECT_EQ(insert->PrepareCount(), 1);

    // A different column list needs a new statement text, so a second prepare.
    row->SetFields({"f_uin", "f_note"});
    row->GetValue(0).Set(5);
    ASSERT_EQ(insert->Execute(), 0);
    EXPECT_EQ(insert->PrepareCount(), 2);
    // Replace mode changes the statement's verb, which forces a third prepare even though the
    // columns stay the same.
    row->SetReplace(true);
    ASSERT_EQ(insert->Execute(), 0);
    EXPECT_EQ(insert->PrepareCount(), 3);

    // Six runs in all (3 + 1 + 1 + 1). Entries 0 to 3 share the first text, 4 is the new column
    // list and 5 is the replace form.
    ASSERT_EQ(statements.size(), 6u);
    EXPECT_EQ(statements[0], "INSERT INTO \"tb_users\" (\"f_uin\",\"f_name\") VALUES (?,?)");
    EXPECT_EQ(statements[4], "INSERT INTO \"tb_users\" (\"f_uin\",\"f_note\") VALUES (?,?)");
    EXPECT_EQ(statements[5], "INSERT OR REPLACE INTO \"tb_users\" (\"f_uin\",\"f_note\") VALUES (?,?)");
    for (const std::string& text : statements)
        EXPECT_EQ(text.find("drop"), std::string::npos) << "values never enter the statement text";
    // Rows 1 to 4 hold the value byte for byte; this query's own literal doubles the quote to
    // match it. Rows written with f_note never set f_name.
    EXPECT_EQ(SqliteTestDatabase::queryText(
                  dir.path(), "select count(*) from tb_users where f_name = 'x''); drop table tb_users;--'"),
              "4");

    insert->Release();
    connection->Release();
}

// Reserved words are quoted in any letter case, even after a table prefix, while other names,
// expressions, stars, names that start with a digit and the empty name pass unchanged. A fresh
// translator per case keeps the outputs from running together.
TEST(SqliteTranslator, QuotesOnlyReservedNames)
{
    const struct {
        const char* name;
        const char* written;
    } cases[] = {
        {"desc", "\"desc\""},
        {"DESC", "\"DESC\""},
        {"order", "\"order\""},
        {"c.desc", "c.\"desc\""},
        {"f_name", "f_name"},
        {"tb_users", "tb_users"},
        {"count(f_uin) as n", "count(f_uin) as n"},
        {"*", "*"},
        {"t.*", "t.*"},
        {"1abc", "1abc"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SqlTranslator* translator = SqliteTranslator::Create(32);
        translator->PutName(c.name);
        EXPECT_STREQ(translator->C_Str(), c.written) << c.name;
        SqlTranslator::Release(translator);
    }
}
