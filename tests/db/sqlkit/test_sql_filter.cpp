// Where-condition texts, combinations and the taking over of values.
#include "DBStringArray.h"
#include "SqlData.h"
#include "SqlFilter.h"
#include "SqlFormatter.h"
#include "VarValue.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTextCodec>

#include <memory>

using namespace ostrel;

namespace {

// The filter is written through a fresh translator, and its text is copied out before the
// translator is released.
std::string text(const SqlFilter& filter)
{
    SqlTranslator* t = SqlTranslator::Create(256);
    filter.Put(*t);
    std::string result = t->C_Str();
    SqlTranslator::Release(t);
    return result;
}

// A select statement object as far as the filter sees it.
struct FakeSelect
{
    // The select data stays owned here until release() hands it on. A consumer that takes it
    // leaves data null, so the destructor releases it only if nobody took it.
    ISelectSqlData* data = ISelectSqlData::Create();
    ~FakeSelect()
    {
        if (data)
            data->Release();
    }
    ISelectSqlData* release()
    {
        ISelectSqlData* taken = data;
        data = nullptr;
        return taken;
    }
};

// Sets the locale codec for one test and puts UTF-8 back afterwards.
struct LocaleCodec
{
    explicit LocaleCodec(const char* name) { QTextCodec::setCodecForLocale(QTextCodec::codecForName(name)); }
    // This restores UTF-8 rather than the codec that was active before, so tests can rely on UTF-8
    // as the locale outside this guard.
    ~LocaleCodec() { QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8")); }
};

std::unique_ptr<SqlFilter> single(const char* column, int value)
{
    auto filter = std::make_unique<SqlFilter>(column);
    filter->equal(VarValue(value));
    return filter;
}

} // namespace

// Strings are quoted with inner quotes doubled, an empty in-list still writes "in ()", a
// FieldValue compares two columns with nothing quoted, and a filter without a column writes just
// the operator and value.
TEST(SqlFilter, ConditionTexts)
{
    SqlFilter eq("f_uin");
    eq.equal(VarValue(5));
    EXPECT_EQ(text(eq), "f_uin=5");

    SqlFilter name("group_name");
    name.equal(VarValue("Site B"));
    EXPECT_EQ(text(name), "group_name='Site B'");

    VarValueArray three;
    three.add(VarValue(1)).add(VarValue(2)).add(VarValue(3));
    SqlFilter in("f_uin");
    in.in(three);
    EXPECT_EQ(text(in), "f_uin in (1,2,3)");

    VarValueArray none;
    SqlFilter inNone("f_uin");
    inNone.in(none);
    EXPECT_EQ(text(inNone), "f_uin in ()");

    SqlFilter range("f_uin");
    range.between(VarValue(1), VarValue(9));
    EXPECT_EQ(text(range), "f_uin between 1 and 9");

    SqlFilter like("f_name");
    like.like(QStringLiteral("%O'B%"));
    EXPECT_EQ(text(like), "f_name like '%O''B%'");

    const struct {
        // A table of member pointers runs each comparison operator through the same check.
        SqlFilter& (SqlFilter::*op)(const VarValue&);
        const char* expected;
    } ops[] = {
        {&SqlFilter::operator!=, "f!=1"}, {&SqlFilter::operator<, "f<1"},  {&SqlFilter::operator<=, "f<=1"},
        {&SqlFilter::operator>, "f>1"},   {&SqlFilter::operator>=, "f>=1"},
    };
    for (const auto& op : ops) {
        SqlFilter f("f");
        (f.*op.op)(VarValue(1));
        EXPECT_EQ(text(f), op.expected);
    }

    SqlFilter columns("f_a");
    columns.equal(FieldValue("f_b"));
    EXPECT_EQ(text(columns), "f_a=f_b");

    SqlFilter nameless;
    nameless.equal(VarValue(3));
    EXPECT_EQ(text(nameless), "=3");

    SqlFilter twice("f");
    twice.equal(VarValue(1));
    twice.equal(VarValue(2));
    EXPECT_EQ(text(twice), "f=2") << "a second condition replaces the first";
}

TEST(SqlFilter, InSubSelect)
{
    FakeSelect select;
    select.data->AddField("f_uin");
    DBAutoPtr<ISqlTableData> tables(ISqlTableData::Create());
    tables->AddTable("tb_project_members", nullptr);
    select.data->SetTable(tables);
    SqlFilter in("f_uin");
    in.in(select);
    // in() takes over the select data, leaving FakeSelect nothing to release, and writes it as a
    // nested select.
    EXPECT_EQ(select.data, nullptr) << "the sub-select is taken over";
    EXPECT_EQ(text(in), "f_uin in (select f_uin from tb_project_members)");
}

// & and || change their left operand in place. A left side that is already a list of the other
// kind becomes a parenthesised member, and a right-hand list of the other kind is parenthesised
// too. A right-hand list of the same kind is written bare as one member and keeps its own text, as
// b shows.
TEST(SqlFilter, CombinationsNestAsBuilt)
{
    {   // a and (b1 or b2)
        auto a = single("a", 1), b = single("b1", 2), b2 = single("b2", 3);
        *b || *b2;
        *a & *b;
        EXPECT_EQ(text(*a), "a=1 and (b1=2 or b2=3)");
    }
    {   // a or b: the or-list b stays one member, written bare
        auto a = single("a", 1), b = single("b1", 2), b2 = single("b2", 3);
        *b || *b2;
        *a || *b;
        EXPECT_EQ(text(*a), "a=1 or b1=2 or b2=3");
        EXPECT_EQ(text(*b), "b1=2 or b2=3");
    }
    {   // b or a: a joins b's own list
        auto a = single("a", 1), b = single("b1", 2), b2 = single("b2", 3);
        *b || *b2;
        *b || *a;
        EXPECT_EQ(text(*b), "b1=2 or b2=3 or a=1");
    }
    {   // (a or b) and c; a and b and c flat
        auto a = single("a", 1), b = single("b", 2), c = single("c", 3);
        *a || *b;
        *a & *c;
        EXPECT_EQ(text(*a), "(a=1 or b=2) and c=3");
        auto x = single("x", 1), y = single("y", 2), z = single("z", 3);
        *x & *y & *z;
        EXPECT_EQ(text(*x), "x=1 and y=2 and z=3");
    }
    {   // a or (b and c)
        auto a = single("a", 1), b = single("b", 2), c = single("c", 3);
        *b & *c;
        *a || *b;
        EXPECT_EQ(text(*a), "a=1 or (b=2 and c=3)");
    }
    {   // one side without a condition
        // After combining with an empty filter, a is an and-list of one, which is why nesting it
        // under or later writes "(a=1)".
        auto a = single("a", 1);
        SqlFilter empty;
        *a & empty;
        EXPECT_EQ(text(*a), "a=1");
        SqlFilter left;
        left || *single("b", 2);
        EXPECT_EQ(text(left), "b=2");
        SqlFilter nested;
        nested || *a; // a is an and-list of one by now
        EXPECT_EQ(text(nested), "(a=1)");
    }
}

// a & a appends a's list to itself once, as it stood, so its two members are written twice and no
// further. c & a gives c a's four members, and a & c then writes c's copy once more instead of
// looping through a.
TEST(SqlFilter, CombinedWithItselfDoesNotLoop)
{
    SqlFilter a("a");
    a.equal(VarValue(1));
    SqlFilter b("b");
    b.equal(VarValue(2));
    a & b;
    a & a;
    EXPECT_EQ(text(a), "a=1 and b=2 and a=1 and b=2");

    SqlFilter c("c");
    c.equal(VarValue(3));
    c & a; // c's list holds a's list
    a & c; // appending c to a's own list would make a cycle
    EXPECT_EQ(text(a), "a=1 and b=2 and a=1 and b=2 and c=3 and a=1 and b=2 and a=1 and b=2");
}

TEST(SqlFilter, EmptyAndOfEmptyFiltersStillWritesNothing)
{
    // The statement then ends in " Where " and the engine refuses it: a
    // delete never turns into a delete of every row.
    SqlFilter left;
    SqlFilter right;
    left & right;
    // Combining two empty filters still makes a condition object, though it writes no text.
    ASSERT_TRUE(left.Impl()->Condition());
    EXPECT_EQ(text(left), "");
    SqlFilter orLeft;
    SqlFilter orRight;
    orLeft || orRight;
    ASSERT_TRUE(orLeft.Impl()->Condition());

    DBAutoPtr<IDeleteSqlData> del = IDeleteSqlData::Create();
    DBAutoPtr<ISqlTableData> tables(ISqlTableData::Create());
    tables->AddTable("tb_users", nullptr);
    del->SetTable(tables);
    del->SetFilter(left.Impl()->Condition());
    SqlTranslator* t = SqlTranslator::Create(256);
    *t << del.get();
    EXPECT_STREQ(t->C_Str(), "delete from tb_users Where ");
    SqlTranslator::Release(t);
}

// equal, in and between take the values from their arguments: a VarValue is left empty and an
// array is emptied but can still be filled. The condition is reference-held through DBAutoPtr, so
// it still writes after its SqlFilter is gone.
TEST(SqlFilter, ValuesAreTakenOver)
{
    VarValue value(7);
    SqlFilter f("f");
    f.equal(value);
    EXPECT_EQ(static_cast<IReadVarValue*>(value), nullptr);
    EXPECT_EQ(value.Release(), nullptr);

    VarValueArray list;
    list.add(VarValue(1));
    SqlFilter in("f");
    in.in(list);
    EXPECT_EQ(list.size(), 0u);
    list.add(VarValue(2));
    EXPECT_EQ(list.size(), 1u) << "the array works on with a new list";
    EXPECT_EQ(text(in), "f in (1)");

    VarValue low(1), high(2);
    SqlFilter range("f");
    range.between(low, high);
    EXPECT_EQ(static_cast<IReadVarValue*>(low), nullptr);
    EXPECT_EQ(static_cast<IReadVarValue*>(high), nullptr);

    // The condition outlives the filter that built it.
    DBAutoPtr<ISqlFilter> kept;
    {
        SqlFilter shortLived("g");
        shortLived.equal(VarValue("v"));
        kept = shortLived.Impl()->Condition();
    }
    SqlFormatter formatter;
    kept->Put(formatter);
    EXPECT_STREQ(formatter.C_Str(), "g='v'");
}

// collateNocase registers columns on right, and a || right moves them to a. ApplyNocase then marks
// each comparison whose column matches a registered name exactly: f_name is marked, while F_NAME
// and f_other are not.
TEST(SqlFilter, NocaseMarksMatchingComparisons)
{
    SqlFilter a("f_name");
    a.equal(VarValue("x"));
    SqlFilter b("f_other");
    b.equal(VarValue("y"));
    SqlFilter c("F_NAME");
    c.equal(VarValue("z"));
    a & b;
    SqlFilter right("f_name");
    right.equal(VarValue("w"));
    right.collateNocase(DBStringArray("f_name"));
    a || right; // the right filter's nocase columns move to the left one
    a & c;
    EXPECT_EQ(right.Impl()->NocaseColumns().size(), 0u);
    ASSERT_EQ(a.Impl()->NocaseColumns().size(), 1u);
    a.Impl()->ApplyNocase();

    // The flag does not change the built-in text.
    EXPECT_EQ(text(a), "((f_name='x' and f_other='y') or f_name='w') and F_NAME='z'");

    // The flags, seen through a formatter that writes them.
    struct FlagWriter : SqlFormatter
    {
        using SqlFormatter::operator<<;
        // The base class writes the pair first, and the marker is added after it, so the flag
        // shows right behind each comparison.
        SqlFormatter& operator<<(const PairFilterData& pair) override
        {
            SqlFormatter::operator<<(pair);
            return *this << (pair.nocase ? "[nc]" : "");
        }
    } writer;
    a.Put(writer);
    EXPECT_STREQ(writer.C_Str(), "((f_name='x'[nc] and f_other='y') or f_name='w'[nc]) and F_NAME='z'");
}

// A like pattern is converted to the locale's codec, GBK inside the block, while text given to
// str() is written in UTF-8 whatever the locale. Once the guard restores UTF-8, the pattern comes
// out in UTF-8 too.
TEST(SqlFilter, PatternInLocalCodePageRawTextInUtf8)
{
    const QString site = QString::fromUtf8("\xe5\xb7\xa5\xe5\x9c\xb0"); // two Chinese characters
    {
        LocaleCodec gbk("GBK");
        SqlFilter like("f_name");
        like.like(QStringLiteral("%") + site + QStringLiteral("%"));
        EXPECT_EQ(text(like), "f_name like '%\xb9\xa4\xb5\xd8%'");

        SqlFilter raw;
        raw.str(QStringLiteral("f_name='") + site + QStringLiteral("'"));
        EXPECT_EQ(text(raw), "f_name='\xe5\xb7\xa5\xe5\x9c\xb0'");
    }
    SqlFilter like("f_name");
    like.like(site);
    EXPECT_EQ(text(like), "f_name like '\xe5\xb7\xa5\xe5\x9c\xb0'");
}
