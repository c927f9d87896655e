#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ostrel {

// The 64-bit integer of the database layer (the same type as qint64).
using DBInt64 = long long;

// Ordered texts: column lists, group-by lists, table lists (8-bit text).
using StringList = std::vector<std::string>;

// Thrown by operations a value object does not implement.
enum DBErrorCode { DB_Not_Implement = -1 };

// A calendar time (a plain record: value-initialise it with {}); dayOfWeek
// is carried along but never written as text.
struct DateTime
{
    std::uint16_t year;
    std::uint16_t month;
    std::uint16_t dayOfWeek;
    std::uint16_t day;
    std::uint16_t hour;
    std::uint16_t minute;
    std::uint16_t second;
    std::uint16_t milliseconds;
};
static_assert(sizeof(DateTime) == 16, "DateTime is eight 16-bit fields");

struct TableInfo
{
    std::string name;
    std::string alias; // empty when the table has none
};
using TableList = std::deque<TableInfo>;

struct OneOrderInfo
{
    bool ascending = true;
    StringList fields;
};
using OrderList = std::vector<OneOrderInfo>;

struct LimitInfo
{
    std::int32_t offset = 0;
    std::int32_t count = 0;
};

class ISelectSqlData;

struct UnionInfo
{
    ISelectSqlData* select = nullptr; // not owned
    bool all = false;
};

} // namespace ostrel
