#pragma once

// Statement objects: each builds one statement in a SqlKit data object and
// runs it on a DBConnection. Results are 0 for success, else an OslResult or
// the driver's code; only the Execute_e variants throw (std::exception with the
// connection's last error text).

#include "DBConnection.h"
#include "DBFunction.h"
#include "DBStringArray.h"
#include "OslDatabaseGlobal.h"
#include "SqlData.h"
#include "SqlFilter.h"
#include "VarValue.h"

#include <QString>

namespace ostrel {

class DBRecord;
class InsertSqlImpl;
class ORMSession;

// The table handle a statement keeps a copy of.
struct SqlTableImpl
{
    DBAutoPtr<ISqlTableData> tables;
};

// Names the table (or tables) of a statement. The statement keeps its own
// handle, so the SqlTable may go right after the statement is made.
class OSLDB_EXPORT SqlTable
{
public:
    SqlTable(const char* name);
    // The name in UTF-8.
    SqlTable(const QString& name);
    ~SqlTable();

    SqlTable(const SqlTable&) = delete;
    SqlTable& operator=(const SqlTable&) = delete;

    // Alias of the first table.
    SqlTable& As(const char* alias);
    // A further table; the alias may be null.
    void AddTable(const char* name, const char* alias);

    operator SqlTableImpl*() const { return m_impl; }

private:
    SqlTableImpl* m_impl;
};

class OSLDB_EXPORT SelectSQL
{
public:
    SelectSQL();
    ~SelectSQL();

    SelectSQL(const SelectSQL&) = delete;
    SelectSQL& operator=(const SelectSQL&) = delete;

    // Appends names to the select list (none: every column).
    SelectSQL& Fields(const DBStringArray& fields);
    SelectSQL& Func(const DBFunction& function);
    // count(column) [as alias], max(column) [as alias].
    SelectSQL& Count(const char* column, const char* alias);
    SelectSQL& Max(const char* column, const char* alias);
    SelectSQL& From(const SqlTable& table);
    // A filter without a condition gives no where clause.
    SelectSQL& Where(SqlFilter& filter);
    SelectSQL& OrderBy(const DBStringArray& fields, bool ascending);
    SelectSQL& GroupBy(const DBStringArray& fields);
    SelectSQL& Limit(int count, int offset);
    // `other` is not taken over: it must outlive every run of this statement.
    SelectSQL& Union(const SelectSQL& other, bool all);

    // Closes the record, then fills it with the rows on success.
    int Execute(DBRecord& record, DBConnection& connection);
    // The text of the last run ("" before the first).
    const char* ToString() const;
    // Hands the data object over (for sub-selects); only the destructor may follow.
    ISelectSqlData* release();

private:
    ISelectSqlData* m_data;
};

class OSLDB_EXPORT DeleteSql
{
public:
    DeleteSql(const SqlTable& table);
    ~DeleteSql();

    DeleteSql(const DeleteSql&) = delete;
    DeleteSql& operator=(const DeleteSql&) = delete;

    DeleteSql& Where(const SqlFilter& filter);
    DeleteSql& OrderBy(const DBStringArray& fields, bool ascending);
    DeleteSql& Limit(int count);

    // DB_ConnectionNotOpen on a connection that is not open.
    int Execute(DBConnection* connection);
    void Execute_e(DBConnection* connection);
    const char* ToString() const;

private:
    DBAutoPtr<IDeleteSqlData>* m_data;
};

class OSLDB_EXPORT UpdateSQL
{
public:
    UpdateSQL(const SqlTable& table);
    ~UpdateSQL();

    UpdateSQL(const UpdateSQL&) = delete;
    UpdateSQL& operator=(const UpdateSQL&) = delete;

    UpdateSQL& Where(SqlFilter& filter);
    // column = value; the value is taken over.
    UpdateSQL& Set(const char* column, const VarValue& value);

    int Execute(DBConnection* connection);
    const char* ToString() const;

private:
    DBAutoPtr<IUpdateSqlData>* m_data;
};

// One row to insert (or, with replace, to insert or replace by key). The driver
// prepares the statement at the first run; later runs execute it again with the
// values set through operator[] in between, on the connection of the first run.
class OSLDB_EXPORT InsertSQL
{
public:
    InsertSQL(const SqlTable& table, bool replace);
    ~InsertSQL();

    InsertSQL(const InsertSQL&) = delete;
    InsertSQL& operator=(const InsertSQL&) = delete;

    // The value slot of a column (by name without regard to case; a new name
    // adds the column). Set it through one setter of the view.
    IWriteVarValue& operator[](const char* column);
    // By position; throws the integer 22 at or beyond the number of columns.
    IWriteVarValue& operator[](int index);
    void SetFields(const DBStringArray& fields);

    int Execute(DBConnection* connection);
    void Execute_e(DBConnection* connection);

private:
    friend class ORMSession;
    // Every column back to NULL, so a row never inherits the previous row's values.
    void ClearValues();

    InsertSqlImpl* m_impl;
};

} // namespace ostrel
