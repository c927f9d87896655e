/*
 * Wraps the driver's statement data objects behind builder classes. SqlTable, SelectSQL,
 * DeleteSql, UpdateSQL and InsertSQL each own one data object; their builder methods forward to it
 * and return *this for chaining. A select fills a DBRecord with the resulting cursor, while
 * delete, update and insert run through RunOnConnection. InsertSQL prepares its statement on the
 * first execution and reruns it afterwards, so values can be rebound between runs. The _e variants
 * turn a non-zero result into a std::runtime_error carrying the last error text.
 */
#include "SqlStatements.h"

#include "DBImpl.h"
#include "DBRecord.h"
#include "details/DBRecordImpl.h"
#include "details/NakeDBConnImpl.h"
#include "details/RunOnConnection.h"

#include <stdexcept>

namespace ostrel {

namespace {

void throwLastError(const char* message)
{
    throw std::runtime_error(message ? message : "");
}

const char* lastErrorOf(DBConnection* connection)
{
    return connection ? connection->GetLastErr() : "";
}

DBAutoPtr<ISqlTableData> tablesOf(const SqlTable& table)
{
    return static_cast<SqlTableImpl*>(table)->tables;
}

// The condition a statement takes from a filter, with its nocase columns applied.
DBAutoPtr<ISqlFilter> conditionOf(const SqlFilter& filter)
{
    SqlFilterImpl* impl = filter.Impl();
    impl->ApplyNocase();
    return impl->Condition();
}

} // namespace

// ---- SqlTable

SqlTable::SqlTable(const char* name) : m_impl(new SqlTableImpl{DBAutoPtr<ISqlTableData>(ISqlTableData::Create())})
{
    m_impl->tables->SetName(name);
}

// The UTF-8 bytes are a temporary that lives until the delegated constructor has returned.
SqlTable::SqlTable(const QString& name) : SqlTable(name.toUtf8().constData())
{
}

SqlTable::~SqlTable()
{
    delete m_impl;
}

SqlTable& SqlTable::As(const char* alias)
{
    m_impl->tables->SetAlias(alias);
    return *this;
}

void SqlTable::AddTable(const char* name, const char* alias)
{
    m_impl->tables->AddTable(name, alias);
}

// ---- SelectSQL

SelectSQL::SelectSQL() : m_data(ISelectSqlData::Create())
{
}

SelectSQL::~SelectSQL()
{
    // m_data is null after release(), so only data still owned is released here.
    if (m_data)
        m_data->Release();
}

SelectSQL& SelectSQL::Fields(const DBStringArray& fields)
{
    m_data->AddFields(fields.Impl()->List());
    return *this;
}

SelectSQL& SelectSQL::Func(const DBFunction& function)
{
    m_data->AddField(function.ToString());
    return *this;
}

SelectSQL& SelectSQL::Count(const char* column, const char* alias)
{
    return Func(DBFunction("count", alias, column));
}

SelectSQL& SelectSQL::Max(const char* column, const char* alias)
{
    return Func(DBFunction("max", alias, column));
}

SelectSQL& SelectSQL::From(const SqlTable& table)
{
    m_data->SetTable(tablesOf(table));
    return *this;
}

SelectSQL& SelectSQL::Where(SqlFilter& filter)
{
    m_data->SetFilter(conditionOf(filter));
    return *this;
}

SelectSQL& SelectSQL::OrderBy(const DBStringArray& fields, bool ascending)
{
    m_data->AddOrder(fields.Impl()->List(), ascending);
    return *this;
}

SelectSQL& SelectSQL::GroupBy(const DBStringArray& fields)
{
    m_data->SetGroupBy(fields.Impl()->List());
    return *this;
}

SelectSQL& SelectSQL::Limit(int count, int offset)
{
    m_data->SetLimit(count, offset);
    return *this;
}

SelectSQL& SelectSQL::Union(const SelectSQL& other, bool all)
{
    m_data->SetUnion(other.m_data, all);
    return *this;
}

int SelectSQL::Execute(DBRecord& record, DBConnection& connection)
{
    DBConnectionImpl* handle = connection.GetDBImpl();
    // A missing implementation and an empty one both count as not open.
    if (!handle || !*handle)
        return DB_ConnectionNotOpen;
    DBRecordImpl* target = record;
    // Closing first means that after a failed query the record reads as empty instead of showing
    // an earlier result.
    target->Close();
    RecordImpl* cursor = nullptr;
    const int result = (*handle)->Execute(m_data, cursor);
    if (result != 0) {
        // A cursor handed back together with an error is released here, since no record takes
        // ownership of it.
        if (cursor)
            cursor->Release();
        return result;
    }
    // The record takes the cursor and keeps the connection alongside it.
    target->Fill(cursor, *handle);
    return 0;
}

const char* SelectSQL::ToString() const
{
    return m_data ? m_data->GetSQL() : "";
}

// After this the caller owns the data and is responsible for releasing it; the destructor skips
// it.
ISelectSqlData* SelectSQL::release()
{
    ISelectSqlData* data = m_data;
    m_data = nullptr;
    return data;
}

// ---- DeleteSql

DeleteSql::DeleteSql(const SqlTable& table) : m_data(new DBAutoPtr<IDeleteSqlData>(IDeleteSqlData::Create()))
{
    (*m_data)->SetTable(tablesOf(table));
}

DeleteSql::~DeleteSql()
{
    delete m_data;
}

DeleteSql& DeleteSql::Where(const SqlFilter& filter)
{
    (*m_data)->SetFilter(conditionOf(filter));
    return *this;
}

DeleteSql& DeleteSql::OrderBy(const DBStringArray& fields, bool ascending)
{
    (*m_data)->AddOrder(fields.Impl()->List(), ascending);
    return *this;
}

DeleteSql& DeleteSql::Limit(int count)
{
    (*m_data)->SetLimit(count);
    return *this;
}

int DeleteSql::Execute(DBConnection* connection)
{
    // A local copy of the data pointer is captured by reference; it lives for the whole
    // RunOnConnection call.
    const DBAutoPtr<IDeleteSqlData> data = *m_data;
    return RunOnConnection(connection, [&data](const DBConnectionImpl& body) { return body->Delete(data.get()); });
}

void DeleteSql::Execute_e(DBConnection* connection)
{
    if (Execute(connection) != 0)
        throwLastError(lastErrorOf(connection));
}

const char* DeleteSql::ToString() const
{
    return (*m_data)->GetSQL();
}

// ---- UpdateSQL

UpdateSQL::UpdateSQL(const SqlTable& table) : m_data(new DBAutoPtr<IUpdateSqlData>(IUpdateSqlData::Create()))
{
    (*m_data)->SetTable(tablesOf(table));
}

UpdateSQL::~UpdateSQL()
{
    delete m_data;
}

UpdateSQL& UpdateSQL::Where(SqlFilter& filter)
{
    (*m_data)->SetFilter(conditionOf(filter));
    return *this;
}

UpdateSQL& UpdateSQL::Set(const char* column, const VarValue& value)
{
    // The assignment is built as an equality condition on the column. Example: Set("age", 5) adds
    // the condition item for age equal to 5.
    SqlFilter item(column);
    item.equal(value);
    (*m_data)->AddSet(item.Impl()->Condition());
    return *this;
}

int UpdateSQL::Execute(DBConnection* connection)
{
    const DBAutoPtr<IUpdateSqlData> data = *m_data;
    return RunOnConnection(connection, [&data](const DBConnectionImpl& body) { return body->Update(data.get()); });
}

const char* UpdateSQL::ToString() const
{
    return (*m_data)->GetSQL();
}

// ---- InsertSQL

struct IRSQLReleaser
{
    void operator()(IRSQLImpl* statement) const
    {
        if (statement)
            statement->Release();
    }
};

// Declared so that the data goes first, then the prepared statement, then the
// connection body it runs on.
class InsertSqlImpl
{
public:
    int Execute(const DBConnectionImpl& body)
    {
        // The statement is prepared once, against the first body it meets. Later runs reuse it
        // even if a different body is passed, and that first body is kept so it outlives the
        // statement.
        if (!prepared) {
            IRSQLImpl* statement = body->CreateIRSQL(data);
            // A null statement is reported as DB_NoDriverConnection; prepared stays empty, so the
            // next Execute tries to prepare again.
            if (!statement)
                return DB_NoDriverConnection;
            prepared.reset(statement, IRSQLReleaser());
            connection = body;
        }
        return prepared->Execute();
    }

