// Statement texts of the translator and of the base operations of DBImpl.
#include "DBFunction.h"
#include "DBStringArray.h"
#include "RecordingDB.h"
#include "SqlData.h"
#include "SqlFilter.h"
#include "SqlFormatter.h"
#include "VarValue.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ostrel;

namespace {

DBAutoPtr<ISqlTableData> table(const char* name, const char* alias = nullptr)
{
    DBAutoPtr<ISqlTableData> tables(ISqlTableData::Create());
    tables->AddTable(name, alias);
    return tables;
}

// project_id=12 and f_uin in (1,2)
DBAutoPtr<ISqlFilter> memberFilter()
{
    SqlFilter project("project_id");
    project.equal(VarValue(12));
    VarValueArray uins;
    uins.add(VarValue(1)).add(VarValue(2));
    SqlFilter uin("f_uin");
    uin.in(uins);
    // The & joins uin's condition onto project, so project's condition afterwards holds both terms
    // and is the only one handed out.
    project & uin;
    return project.Impl()->Condition();
}

std::string render(const ISelectSqlData* select)
{
    // The text is copied into a std::string before Release, so nothing read from C_Str is used
    // after the translator is gone.
    SqlTranslator* t = SqlTranslator::Create(256);
    *t << select;
    std::string text = t->C_Str();
    SqlTranslator::Release(t);
    return text;
}

// Owns one select data object and releases it on scope exit, so a failed ASSERT that leaves the
// test early still frees it; data is used directly where a raw pointer is needed.
struct SelectHolder
{
    ISelectSqlData* data = ISelectSqlData::Create();
    ~SelectHolder() { data->Release(); }
    ISelectSqlData* operator->() const { return data; }
};

// The DB is freed through the RecordingDBRelease deleter when the pointer goes out of scope.
std::unique_ptr<RecordingDB, RecordingDBRelease> recorder()
{
    return std::unique_ptr<RecordingDB, RecordingDBRelease>(RecordingDB::Create());
}

} // namespace

TEST(SqlTranslator, WorkedExampleSelects)
{
    SelectHolder select;
    select->AddFields({"f_uin", "f_name"});
    select->SetTable(table("tb_project_members"));
    select->SetFilter(memberFilter());
    select->AddOrder({"f_name"}, true);
    // SetLimit takes the count first and the offset second, yet the text puts the offset first:
    // (20, 40) prints as limit 40,20.
    select->SetLimit(20, 40);
    EXPECT_EQ(render(select.data),
              "select f_uin,f_name from tb_project_members Where project_id=12 and f_uin in (1,2) "
              "Order by f_name limit 40,20");

    SelectHolder descending;
    descending->AddFields({"f_uin", "f_name"});
    descending->SetTable(table("tb_project_members"));
    descending->SetFilter(memberFilter());
    // A descending order writes desc followed by a space, which is why the expected text has two
    // spaces before limit.
    descending->AddOrder({"f_name"}, false);
    // With offset 0 the offset is left out, so (20, 0) prints as limit 20 alone.
    descending->SetLimit(20, 0);
    EXPECT_EQ(render(descending.data),
              "select f_uin,f_name from tb_project_members Where project_id=12 and f_uin in (1,2) "
              "Order by f_name desc  limit 20");
}

TEST(SqlTranslator, SelectClauses)
{
    SelectHolder plain;
    plain->SetTable(table("tb_users"));
    // With no fields added, the field list is written as *.
    EXPECT_EQ(render(plain.data), "select * from tb_users");

    SelectHolder grouped;
    // A function's text is added as an ordinary field, here count(f_uin) as n.
    grouped->AddField(DBFunction("count", "n", "f_uin").ToString());
    grouped->AddField("f_group");
    DBAutoPtr<ISqlTableData> tables = table("tb_users", "u");
    // Only the first table has an alias, so it alone gets as u; the tables are joined by commas.
    tables->AddTable("tb_user_group", nullptr);
    grouped->SetTable(tables);
    grouped->SetGroupBy({"f_group", "f_kind"});
    // Each field of a descending group gets its own desc; the groups are joined by commas.
    grouped->AddOrder({"a", "b"}, false);
    grouped->AddOrder({"c"}, true);
    // An empty order group still adds its separator, which leaves the trailing comma the expected
    // text pins.
    grouped->AddOrder({}, true);
    EXPECT_EQ(render(grouped.data),
              "select count(f_uin) as n,f_group from tb_users as u,tb_user_group group by f_group,f_kind "
              "Order by a desc ,b desc ,c,");

    SelectHolder second;
    second->AddField("f_uin");
    second->SetTable(table("tb_b"));
    // The limit belongs to the second select, so it appears at the very end, after the union.
    second->SetLimit(5, 0);
    SelectHolder first;
    first->AddField("f_uin");
    first->SetTable(table("tb_a"));
    first->SetUnion(second.data, true);
    EXPECT_EQ(render(first.data), "select f_uin from tb_a union all select f_uin from tb_b limit 5");
    // Calling SetUnion again replaces the union; true writes union all and false a plain union.
    first->SetUnion(second.data, false);
    EXPECT_EQ(render(first.data), "select f_uin from tb_a union select f_uin from tb_b limit 5");
}

