// Number, date and literal formats of the SQL text, and the buffer's growth.
#include "SqlData.h"
#include "SqlFormatter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace ostrel;

namespace {

template <class T>
std::string text(const T& value)
{
    SqlFormatter formatter;
    formatter << value;
    return formatter.C_Str();
}

// The translator is created in both modes so it can always be released, even when the plain
// formatter does the writing.
std::string literal(const VarData& value, bool translator = true)
{
    SqlTranslator* t = SqlTranslator::Create(256);
    SqlFormatter plain;
    SqlFormatter& out = translator ? static_cast<SqlFormatter&>(*t) : plain;
    WriteLiteral(out, value);
    std::string result = out.C_Str();
    SqlTranslator::Release(t);
    return result;
}

// The date fields are fixed and only the milliseconds change, so each case shows just how
// milliseconds are written.
DateTime dateTime(unsigned short ms)
{
    DateTime value{};
    value.year = 2016;
    value.month = 3;
    value.dayOfWeek = 6;
    value.day = 5;
    value.hour = 8;
    value.minute = 4;
    value.second = 9;
    value.milliseconds = ms;
    return value;
}

} // namespace

// A char is written as the character itself, not its code, and a std::string keeps an embedded
// NUL, which Length counts: 3 bytes.
TEST(SqlFormatter, IntegersCoverTheirWholeRange)
{
    EXPECT_EQ(text(0), "0");
    EXPECT_EQ(text(-7), "-7");
    EXPECT_EQ(text(INT_MIN), "-2147483648");
    EXPECT_EQ(text(INT_MAX), "2147483647");
    EXPECT_EQ(text(UINT_MAX), "4294967295");
    EXPECT_EQ(text(static_cast<unsigned char>(255)), "255");
    EXPECT_EQ(text(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(text(ULONG_MAX), std::to_string(ULONG_MAX));
    EXPECT_EQ(text(std::numeric_limits<DBInt64>::min()), "-9223372036854775808");
    EXPECT_EQ(text(std::numeric_limits<DBInt64>::max()), "9223372036854775807");
    EXPECT_EQ(text('x'), "x");
    SqlFormatter bytes;
    bytes << std::string("a\0b", 3);
    EXPECT_EQ(std::string(bytes.C_Str(), static_cast<size_t>(bytes.Length())), std::string("a\0b", 3));
}

// Integral values lose their decimal part, and -0.0 gives "0". 1e-10 rounds to "0", while
// 0.9999999999 rounds up to "1.00000000" with its zeros kept. A value beyond the int range, such
// as -3e9, switches to %e.
TEST(SqlFormatter, DoubleText)
{
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {2.0, "2"},
        {3.14, "3.14"},
        {-1.25, "-1.25"},
        {0.3, "0.3"},
        {0.000001, "0.000001"},
        {1e-10, "0"},
        {0.9999999999, "1.00000000"},
        {2147483647.0, "2147483647"},
        {0.5, "0.5"},
        {2.5, "2.5"},
        {-0.0, "0"},
        {100.125, "100.125"},
        {std::nan(""), "nan"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.value), c.expected) << c.value;

    char exponent[64];
    std::snprintf(exponent, sizeof exponent, "%e", -3000000000.0);
    EXPECT_EQ(text(-3000000000.0), exponent);
}

// The float nearest 123456.789 is 123456.7890625, and five decimals give 123456.78906. A float
// beyond the int range, such as 5e9, also goes to %e.
TEST(SqlFormatter, FloatTextKeepsFiveDecimals)
{
    EXPECT_EQ(text(123456.789f), "123456.78906");
    EXPECT_EQ(text(0.5f), "0.5");
    EXPECT_EQ(text(-2.0f), "-2");
    EXPECT_EQ(text(0.1f), "0.1");
    char exponent[64];
    std::snprintf(exponent, sizeof exponent, "%e", static_cast<double>(5e9f));
    EXPECT_EQ(text(5e9f), exponent);
}

// Growth happens when capacity - used - 1 < request. The new capacity is then old + max(request,
// step) + 1, where step is the capacity kept within 100..10240. Example: 256 + max(300, 256) + 1 =
// 557, and for 10/5/20 it is 10 + 100 + 1 = 111.
TEST(SqlFormatter, GrowsByItsCapacityWithinBounds)
{
    const struct {
        int capacity;
        int used;
        int write;
        int expected;
    } cases[] = {
        {256, 3, 300, 557},        // the request is larger than the step
        {256, 3, 252, 256},        // fits exactly: c - u - 1 == n
        {256, 3, 253, 513},        // one byte more: the step is the capacity
        {10, 5, 20, 111},          // the step is at least 100
        {20000, 19990, 20, 30241}, // the step is at most 10240
    };
    for (const auto& c : cases) {
        SqlFormatter formatter(c.capacity);
        formatter << std::string(static_cast<size_t>(c.used), 'a');
        formatter << std::string(static_cast<size_t>(c.write), 'b');
        EXPECT_EQ(formatter.Capacity(), c.expected) << c.capacity << "/" << c.used << "/" << c.write;
        EXPECT_EQ(formatter.Length(), c.used + c.write);
        EXPECT_EQ(std::string(formatter.C_Str()),
                  std::string(static_cast<size_t>(c.used), 'a') + std::string(static_cast<size_t>(c.write), 'b'));
    }
}

TEST(SqlFormatter, NumbersReserveTheirFixedRoom)
{
    // 20 bytes, 10 used: an int asks for 16 bytes although it writes one.
    SqlFormatter formatter(20);
    formatter << "0123456789";
    formatter << 7;
    // Room is 20 - 10 - 1 = 9, which is less than 16, so the capacity becomes 20 + max(16, 100) +
    // 1 = 121.
    EXPECT_EQ(formatter.Capacity(), 121);
    EXPECT_STREQ(formatter.C_Str(), "01234567897");
}

TEST(SqlFormatter, TextAccess)
{
    SqlFormatter formatter;
    EXPECT_STREQ(formatter.C_Str(), "");
    formatter << "select" << ' ' << 1;
    EXPECT_EQ(formatter.Length(), 8);
    const std::string first = formatter.C_Str();
    EXPECT_EQ(first, formatter.C_Str());
    EXPECT_EQ(first, "select 1");
    const int capacity = formatter.Capacity();
    // Reset empties the text but keeps the buffer, so the capacity stays the same.
    formatter.Reset();
    EXPECT_EQ(formatter.Length(), 0);
    EXPECT_EQ(formatter.Capacity(), capacity);
    EXPECT_STREQ(formatter.C_Str(), "");
}

TEST(SqlFormatter, PlainFormatterRefusesStatementsAndWritesNoDate)
{
    SqlFormatter formatter;
    ISelectSqlData* select = ISelectSqlData::Create();
    // A plain formatter throws an int for statements and tables, with code 1 for a table. It
    // writes nothing for a date, so Length stays 0.
    EXPECT_THROW(formatter << static_cast<const ISelectSqlData*>(select), int);
    try {
        formatter.PutTable(TableInfo{"t", ""});
        FAIL();
    } catch (int code) {
        EXPECT_EQ(code, 1);
    }
    select->Release();
    formatter << dateTime(7);
    EXPECT_EQ(formatter.Length(), 0);
}

TEST(SqlTranslator, DateTimeLiteral)
{
    const struct {
        unsigned short ms;
        const char* expected;
    } cases[] = {
        {7, "'2016-03-05 08:04:09.007'"},
        {0, "'2016-03-05 08:04:09'"},
        {45, "'2016-03-05 08:04:09.045'"},
        {999, "'2016-03-05 08:04:09.999'"},
    };
    // Milliseconds are left out when they are 0 and otherwise written as three digits with leading
    // zeros, for example 7 becomes ".007".
    for (const auto& c : cases) {
        SqlTranslator* t = SqlTranslator::Create(256);
        *t << dateTime(c.ms);
        EXPECT_STREQ(t->C_Str(), c.expected);
        SqlTranslator::Release(t);
    }
    // Fields out of their calendar range are written whole, not cut.
    // year, month, day of week, day, hour, minute, second, milliseconds
    const DateTime odd{7, 12, 0, 100, 65535, 10, 0, 65535};
    // The small capacity makes writing the date grow the buffer. The result is written in full and
    // not cut to 4 bytes.
    SqlFormatter text(4);
    WriteDateTimeText(text, odd);
    EXPECT_STREQ(text.C_Str(), "7-12-100 65535:10:00.65535");
    // Releasing a null translator is allowed.
    SqlTranslator::Release(nullptr);
}

// Quotes are doubled and backslashes are left as they are. The 64-bit value is 2^53 + 1, which a
// double cannot hold, so it has to be written exactly as an integer. Bools become 1 and 0, a
// binary value writes nothing and null writes "null".
TEST(SqlFormatter, ValueLiteralsByTypeCode)
{
    VarData v;
    EXPECT_EQ(literal(v), "") << "unset";
    v.Set(-5);
    EXPECT_EQ(literal(v), "-5");
    v.Set(4000000000u);
    EXPECT_EQ(literal(v), "4000000000");
    v.Set(7ul);
    EXPECT_EQ(literal(v), "7");
    v.Set(0.25);
    EXPECT_EQ(literal(v), "0.25");
    v.Set(1.5f);
    EXPECT_EQ(literal(v), "1.5");
    v.Set("O'Brien");
    EXPECT_EQ(literal(v), "'O''Brien'");
    v.Set("x'); drop table tb_users;--");
    EXPECT_EQ(literal(v), "'x''); drop table tb_users;--'");
    v.Set("\xe5\xb7\xa5\xe5\x9c\xb0 \\ ''");
    EXPECT_EQ(literal(v), "'\xe5\xb7\xa5\xe5\x9c\xb0 \\ '''''");
    // The statement text would end at a NUL: such a text goes as its bytes.
    v.Set(std::string("A'\0\xe5\xb0\xbe", 6));
    // Each byte becomes two uppercase hex digits: 'A' gives 41, the quote 27 and the NUL 00.
    EXPECT_EQ(literal(v), "cast(x'412700E5B0BE' as text)");
    v.Set(static_cast<DBInt64>(-9007199254740993LL));
    EXPECT_EQ(literal(v), "-9007199254740993");
    v.Set(dateTime(0));
    EXPECT_EQ(literal(v), "'2016-03-05 08:04:09'");
    EXPECT_EQ(literal(v, false), "") << "a plain formatter writes no date";
    v.Set(true);
    EXPECT_EQ(literal(v), "1");
    v.Set(false);
    EXPECT_EQ(literal(v), "0");
    v.SetBinary(1, 2);
    EXPECT_EQ(literal(v), "");
    v.SetNull();
    EXPECT_EQ(literal(v), "null");
}
