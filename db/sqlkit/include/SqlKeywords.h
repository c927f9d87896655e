#pragma once

// The SQL keywords of the one dialect, written exactly as they stand here
// (blanks included), and the shared property key names.
namespace ostrel {
namespace Keyword {

constexpr const char As[] = " as ";
constexpr const char Where[] = " Where ";
constexpr const char OrderBy[] = " Order by ";
constexpr const char From[] = " from ";
constexpr const char Update[] = "update ";
constexpr const char Set[] = " set ";
constexpr const char And[] = " and ";
constexpr const char Or[] = " or ";
constexpr const char In[] = " in ";
constexpr const char Select[] = "select ";
constexpr const char SubSelect[] = " select ";
constexpr const char Values[] = " values ";
constexpr const char InsertInto[] = "insert into ";
constexpr const char ReplaceInto[] = "Replace into ";
constexpr const char DeleteFrom[] = "delete from ";
constexpr const char Between[] = " between ";
constexpr const char CreateTable[] = "CREATE TABLE ";
constexpr const char Default[] = " Default";
constexpr const char DropTable[] = "drop table ";
constexpr const char Union[] = " union ";
constexpr const char All[] = "all ";
constexpr const char Call[] = "call ";
constexpr const char Exec[] = "exec ";
constexpr const char Asc[] = " asc ";
constexpr const char Desc[] = " desc ";
constexpr const char GroupBy[] = " group by ";
constexpr const char Limit[] = " limit ";
constexpr const char Like[] = " like ";
constexpr const char Top[] = " top ";
constexpr const char Delete[] = "Delete ";

} // namespace Keyword

// Keys of the property text that describes a connection (DBCfg).
namespace PropertyKey {

constexpr const char Type[] = "Type";
constexpr const char Schema[] = "Schema";
constexpr const char Connection[] = "Connection";
constexpr const char Global[] = "Global";
constexpr const char Drivers[] = "Drivers";
constexpr const char CreateTable[] = "CreateTable\\";
constexpr const char DBDir[] = "DBDir";

} // namespace PropertyKey
} // namespace ostrel