TEST(DBFunction, FieldText)
{
    EXPECT_STREQ(DBFunction("count", "n", "f_uin").ToString(), "count(f_uin) as n");
    // An empty alias drops the as part.
    EXPECT_STREQ(DBFunction("max", "", "f_seq").ToString(), "max(f_seq)");
    DBFunction twoArgs("ifnull", "v", "f_a");
    // Extra arguments follow the first one, separated by commas.
    twoArgs.AddArg("0");
    EXPECT_STREQ(twoArgs.ToString(), "ifnull(f_a,0) as v");
}

TEST(DBImplBase, DeleteAndUpdateKeepTheirText)
{
    auto db = recorder();

    DBAutoPtr<IUpdateSqlData> update = IUpdateSqlData::Create();
    update->SetTable(table("tb_user_group"));
    SqlFilter set("group_name");
    set.equal(VarValue("Site 'A'"));
    update->AddSet(set.Impl()->Condition());
    SqlFilter where("group_name");
    where.equal(VarValue("Site B"));
    update->SetFilter(where.Impl()->Condition());
    // No text is kept on the data object until the DB runs it.
    EXPECT_STREQ(update->GetSQL(), "");
    EXPECT_EQ(db->Update(update.get()), 0);
    // A quote inside a text value is doubled, as Site ''A'' shows; the same text is stored on the
    // object and recorded by the DB.
    const char* expected = "update tb_user_group set group_name='Site ''A''' Where group_name='Site B'";
    EXPECT_STREQ(update->GetSQL(), expected);
    ASSERT_EQ(db->texts.size(), 1u);
    EXPECT_EQ(db->texts[0], expected);

    DBAutoPtr<IDeleteSqlData> del = IDeleteSqlData::Create();
    del->SetTable(table("tb_users"));
    SqlFilter uin("f_uin");
    uin.equal(VarValue(5));
    del->SetFilter(uin.Impl()->Condition());
    del->AddOrder({"f_uin"}, false);
    del->SetLimit(3);
    // The recorder answers with this code, and Delete must return it as it is.
    db->result = 5012;
    EXPECT_EQ(db->Delete(del.get()), 5012) << "the driver's code passes unchanged";
    // A delete's limit has a count only; the descending order again ends in desc and a space.
    EXPECT_STREQ(del->GetSQL(), "delete from tb_users Where f_uin=5 Order by f_uin desc  limit 3");
}

TEST(DBImplBase, ExecuteKeepsTheSelectText)
{
    auto db = recorder();
    SelectHolder select;
    select->SetTable(table("tb_users"));
    // A non-null marker, so the check below proves Execute wrote nullptr into the out parameter.
    RecordImpl* record = reinterpret_cast<RecordImpl*>(1);
    EXPECT_EQ(db->Execute(select.data, record), 0);
    EXPECT_EQ(record, nullptr);
    EXPECT_STREQ(select->GetSQL(), "select * from tb_users");
    EXPECT_EQ(db->texts.back(), "select * from tb_users");
}

TEST(DBImplBase, TableCopyTruncateAndProcedure)
{
    auto db = recorder();
    DBStringArray columns("a,b");
    SqlFilter x("x");
    x.equal(VarValue(1));
    // The same column list serves as both the target columns and the source fields.
    EXPECT_EQ(db->CopyTable("T", "S", x.Impl()->Condition(), columns.Impl(), columns.Impl()), 0);
    EXPECT_EQ(db->texts.back(), "insert into T(a,b) select a,b from S Where x=1");

    // Null column lists leave out the parenthesised list and select *.
    EXPECT_EQ(db->CopyTable("t2", "t1", DBAutoPtr<ISqlFilter>(), nullptr, nullptr), 0);
    EXPECT_EQ(db->texts.back(), "insert into t2 select * from t1");

    DBStringArray empty;
    // Empty but present lists still write the parentheses and an empty field list, as the expected
    // text pins.
    EXPECT_EQ(db->CopyTable("t2", "t1", DBAutoPtr<ISqlFilter>(), empty.Impl(), empty.Impl()), 0);
    EXPECT_EQ(db->texts.back(), "insert into t2() select  from t1");

    // Truncation is recorded as a delete without a filter.
    EXPECT_EQ(db->TruncateTable("tb_users"), 0);
    EXPECT_EQ(db->texts.back(), "delete from tb_users");

    IProcedureData* procedure = IProcedureData::Create();
    procedure->SetName("sp_touch");
    // Arguments are written as literals in order, with a quote inside text doubled.
    procedure->AddArg(VarValue(3).Release());
    procedure->AddArg(VarValue("it's").Release());
    procedure->SetFlag(true);
    EXPECT_EQ(db->CallProc(procedure), 0);
    EXPECT_EQ(db->texts.back(), "call sp_touch(3,'it''s')");
    // The procedure data is a raw pointer here and must be released by hand.
    procedure->Release();
}

