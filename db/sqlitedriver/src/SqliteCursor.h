#pragma once

#include "DBImpl.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace ostrel {
namespace sqlite {

// One cell of the current row. Integers that fit in 32 bits are type 0, wider
// ones type 6 (exact through GetInt64); reals are type 3 (double); texts and
// blobs type 5 (read with every byte, NULs included, through GetStringSize);
// nulls type 10. Every accessor converts.
class SqliteCell final : public IReadVarValue
{
public:
    void Load(sqlite3_stmt* statement, int column);

    int GetType() const override { return m_type; }
    bool GetBool() const override { return GetInt64() != 0; }
    int GetInt() const override { return static_cast<int>(GetInt64()); }
    unsigned int GetUInt() const override { return static_cast<unsigned int>(GetInt64()); }
    unsigned long GetULong() const override { return static_cast<unsigned long>(GetInt64()); }
    double GetDouble() const override;
    float GetFloat() const override { return static_cast<float>(GetDouble()); }
    const char* GetString() const override;
    std::size_t GetStringSize() const override;
    DBInt64 GetInt64() const override;
    const DateTime& GetDateTime() const override;
    const void* GetRaw() const override { return m_text; }
    void GetBinary(int&, int&) const override {}
    bool IsNull() const override { return m_type == 10; }

    // The row generation this cell was read for.
    unsigned generation = 0;

private:
    int m_type = 10;
    DBInt64 m_integer = 0;
    double m_real = 0.0;
    const char* m_text = nullptr; // SQLite's text, valid until the cursor moves
    std::size_t m_textSize = 0;   // its bytes, NULs included
    mutable std::string m_converted;
    mutable DateTime m_dateTime{};
};

// The rows of one statement; the statement is finalized on Release.
class SqliteCursor final : public RecordImpl
{
public:
    // `statement` (may be null: no rows, no columns) has been stepped once.
    SqliteCursor(sqlite3_stmt* statement, bool atEnd);

    void MoveNext() override;
    bool IsEOF() const override { return m_atEnd; }
    int GetColCount() const override;
    const char* GetFieldName(int column) const override;
    const IReadVarValue& GetVal(const char* name) const override;
    const IReadVarValue& GetVal(int column) const override;
    void Release() override { delete this; }

private:
    ~SqliteCursor() override;

    sqlite3_stmt* m_statement;
    bool m_atEnd;
    unsigned m_generation = 1;
    mutable std::vector<SqliteCell> m_cells;
    SqliteCell m_none; // answer for a column that does not exist, or past the end
};

} // namespace sqlite
} // namespace ostrel
