#pragma once

// Statement data objects: what a select, delete, update, insert-or-replace or
// procedure call consists of, before it becomes SQL text (SqlTranslator) or is
// handed to the driver (insert-or-replace). Objects are created by the static
// Create of their interface and destroyed only through Release.

#include "DBAutoPtr.h"
#include "ISqlFilter.h"
#include "IVarValue.h"
#include "SqlKitGlobal.h"
#include "SqlKitTypes.h"
#include "VarData.h"

#include <functional>
#include <string>
#include <vector>

namespace ostrel {

class SqlFormatter;

class SQLKIT_EXPORT ISqlTableData
{
public:
    static ISqlTableData* Create();

    // Appends a table; a null alias gives none.
    virtual void AddTable(const char* name, const char* alias) = 0;
    // Alias of the first table; nothing happens on an empty list.
    virtual void SetAlias(const char* alias) = 0;
    // Name of the first table; on an empty list the table is added.
    virtual void SetName(const char* name) = 0;
    virtual const TableList& GetTables() const = 0;
    virtual void Release() = 0;

protected:
    virtual ~ISqlTableData() = default;
};

class SQLKIT_EXPORT ISelectSqlData
{
public:
    static ISelectSqlData* Create();

    virtual void Release() = 0;
    // A column name or any expression (such as a DBFunction's text).
    virtual void AddField(const char* field) = 0;
    virtual void AddFields(const StringList& fields) = 0;
    virtual void SetTable(const DBAutoPtr<ISqlTableData>& table) = 0;
    virtual void SetFilter(const DBAutoPtr<ISqlFilter>& filter) = 0;
    virtual void AddOrder(const StringList& fields, bool ascending) = 0;
    virtual void SetGroupBy(const StringList& fields) = 0;
    virtual void SetLimit(int count, int offset) = 0;
    // The second select is not owned: it must outlive every rendering of this one.
    virtual void SetUnion(ISelectSqlData* select, bool all) = 0;
    virtual const StringList& GetFields() const = 0;
    virtual ISqlTableData* GetTable() const = 0;
    virtual ISqlFilter* GetFilter() const = 0;
    virtual const OrderList* GetOrders() const = 0;    // null until AddOrder
    virtual const LimitInfo* GetLimit() const = 0;     // null until SetLimit
    virtual const UnionInfo* GetUnion() const = 0;     // null until SetUnion
    virtual const StringList* GetGroupBy() const = 0;  // null while empty
    // The text of the last rendering (kept by the database implementation).
    virtual void SetSQL(const char* sql) const = 0;
    virtual const char* GetSQL() const = 0;

protected:
    virtual ~ISelectSqlData() = default;
};

class SQLKIT_EXPORT IDeleteSqlData
{
public:
    static DBAutoPtr<IDeleteSqlData> Create();

    virtual void SetTable(const DBAutoPtr<ISqlTableData>& table) = 0;
    virtual void SetFilter(const DBAutoPtr<ISqlFilter>& filter) = 0;
    virtual void AddOrder(const StringList& fields, bool ascending) = 0;
    // A delete's limit has no offset.
    virtual void SetLimit(int count) = 0;
    virtual ISqlTableData* GetTable() const = 0;
    virtual ISqlFilter* GetFilter() const = 0;
    virtual const OrderList* GetOrders() const = 0;
    virtual const LimitInfo* GetLimit() const = 0;
    virtual void SetSQL(const char* sql) const = 0;
    virtual const char* GetSQL() const = 0;
    virtual void Release() = 0;

protected:
    virtual ~IDeleteSqlData() = default;
};

class SQLKIT_EXPORT IUpdateSqlData
{
public:
    static DBAutoPtr<IUpdateSqlData> Create();