TEST(DBImplBase, TableExistIgnoresAsciiCase)
{
    auto db = recorder();
    db->tables = {"tb_users", "tb_projects"};
    bool exists = false;
    // The match ignores ASCII case but is still whole-name: tb_user does not match tb_users.
    EXPECT_EQ(db->TableExist("TB_Users", exists), 0);
    EXPECT_TRUE(exists);
    EXPECT_EQ(db->TableExist("tb_user", exists), 0);
    EXPECT_FALSE(exists);

    // Setting enumResult makes the lookup fail with that code.
    db->enumResult = 5001;
    exists = true;
    EXPECT_EQ(db->TableExist("tb_users", exists), 5001);
    EXPECT_TRUE(exists) << "left untouched on failure";
}

TEST(DBImplBase, OpenKeepsTheEngineType)
{
    auto db = recorder();
    DBCfg property;
    // The engine type is read from the parsed configuration text.
    property.Parse("DBDir=/x;Type=sqlite;");
    db->openResult = 7;
    EXPECT_EQ(db->Open(&property), 7);
    EXPECT_STREQ(db->Type(), "sqlite");
    EXPECT_EQ(db->openedWith, &property);
    // Opening with no configuration still returns the recorder's code but clears the type.
    EXPECT_EQ(db->Open(nullptr), 7);
    EXPECT_STREQ(db->Type(), "");
}

namespace {

// A dialect that quotes every name, to show the base operations write names
// only through the translator's name writer.
class QuotingTranslator : public SqlTranslator
{
public:
    QuotingTranslator() : SqlTranslator(16) {}
    // Every name the base operations write passes through this override, which wraps it in double
    // quotes.
    SqlFormatter& PutName(const char* name) override { return *this << '"' << name << '"'; }
};

class QuotingDB : public RecordingDB
{
public:
    static QuotingDB* Create() { return new QuotingDB(); }
    // The argument is ignored; each statement gets a new quoting translator.
    SqlTranslator* MakeTranslator(int) const override { return new QuotingTranslator(); }
};

} // namespace

TEST(DBImplBase, DriverTranslatorWritesEveryName)
{
    std::unique_ptr<RecordingDB, RecordingDBRelease> db(QuotingDB::Create());
    SelectHolder select;
    select->AddFields({"desc", "f_uin"});
    select->SetTable(table("tb_c", "c"));
    SqlFilter a("desc");
    a.equal(VarValue("x"));
    VarValueArray values;
    values.add(VarValue(1));
    SqlFilter b("f_in");
    b.in(values);
    SqlFilter c("f_range");
    c.between(VarValue(1), VarValue(2));
    SqlFilter d("f_a");
    d.equal(FieldValue("f_b"));
    a & b & c & d;
    select->SetFilter(a.Impl()->Condition());
    select->SetGroupBy({"g"});
    select->AddOrder({"o"}, false);
    RecordImpl* record = nullptr;
    db->Execute(select.data, record);
    // Names are quoted in the fields, the table, each filter form and the group and order lists,
    // while the alias c and the values stay bare; the right side of f_a=f_b is a field value and
    // so is quoted too.
    EXPECT_EQ(db->texts.back(),
              "select \"desc\",\"f_uin\" from \"tb_c\" as c Where \"desc\"='x' and \"f_in\" in (1) and "
              "\"f_range\" between 1 and 2 and \"f_a\"=\"f_b\" group by \"g\" Order by \"o\" desc ");

    DBStringArray columns("a");
    // CopyTable writes its table and column names through the same writer.
    db->CopyTable("T", "S", DBAutoPtr<ISqlFilter>(), columns.Impl(), columns.Impl());
    EXPECT_EQ(db->texts.back(), "insert into \"T\"(\"a\") select \"a\" from \"S\"");
}
