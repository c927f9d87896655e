/*
 * Every DBConnection operation is forwarded to a shared connection body held through m_impl. Close
 * swaps in a fresh, unopened body instead of shutting the old one, so a DBRecord filled earlier
 * keeps its body and cursor alive. Open checks the user folder name, seeds the folder, then hands
 * the driver a property text naming the engine, directory and schema. Transaction begin and commit
 * throw std::runtime_error with the body's last error, while rollback only logs. RunOnConnection
 * runs a statement on a given open connection, or on a temporary body that borrows a pooled
 * connection.
 */
#include "DBConnection.h"

#include "DBProperty.h"
#include "DBRecord.h"
#include "DBStringArray.h"
#include "FolderNames.h"
#include "SqlFilter.h"
#include "SqlKeywords.h"
#include "details/DBRecordImpl.h"
#include "details/NakeDBConnImpl.h"
#include "details/OslLog.h"
#include "details/RunOnConnection.h"
#include "details/UserFolder.h"

#include <QDebug>

#include <stdexcept>

namespace ostrel {

namespace {

constexpr char kEngineType[] = "sqlite";
constexpr char kSchema[] = "data";

} // namespace

// Each connection starts with an unopened body, so State and every forwarded call always have a
// body to reach.
DBConnection::DBConnection() : m_impl(new DBConnectionImpl(std::make_shared<NakeDBConnImpl>()))
{
}

DBConnection::~DBConnection()
{
    delete m_impl;
}

int DBConnection::Open(const QString& userFolder)
{
    NakeDBConnImpl& body = **m_impl;
    if (!ProgramFolder::isSingleFolderName(userFolder)) {
        qCDebug(lcOsl) << "DBConnection::Open: refusing user folder name" << userFolder;
        // The body records the refusal and nothing is seeded or opened.
        body.Refuse("invalid user folder name");
        return DB_InvalidUserFolder;
    }
    // A failure shows in the driver's open.
    UserFolder::seed(userFolder);

    DBCfgString property;
    property.Set(PropertyKey::Type, kEngineType);
    property.Set(PropertyKey::DBDir, (UserFolder::base() + userFolder).toUtf8().toStdString());
    property.Set(PropertyKey::Schema, kSchema);
    return body.Open(property.ToString().c_str());
}

int DBConnection::Close()
{
    *m_impl = std::make_shared<NakeDBConnImpl>();
    return 0;
}

ConnState DBConnection::State() const
{
    return (*m_impl)->State();
}

int DBConnection::ExecuteSQL(const char* sql)
{
    return (*m_impl)->ExecuteSQL(sql);
}

int DBConnection::ExecuteSQL(const char* sql, DBRecord& record)
{
    RecordImpl* cursor = nullptr;
    const int result = (*m_impl)->ExecuteSQL(sql, cursor);
    // The record is filled whatever the result, and it shares the current body so it outlives a
    // later Close.
    static_cast<DBRecordImpl*>(record)->Fill(cursor, *m_impl);
    return result;
}

int DBConnection::CreateTable(const char* name, const FieldProperty* fields, unsigned count)
{
    return (*m_impl)->CreateTable(name, fields, count);
}

int DBConnection::CopyTable(const char* target, const char* source, const SqlFilter* filter,
                            const DBStringArray* targetColumns, const DBStringArray* sourceColumns)
{
    // A null filter gives an empty condition, and null column arrays are passed as null.
    const DBAutoPtr<ISqlFilter> condition = filter ? filter->Impl()->Condition() : DBAutoPtr<ISqlFilter>();
    return (*m_impl)->CopyTable(target, source, condition, targetColumns ? targetColumns->Impl() : nullptr,
                                sourceColumns ? sourceColumns->Impl() : nullptr);
}

int DBConnection::DropTable(const char* name)
{
    return (*m_impl)->DropTable(name);
}

int DBConnection::TruncateTable(const char* name)
{
    return (*m_impl)->TruncateTable(name);
}

int DBConnection::EnumTables(DBStringArray& names)
{
    return (*m_impl)->EnumTables(*names.Impl());
}

int DBConnection::TableExist(const char* name, bool& exists)
{
    return (*m_impl)->TableExist(name, exists);
}

void DBConnection::BeginTrans()
{
    if ((*m_impl)->BeginTrans() != 0)
        throw std::runtime_error(GetLastErr());
}

void DBConnection::CommitTrans()
{
    if ((*m_impl)->CommitTrans() != 0)
        throw std::runtime_error(GetLastErr());
}

void DBConnection::RollBack()
{
    // It only logs, so a caller can roll back from a failure path without a second exception.
    if ((*m_impl)->RollBack() != 0)
        qCDebug(lcOsl, "RollBack failed: %s", GetLastErr());
}

const char* DBConnection::GetLastErr() const
{
    return (*m_impl)->GetLastErr();
}

DBConnectionImpl* DBConnection::GetDBImpl()
{
    return m_impl;
}

int RunOnConnection(DBConnection* connection, const std::function<int(const DBConnectionImpl&)>& statement)
{
    if (connection) {
        // A given connection must be open. Without one, the temporary body is released when this
        // returns.
        if (connection->State() != ConnOpen)
            return DB_ConnectionNotOpen;
        return statement(*connection->GetDBImpl());
    }
    // A body of its own that borrows a pooled connection and gives it back.
    const DBConnectionImpl borrowed = std::make_shared<NakeDBConnImpl>();
    if (borrowed->Connect() != 0)
        return DB_NoDriverConnection;
    return statement(borrowed);
}

} // namespace ostrel
