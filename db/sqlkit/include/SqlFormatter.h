#pragma once

// The one SQL dialect of the local database: a growable text buffer that
// writes numbers, texts and values in fixed formats (SqlFormatter), and the
// translator that turns statement data into SQL text (SqlTranslator).

#include "ISqlFilter.h"
#include "SqlKitGlobal.h"
#include "SqlKitTypes.h"
#include "VarData.h"

#include <string>

namespace ostrel {

class ISelectSqlData;
class IUpdateSqlData;
class IDeleteSqlData;
class IProcedureData;
class ISqlTableData;

class SQLKIT_EXPORT SqlFormatter
{
public:
    explicit SqlFormatter(int initialCapacity = 256);
    virtual ~SqlFormatter();

    SqlFormatter(const SqlFormatter&) = delete;
    SqlFormatter& operator=(const SqlFormatter&) = delete;

    // Nothing here; the translator writes the date-time literal.
    virtual SqlFormatter& operator<<(const DateTime& value);
    // Throws the integer 1 here; the translator writes the select.
    virtual SqlFormatter& operator<<(const ISelectSqlData* select);
    // Column, operator, value literal.
    virtual SqlFormatter& operator<<(const PairFilterData& pair);
    // Throws the integer 1 here; the translator writes name [" as " alias].
    virtual SqlFormatter& PutTable(const TableInfo& table);
    // Writes a table or column name. Names are written as they are; a
    // driver's translator may quote the names its engine reserves.
    virtual SqlFormatter& PutName(const char* name);

    SqlFormatter& operator<<(char value);
    SqlFormatter& operator<<(unsigned char value);
    SqlFormatter& operator<<(unsigned short value);
    SqlFormatter& operator<<(int value);
    SqlFormatter& operator<<(unsigned int value);
    SqlFormatter& operator<<(unsigned long value);
    SqlFormatter& operator<<(DBInt64 value);
    SqlFormatter& operator<<(long value) { return *this << static_cast<DBInt64>(value); }
    SqlFormatter& operator<<(float value);
    SqlFormatter& operator<<(double value);
    SqlFormatter& operator<<(const char* text);
    SqlFormatter& operator<<(const std::string& text);

    SqlFormatter& Put(const ISelectSqlData& select) { return *this << &select; }

    // Writes raw bytes (no terminator needed).
    SqlFormatter& Append(const char* bytes, int length);

    void Reset() { m_used = 0; }
    // The text, terminated; valid until the next write, Reset or destruction.
    const char* C_Str();
    int Length() const { return m_used; }
    int Capacity() const { return m_capacity; }

protected:
    // Makes room for `length` more bytes plus a terminator.
    void Reserve(int length);

private:
    template <class Unsigned>
    void putUnsigned(Unsigned magnitude, bool negative, int room);
    void putDoubleText(double value);
    void putFloatText(float value);

    int m_used = 0;
    int m_capacity = 0;
    char* m_storage = nullptr;
};

class SQLKIT_EXPORT SqlTranslator : public SqlFormatter
{
public:
    static SqlTranslator* Create(int initialCapacity);
    // Deletes the translator; a null translator is ignored.
    static void Release(SqlTranslator* translator);

    ~SqlTranslator() override;

    using SqlFormatter::operator<<;
    SqlFormatter& operator<<(const DateTime& value) override;
    SqlFormatter& operator<<(const ISelectSqlData* select) override;
    SqlFormatter& PutTable(const TableInfo& table) override;

    virtual SqlTranslator& operator<<(const LimitInfo* limit);
    virtual SqlTranslator& operator<<(const OrderList* orders);
    virtual SqlTranslator& operator<<(const IUpdateSqlData* update);
    virtual SqlTranslator& operator<<(const IDeleteSqlData* del);
    virtual SqlTranslator& operator<<(const IProcedureData* procedure);
    // The tables, separated by ",".
    virtual SqlTranslator& Table(const ISqlTableData& tables);

protected:
    explicit SqlTranslator(int initialCapacity);
    virtual SqlTranslator& operator<<(const UnionInfo* unionInfo);

private:
    void putNames(const StringList& names);
};

// The literal of a value by its type code (texts quoted, inner quotes doubled,
// one holding a NUL as cast(x'<hex of its bytes>' as text); date-times through
// the formatter's virtual operator; null as "null").
SQLKIT_EXPORT SqlFormatter& WriteLiteral(SqlFormatter& formatter, const VarData& value);
// Date and time as 2016-03-05 08:04:09[.007], without quotes.
SQLKIT_EXPORT SqlFormatter& WriteDateTimeText(SqlFormatter& formatter, const DateTime& value);

} // namespace ostrel
