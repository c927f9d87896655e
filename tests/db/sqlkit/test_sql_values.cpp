// Values, text lists and the statement data objects.
#include "DBStringArray.h"
#include "SqlData.h"
#include "SqlFormatter.h"
#include "VarValue.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTextCodec>

using namespace ostrel;

namespace {

// Release hands the value out of the VarValue and leaves it empty, so this helper consumes its
// argument; the value writes its literal into a formatter and is then released.
std::string literal(const VarValue& value)
{
    IVarValue* owned = value.Release();
    SqlFormatter formatter;
    owned->Put(formatter);
    owned->Release();
    return formatter.C_Str();
}

} // namespace

TEST(VarValue, ReadViewGivesTheStoredValue)
{
    const DBInt64 big = 0x123456789LL;
    VarValue wide(big);
    // The VarValue converts to a read view of what it holds.
    IReadVarValue* read = wide;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetType(), VarInt64);
    EXPECT_EQ(read->GetInt64(), big);
    EXPECT_EQ(read->GetInt(), 0x23456789) << "the low 32 bits";
    EXPECT_FALSE(read->IsNull());
    // The read view of an integer gives no raw pointer.
    EXPECT_EQ(read->GetRaw(), nullptr);

    // A long is stored as a 64-bit value.
    VarValue fromLong(static_cast<long>(-5));
    EXPECT_EQ(static_cast<IReadVarValue*>(fromLong)->GetType(), VarInt64);

    const struct {
        VarValue value;
        int type;
    } types[] = {{VarValue(1.5), VarDouble},          {VarValue(1.5f), VarFloat}, {VarValue("t"), VarText},
                 {VarValue(1), VarInt},               {VarValue(1u), VarUInt},    {VarValue(1ul), VarULong},
                 {VarValue(DateTime{}), VarDateTime}, {VarValue(QStringLiteral("q")), VarText}};
    // Each constructor overload picks its own type, and a QString is stored as text.
    for (const auto& t : types)
        EXPECT_EQ(static_cast<IReadVarValue*>(t.value)->GetType(), t.type);

    VarValue text("O'Brien");
    EXPECT_STREQ(static_cast<IReadVarValue*>(text)->GetString(), "O'Brien");
    // The literal quotes the text and doubles its inner quote, while GetString gives it unchanged.
    EXPECT_EQ(literal(text), "'O''Brien'");
    EXPECT_EQ(static_cast<IReadVarValue*>(text), nullptr) << "handed over";
}

TEST(VarValue, QStringGoesToTheLocalCodePage)
{
    const QString site = QString::fromUtf8("\xe5\xb7\xa5\xe5\x9c\xb0");
    // The QString is converted with the locale codec in force when the VarValue is built;
    // switching the codec back afterwards does not change the stored bytes.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("GBK"));
    VarValue gbk(site);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    EXPECT_EQ(literal(gbk), "'\xb9\xa4\xb5\xd8'");
    // Built under UTF-8, the same text keeps its UTF-8 bytes.
    EXPECT_EQ(literal(VarValue(site)), "'\xe5\xb7\xa5\xe5\x9c\xb0'");
}

TEST(VarValue, FieldValueIsWrittenBare)
{
    FieldValue column("f_uin");
    // A field value is written without quotes, as a column name.
    EXPECT_EQ(literal(column), "f_uin");
}

TEST(DBStringArray, SplitsCommaLists)
{
    const struct {
        const char* list;
        std::vector<std::string> texts;
    } cases[] = {
        {"f_name,f_phone,,f_uin", {"f_name", "f_phone", ",f_uin"}},
        {"f_uin", {"f_uin"}},
        {"a, b,", {"a", " b"}},
        {",a", {",a"}},
        {"", {}},
    };
    // The cases show that a comma right after another stays in the next item, spaces are kept, a
    // trailing comma makes no empty item and an empty list gives none.
    for (const auto& c : cases) {
        DBStringArray array(c.list);
        ASSERT_EQ(array.Count(), c.texts.size()) << c.list;
        for (unsigned i = 0; i < array.Count(); ++i)
            EXPECT_EQ(array[i], c.texts[i]) << c.list;
    }
    // Built from a number the array starts empty, and Add appends.
    DBStringArray added(4);
    added.Add("x");
    EXPECT_EQ(added.Count(), 1u);
    EXPECT_STREQ(added[0], "x");
}

TEST(VarValueArray, TakesValuesAndHandsItsListOver)
{
    VarValue one(1);
    // Building from a VarValue takes its value, leaving the source empty.
    VarValueArray array(one);
    EXPECT_EQ(static_cast<IReadVarValue*>(one), nullptr);
    array.add(VarValue(2));
    EXPECT_EQ(array.size(), 2u);
    // release hands the list to the caller, who must Release it, and leaves the array empty but
    // still usable.
    VarValueArrayImpl* list = array.release();
    EXPECT_EQ(list->Values().size(), 2u);
    EXPECT_EQ(array.size(), 0u);
    list->Release();
    array.add(VarValue(3));
    array.clear();
    EXPECT_EQ(array.size(), 0u);
}

