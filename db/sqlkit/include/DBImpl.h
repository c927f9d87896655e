#pragma once

// The abstract connection class a database driver derives from, with the
// cursor and prepared-insert interfaces it hands out. Results are 0 for
// success, else the driver's code (passed on unchanged by the system).

#include "DBAutoPtr.h"
#include "IVarValue.h"
#include "SqlKitGlobal.h"

#include <string>

namespace ostrel {

class DBStringArrayImpl;
class IDeleteSqlData;
class IIRSqlData;
class IProcedureData;
class IProperty;
class ISelectSqlData;
class ISqlFilter;
class IUpdateSqlData;
class SqlTranslator;
// A column description for CreateTable, defined by the driver.
struct FieldProperty;

// The driver's cursor over the rows of a query; released by its owner.
class SQLKIT_EXPORT RecordImpl
{
public:
    virtual void MoveNext() = 0;
    virtual bool IsEOF() const = 0;
    virtual int GetColCount() const = 0;
    virtual const char* GetFieldName(int column) const = 0;
    // A cell of the current row, valid until the cursor moves or is released.
    virtual const IReadVarValue& GetVal(const char* name) const = 0;
    virtual const IReadVarValue& GetVal(int column) const = 0;
    virtual void Release() = 0;

protected:
    virtual ~RecordImpl() = default;
};

// The driver's prepared insert or replace of one IIRSqlData.
class SQLKIT_EXPORT IRSQLImpl
{
public:
    // Inserts one row from the values the data object holds right now.
    virtual int Execute() = 0;
    virtual void Release() = 0;

protected:
    virtual ~IRSQLImpl() = default;
};

class SQLKIT_EXPORT DBImpl
{
public:
    virtual int Close() = 0;
    virtual int ExecuteSQL(const char* sql) = 0;
    virtual int ExecuteSQL(const char* sql, RecordImpl*& record) = 0;
    virtual int CreateTable(const char* name, const FieldProperty* fields, unsigned count) = 0;
    // Deletes every row; the table stays.
    virtual int TruncateTable(const char* name);
    virtual int CopyTable(const char* target, const char* source, const DBAutoPtr<ISqlFilter>& filter,
                          const DBStringArrayImpl* targetColumns, const DBStringArrayImpl* sourceColumns);
    virtual int EnumTables(DBStringArrayImpl& names) = 0;
    virtual int BeginTrans() = 0;
    virtual int RollBack() = 0;
    virtual int CommitTrans() = 0;
    // The message of the last failure; valid until the next operation.
    virtual const char* GetLastErr() = 0;
    // The base body deletes the object; a driver's Release may end with it.
    virtual void Release() = 0;
    virtual int CallProc(const IProcedureData* procedure, RecordImpl*& record);
    virtual int CallProc(const IProcedureData* procedure);
    // Translates, keeps the text in the data object (SetSQL) and runs it.
    virtual int Execute(const ISelectSqlData* select, RecordImpl*& record);
    virtual int Delete(const IDeleteSqlData* del);
    virtual int Update(const IUpdateSqlData* update);
    virtual SqlTranslator* MakeTranslator(int initialSize) const;
    virtual IRSQLImpl* CreateIRSQL(const DBAutoPtr<IIRSqlData>& insert) = 0;
    // Whether EnumTables lists the name, compared without regard to ASCII case.
    virtual int TableExist(const char* name, bool& exists);
    virtual int DoOpen(const IProperty* property) = 0;

    // Keeps the engine type ("Type") and opens with DoOpen.
    int Open(const IProperty* property);
    const char* Type() const { return m_type.c_str(); }

protected:
    DBImpl();
    virtual ~DBImpl();

    DBImpl(const DBImpl&) = delete;
    DBImpl& operator=(const DBImpl&) = delete;

private:
    std::string m_type;
};

} // namespace ostrel