    virtual void SetTable(const DBAutoPtr<ISqlTableData>& table) = 0;
    virtual void SetFilter(const DBAutoPtr<ISqlFilter>& filter) = 0;
    // One "column=value" comparison (as SqlFilter::equal builds it).
    virtual void AddSet(const DBAutoPtr<ISqlFilter>& item) = 0;
    virtual ISqlTableData* GetTable() const = 0;
    virtual ISqlFilter* GetFilter() const = 0;
    virtual const std::vector<DBAutoPtr<ISqlFilter>>& GetSets() const = 0;
    virtual void SetSQL(const char* sql) const = 0;
    virtual const char* GetSQL() const = 0;
    virtual void Release() = 0;

protected:
    virtual ~IUpdateSqlData() = default;
};

// Writing view of one column value of an insert-or-replace row. Callers set
// the value through one of the setters.
class SQLKIT_EXPORT IWriteVarValue
{
public:
    virtual void Set(const DateTime& value) = 0;
    virtual void Set(unsigned long value) = 0;
    virtual void Set(unsigned int value) = 0;
    virtual void Set(DBInt64 value) = 0;
    virtual void Set(float value) = 0;
    virtual void Set(double value) = 0;
    virtual void Set(int value) = 0;
    virtual void Set(const char* value) = 0;
    // Text of exactly these bytes, an embedded NUL included.
    virtual void Set(const std::string& value) = 0;
    virtual void Set(bool value) = 0;
    virtual void SetBinary(int first, int second) = 0;
    virtual void SetNull() = 0;
    // Writes the value as an SQL literal; the base writes nothing.
    virtual SqlFormatter& Put(SqlFormatter& formatter) const;

    // On this platform `long` (the 64-bit integer of protobuf) is its own type.
    void Set(long value) { Set(static_cast<DBInt64>(value)); }

protected:
    virtual ~IWriteVarValue() = default;
};

class SQLKIT_EXPORT IVarForIRSql : public IWriteVarValue
{
public:
    // The value behind the view; the base throws DB_Not_Implement.
    virtual const VarData& GetVar() const;
    virtual void Release() = 0;
};

// The default column value: one VarData.
class SQLKIT_EXPORT IVarValueAdapter : public IVarForIRSql
{
public:
    IVarValueAdapter() = default;

    void Set(const DateTime& value) override { m_data.Set(value); }
    void Set(unsigned long value) override { m_data.Set(value); }
    void Set(unsigned int value) override { m_data.Set(value); }
    void Set(DBInt64 value) override { m_data.Set(value); }
    void Set(float value) override { m_data.Set(value); }
    void Set(double value) override { m_data.Set(value); }
    void Set(int value) override { m_data.Set(value); }
    void Set(const char* value) override { m_data.Set(value); }
    void Set(const std::string& value) override { m_data.Set(value); }
    void Set(bool value) override { m_data.Set(value); }
    using IWriteVarValue::Set;
    void SetBinary(int first, int second) override { m_data.SetBinary(first, second); }
    void SetNull() override { m_data.SetNull(); }
    SqlFormatter& Put(SqlFormatter& formatter) const override;
    const VarData& GetVar() const override { return m_data; }
    void Release() override { delete this; }

protected:
    ~IVarValueAdapter() override = default;

private:
    VarData m_data;
};

// Makes the value object of one column (argument: the column's position).
using IRValueFactory = std::function<DBAutoPtr<IVarForIRSql>(int column)>;

// One row to insert or replace, handed whole to the driver.
class SQLKIT_EXPORT IIRSqlData
{
public:
    static DBAutoPtr<IIRSqlData> Create();

    virtual void SetReplace(bool replace) = 0;
    virtual bool IsReplace() const = 0;
    virtual void SetTable(const DBAutoPtr<ISqlTableData>& table) = 0;
    // By position; throws the integer 22 outside 0..fields-1.
    virtual IVarForIRSql& GetValue(int index) = 0;
    // By name, without regard to ASCII case; an unknown name adds the column.
    virtual IVarForIRSql& GetValue(const char* field) = 0;
    // Replaces the columns (their values are lost) unless the list is empty
    // or equal to the current one.
    virtual void SetFields(const StringList& fields) = 0;
    virtual ISqlTableData* GetTable() const = 0;
    virtual const StringList& GetFields() const = 0;
    virtual const std::vector<DBAutoPtr<IVarForIRSql>>& GetValues() const = 0;
    // New factory; every held value is remade by it and keeps its content.
    virtual void SetValueFactory(const IRValueFactory& factory) = 0;
    virtual void Release() = 0;

protected:
    virtual ~IIRSqlData() = default;
};

class SQLKIT_EXPORT IProcedureData
{
public:
    static IProcedureData* Create();

    virtual void Release() = 0;
    virtual void SetName(const char* name) = 0;
    // Takes ownership of the argument.
    virtual void AddArg(IVarValue* argument) = 0;
    virtual const char* GetName() const = 0;
    virtual const std::vector<IVarValue*>& GetArgs() const = 0;
    virtual void SetFlag(bool flag) = 0;
    virtual bool GetFlag() const = 0;

protected:
    virtual ~IProcedureData() = default;
};

} // namespace ostrel