TEST(SqlData, TableAndSelectData)
{
    ISqlTableData* tables = ISqlTableData::Create();
    // With no table yet, setting an alias has no effect and adds nothing.
    tables->SetAlias("a");
    EXPECT_TRUE(tables->GetTables().empty());
    tables->SetName("tb_users");
    tables->SetAlias("u");
    tables->AddTable("tb_b", nullptr);
    // SetName and SetAlias change the first table even after others are added.
    tables->SetName("tb_users2");
    ASSERT_EQ(tables->GetTables().size(), 2u);
    EXPECT_EQ(tables->GetTables()[0].name, "tb_users2");
    EXPECT_EQ(tables->GetTables()[0].alias, "u");
    EXPECT_EQ(tables->GetTables()[1].alias, "");
    tables->Release();

    ISelectSqlData* select = ISelectSqlData::Create();
    EXPECT_EQ(select->GetOrders(), nullptr);
    EXPECT_EQ(select->GetLimit(), nullptr);
    EXPECT_EQ(select->GetUnion(), nullptr);
    // An empty group-by list counts as none.
    select->SetGroupBy({});
    EXPECT_EQ(select->GetGroupBy(), nullptr);
    select->AddOrder({"a"}, true);
    select->AddOrder({"b"}, false);
    ASSERT_EQ(select->GetOrders()->size(), 2u);
    EXPECT_EQ((*select->GetOrders())[1].fields[0], "b");
    EXPECT_FALSE((*select->GetOrders())[1].ascending);
    select->SetLimit(10, 5);
    // A later SetLimit replaces the earlier count and offset.
    select->SetLimit(3, 0);
    EXPECT_EQ(select->GetLimit()->count, 3);
    EXPECT_EQ(select->GetLimit()->offset, 0);
    select->Release();

    DBAutoPtr<IDeleteSqlData> del = IDeleteSqlData::Create();
    // A delete's limit takes only a count; its offset is 0.
    del->SetLimit(4);
    EXPECT_EQ(del->GetLimit()->offset, 0);
    EXPECT_EQ(del->GetLimit()->count, 4);
}

TEST(SqlData, InsertRowColumns)
{
    DBAutoPtr<IIRSqlData> row = IIRSqlData::Create();
    EXPECT_FALSE(row->IsReplace());
    // Asking for a name not yet present adds it as a new column.
    IVarForIRSql& lower = row->GetValue("f_name");
    lower.Set("a");
    EXPECT_EQ(&row->GetValue("F_NAME"), &lower) << "names match without regard to case";
    EXPECT_EQ(row->GetFields().size(), 1u);
    EXPECT_EQ(&row->GetValue(0), &lower);
    // An index out of range throws an int; -1 throws code 22.
    EXPECT_THROW(row->GetValue(1), int);
    try {
        row->GetValue(-1);
        FAIL();
    } catch (int code) {
        EXPECT_EQ(code, 22);
    }

    row->SetFields({"f_name"});
    EXPECT_EQ(row->GetValue(0).GetVar().text, "a") << "the same list keeps the values";
    // An empty list is ignored and the columns stay.
    row->SetFields({});
    EXPECT_EQ(row->GetFields().size(), 1u);
    // A different list replaces the columns, keeping both spellings of f_uin as separate entries.
    row->SetFields({"f_uin", "F_UIN", "f_name"});
    ASSERT_EQ(row->GetFields().size(), 3u);
    EXPECT_EQ(row->GetValue(2).GetVar().type, VarUnset) << "a new list drops the values";
    EXPECT_EQ(&row->GetValue("f_uin"), &row->GetValue(0)) << "a name listed twice is found at its first place";
    EXPECT_NE(&row->GetValue(1), &row->GetValue(0));

    row->GetValue(0).Set(static_cast<DBInt64>(1) << 40);
    row->GetValue(2).Set("n");
    SqlFormatter formatter;
    row->GetValue(2).Put(formatter);
    EXPECT_STREQ(formatter.C_Str(), "'n'");

    // A new factory remakes every value and keeps its content.
    std::vector<int> made;
    // Indices arrive in column order; the 64-bit value and the text survive the swap.
    row->SetValueFactory([&made](int column) {
        made.push_back(column);
        return DBAutoPtr<IVarForIRSql>(new IVarValueAdapter());
    });
    EXPECT_EQ(made, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(row->GetValue("f_uin").GetVar().As<DBInt64>(), static_cast<DBInt64>(1) << 40);
    EXPECT_EQ(row->GetValue("F_NAME").GetVar().text, "n");
    EXPECT_EQ(row->GetValue(1).GetVar().type, VarNull) << "an unset value is copied as null";
    // A column added later is also made by the factory, with the next index, 3.
    row->GetValue("f_extra");
    EXPECT_EQ(made.back(), 3);
}

namespace {

// A value that accepts every Set but keeps nothing and exposes no data, so a factory swap has
// nothing to copy from.
class Opaque : public IVarForIRSql
{
public:
    void Set(const DateTime&) override {}
    void Set(unsigned long) override {}
    void Set(unsigned int) override {}
    void Set(DBInt64) override {}
    void Set(float) override {}
    void Set(double) override {}
    void Set(int) override {}
    void Set(const char*) override {}
    void Set(const std::string&) override {}
    void Set(bool) override {}
    void SetBinary(int, int) override {}
    void SetNull() override {}
    void Release() override { delete this; }
};

} // namespace

TEST(SqlData, ValueWithoutDataRefusesTheFactorySwap)
{
    DBAutoPtr<IIRSqlData> row = IIRSqlData::Create();
    row->SetValueFactory([](int) { return DBAutoPtr<IVarForIRSql>(new Opaque()); });
    row->SetFields({"a", "b"});
    try {
        // Swapping away from values that expose no data throws DB_Not_Implement as a DBErrorCode.
        row->SetValueFactory([](int) { return DBAutoPtr<IVarForIRSql>(new IVarValueAdapter()); });
        FAIL();
    } catch (DBErrorCode code) {
        EXPECT_EQ(code, DB_Not_Implement);
    }
    SqlFormatter formatter;
    row->GetValue(0).Put(formatter);
    EXPECT_EQ(formatter.Length(), 0) << "the base view writes nothing";
}