    DBConnectionImpl connection;
    std::shared_ptr<IRSQLImpl> prepared;
    DBAutoPtr<IIRSqlData> data;
};

InsertSQL::InsertSQL(const SqlTable& table, bool replace) : m_impl(new InsertSqlImpl)
{
    m_impl->data = IIRSqlData::Create();
    m_impl->data->SetReplace(replace);
    m_impl->data->SetTable(tablesOf(table));
}

InsertSQL::~InsertSQL()
{
    delete m_impl;
}

IWriteVarValue& InsertSQL::operator[](const char* column)
{
    // Slots are looked up by column name, which is how bindSQL sets each column of an object's
    // map.
    return m_impl->data->GetValue(column);
}

IWriteVarValue& InsertSQL::operator[](int index)
{
    return m_impl->data->GetValue(index);
}

void InsertSQL::SetFields(const DBStringArray& fields)
{
    m_impl->data->SetFields(fields.Impl()->List());
}

int InsertSQL::Execute(DBConnection* connection)
{
    InsertSqlImpl* impl = m_impl;
    // Capturing the impl keeps one prepared statement across every call on this InsertSQL.
    return RunOnConnection(connection, [impl](const DBConnectionImpl& body) { return impl->Execute(body); });
}

void InsertSQL::Execute_e(DBConnection* connection)
{
    if (Execute(connection) == 0)
        return;
    // The error lies with the body the prepared statement runs on, which may
    // be an earlier body of the connection.
    if (m_impl->connection && connection && connection->State() == ConnOpen)
        throwLastError(m_impl->connection->GetLastErr());
    throwLastError(lastErrorOf(connection));
}

void InsertSQL::ClearValues()
{
    // Every existing slot is set to NULL but kept, so the prepared statement's column set stays
    // the same for the next row.
    for (const DBAutoPtr<IVarForIRSql>& value : m_impl->data->GetValues())
        value->SetNull();
}

} // namespace ostrel
