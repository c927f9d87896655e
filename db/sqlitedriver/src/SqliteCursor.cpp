/*
 * Reads the rows of one prepared statement and hands out each column of the current row as a cell
 * that converts between SQLite's storage classes and the type the caller asks for. MoveNext steps
 * the statement and raises a generation counter. GetVal loads a cell from the statement only when
 * the cell's generation is behind, so columns never asked for are never read. Repeated reads of
 * one column in one row reuse the loaded value. GetVal by name resolves the name to a column and
 * goes through the same path.
 */
#include "SqliteCursor.h"

#include "AsciiCase.h"

#include <QtGlobal>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ostrel {
namespace sqlite {

namespace {

// The number a text starts with, as atoll and atof read it (0 without one).
template <class Number>
Number leadingNumber(const char* text)
{
    // Skips leading whitespace and one '+', which from_chars accepts neither of, so " +12abc"
    // gives 12 as atoll would.
    while (*text && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text == '+')
        ++text;
    // from_chars leaves value untouched when no number starts here or the number is out of range,
    // so those cases yield 0.
    Number value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

} // namespace

void SqliteCell::Load(sqlite3_stmt* statement, int column)
{
    // Cleared first so a cell reused for a later row never keeps a pointer into an earlier row's
    // text.
    m_text = nullptr;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        m_integer = sqlite3_column_int64(statement, column);
        // For example 3000000000 is above 2147483647, the largest int, so it becomes type 6 and
        // only GetInt64 returns it unchanged.
        m_type = (m_integer >= std::numeric_limits<int>::min() && m_integer <= std::numeric_limits<int>::max()) ? 0 : 6;
        break;
    case SQLITE_FLOAT:
        // A double, as SQLite stores it: as a float the value would lose its
        // last digits, and a row written back would keep them lost.
        m_real = sqlite3_column_double(statement, column);
        m_type = 3;
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        // A blob comes as its bytes with a terminating zero.
        m_text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        m_textSize = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
        // A null pointer from SQLite, as when it runs out of memory, makes the cell read as null.
        m_type = m_text ? 5 : 10;
        break;
    default:
        m_type = 10;
        break;
    }
}

DBInt64 SqliteCell::GetInt64() const
{
    switch (m_type) {
    case 0:
    case 6:
        return m_integer;
    case 3:
        // NaN has no integer value. 9.2233720368547758e18 is 2^63, and doubles at or beyond ±2^63
        // are clamped because converting them to a 64-bit integer is undefined.
        if (std::isnan(m_real))
            return 0;
        if (m_real >= 9.2233720368547758e18)
            return std::numeric_limits<DBInt64>::max();
        if (m_real <= -9.2233720368547758e18)
            return std::numeric_limits<DBInt64>::min();
        // Truncates toward zero, so -2.7 gives -2.
        return static_cast<DBInt64>(m_real);
    case 5:
        return leadingNumber<DBInt64>(m_text);
    default:
        return 0;
    }
}

double SqliteCell::GetDouble() const
{
    switch (m_type) {
    case 0:
    case 6:
        return static_cast<double>(m_integer);
    case 3:
        return m_real;
    case 5:
        return leadingNumber<double>(m_text);
    default:
        return 0.0;
    }
}

const char* SqliteCell::GetString() const
{
    switch (m_type) {
    case 5:
        return m_text;
    case 0:
    case 6:
        // The text lives in m_converted, so the returned pointer stays valid only until the next
        // GetString call on this cell.
        m_converted = std::to_string(m_integer);
        return m_converted.c_str();
    case 3: {
        char text[32];
        // %.17g writes enough digits for the double to read back as the same value, so 0.1 prints
        // as 0.10000000000000001.
        std::snprintf(text, sizeof text, "%.17g", m_real);
        m_converted = text;
        return m_converted.c_str();
    }
    default:
        return "";
    }
}

std::size_t SqliteCell::GetStringSize() const
{
    // For texts and blobs the size comes from SQLite, so embedded NULs count. Other types are
    // measured on their converted text.
    if (m_type == 5)
        return m_textSize;
    return std::strlen(GetString());
}

const DateTime& SqliteCell::GetDateTime() const
{
    // Reset on every call so a text that does not parse returns zeros rather than a date read
    // earlier.
    m_dateTime = DateTime{};
    if (m_type != 5)
        return m_dateTime;
    // 2016-03-05 08:04:09[.007], as values are written.
    unsigned short parts[7] = {0, 0, 0, 0, 0, 0, 0};
    // %*[ T] accepts a space or 'T' between date and time without storing it. read counts the
    // assigned fields: "2016-03-05" gives 3, with a time 6, with milliseconds 7. "2016-03-05
    // 08:04" gives 5 and keeps only the date.
    const int read = std::sscanf(m_text, "%hu-%hu-%hu%*[ T]%hu:%hu:%hu.%hu", &parts[0], &parts[1], &parts[2],
                                 &parts[3], &parts[4], &parts[5], &parts[6]);
    if (read < 3)
        return m_dateTime;
    m_dateTime.year = parts[0];
    m_dateTime.month = parts[1];
    m_dateTime.day = parts[2];
    if (read >= 6) {
        m_dateTime.hour = parts[3];
        m_dateTime.minute = parts[4];
        m_dateTime.second = parts[5];
    }
    if (read == 7)
        m_dateTime.milliseconds = parts[6];
    return m_dateTime;
}

SqliteCursor::SqliteCursor(sqlite3_stmt* statement, bool atEnd)
    : m_statement(statement), m_atEnd(atEnd || !statement)
{
    // One cell per column, sized once, since a prepared statement's column count does not change
    // between rows.
    m_cells.resize(static_cast<size_t>(GetColCount()));
}

SqliteCursor::~SqliteCursor()
{
    sqlite3_finalize(m_statement);
}

void SqliteCursor::MoveNext()
{
    if (m_atEnd)
        return;
    // Raised before stepping so every cell loaded for the previous row is stale and reloads on its
    // next GetVal.
    ++m_generation;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return;
    m_atEnd = true;
    // A failed step ends the rows as if they were done: callers see only IsEOF, and the message
    // goes to the log.
    if (rc != SQLITE_DONE)
        qWarning("sqlite driver: reading the next row failed: %s", sqlite3_errmsg(sqlite3_db_handle(m_statement)));
}

int SqliteCursor::GetColCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

const char* SqliteCursor::GetFieldName(int column) const
{
    if (column < 0 || column >= static_cast<int>(m_cells.size()))
        return nullptr;
    return sqlite3_column_name(m_statement, column);
}

const IReadVarValue& SqliteCursor::GetVal(int column) const
{
    // m_none is never loaded and stays type 10, so a missing column or a read past the end reads
    // as null.
    if (m_atEnd || column < 0 || column >= static_cast<int>(m_cells.size()))
        return m_none;
    SqliteCell& cell = m_cells[static_cast<size_t>(column)];
    if (cell.generation != m_generation) {
        cell.Load(m_statement, column);
        cell.generation = m_generation;
    }
    return cell;
}

const IReadVarValue& SqliteCursor::GetVal(const char* name) const
{
    if (!name)
        return m_none;
    const int count = static_cast<int>(m_cells.size());
    // An exact name is tried first, then a case-insensitive match. An exact match wins over a
    // column differing only in case; otherwise the first match in column order wins.
    for (int column = 0; column < count; ++column)
        if (std::strcmp(sqlite3_column_name(m_statement, column), name) == 0)
            return GetVal(column);
    for (int column = 0; column < count; ++column)
        if (details::compareNoCase(sqlite3_column_name(m_statement, column), name) == 0)
            return GetVal(column);
    return m_none;
}

} // namespace sqlite
} // namespace ostrel
