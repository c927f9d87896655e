/*
 * Holds one driver connection, got either by loading a driver itself (Open) or by borrowing from a
 * process-wide pool (Connect), and forwards table, transaction and query operations to it. Whether
 * m_loader is set records which of the two applies, and Close uses that to decide between closing,
 * releasing and unloading, or handing the connection back to the pool. State and the last error
 * text are kept beside the connection so that a failed open can still say why.
 */
#include "details/NakeDBConnImpl.h"

#include "DBConnectionPool.h"
#include "DBDriver.h"
#include "DBDriverLoader.h"
#include "DBImpl.h"
#include "DBProperty.h"
#include "SqlFormatter.h"
#include "SqlKeywords.h"

namespace ostrel {

NakeDBConnImpl::NakeDBConnImpl() = default;

NakeDBConnImpl::~NakeDBConnImpl()
{
    // Destruction returns a pooled connection or unloads an owned driver even when Close was never
    // called.
    Close();
}

int NakeDBConnImpl::Open(const char* propertyText)
{
    // An open connection is kept as it is: a second Open returns 0 without reading propertyText.
    if (m_db)
        return 0;
    // The loader stays local until the open succeeds, so each failing path drops it, and the
    // driver with it, on return.
    auto loader = std::make_unique<DBDriverLoader>();
    m_error.clear();
    const int loaded = loader->Init(propertyText);
    if (loaded != 0) {
        // m_error stays empty here, and with no connection GetLastErr then gives an empty text;
        // the code returned carries the reason.
        m_state = ConnFailed;
        return loaded;
    }
    DBImpl* db = loader->Factory()->CreateDBImpl();
    if (!db)
        return DB_NoConnectionObject;
    const int opened = db->Open(loader->Property());
    if (opened != 0) {
        // The driver's message is copied before Release so that the text no longer depends on db.
        const char* message = db->GetLastErr();
        m_error = message ? message : "";
        m_state = ConnFailed;
        db->Release();
        return opened;
    }
    // Only a fully opened connection is stored; from here on a set m_loader marks it as owned
    // rather than pooled.
    m_db = db;
    m_loader = std::move(loader);
    m_state = ConnOpen;
    return 0;
}

int NakeDBConnImpl::Connect()
{
    if (m_db)
        return 0;
    m_error.clear();
    std::string poolError;
    m_db = DBConnectionPool::Acquire(&poolError);
    // When the pool gives no connection, Connect returns 2 and keeps the pool's text as the error.
    if (!m_db) {
        m_error = poolError;
        m_state = ConnFailed;
        return 2;
    }
    m_state = ConnOpen;
    return 0;
}

void NakeDBConnImpl::Close()
{
    if (!m_db)
        return;
    // The order is close, release, then unload, so the driver's code stays loaded while its own
    // objects are still being closed and freed.
    if (m_loader) {
        m_db->Close();
        m_db->Release();
        m_db = nullptr;
        m_loader.reset(); // unloads the driver
    } else {
        // A pooled connection is handed back rather than closed, so the pool can lend it again.
        DBConnectionPool::GiveBack(m_db);
        m_db = nullptr;
    }
    m_state = ConnClosed;
}

void NakeDBConnImpl::Refuse(const char* reason)
{
    // Refuse never overwrites the state of a connection that is open.
    if (m_db)
        return;
    m_error = reason;
    m_state = ConnFailed;
}

const char* NakeDBConnImpl::GetLastErr() const
{
    // Text set by this object comes first; otherwise the driver's current message is used, and a
    // null pointer is never returned.
    if (!m_error.empty())
        return m_error.c_str();
    if (m_db) {
        const char* message = m_db->GetLastErr();
        return message ? message : "";
    }
    return "";
}

int NakeDBConnImpl::DropTable(const char* name)
{
    if (!m_db)
        return DB_NoDriverConnection;
    SqlFormatter text(256);
    text << Keyword::DropTable << name;
    return m_db->ExecuteSQL(text.C_Str());
}

int NakeDBConnImpl::ExecuteSQL(const char* sql)
{
    return m_db ? m_db->ExecuteSQL(sql) : DB_NoDriverConnection;
}

int NakeDBConnImpl::ExecuteSQL(const char* sql, RecordImpl*& record)
{
    return m_db ? m_db->ExecuteSQL(sql, record) : DB_NoDriverConnection;
}

int NakeDBConnImpl::CreateTable(const char* name, const FieldProperty* fields, unsigned count)
{
    return m_db ? m_db->CreateTable(name, fields, count) : DB_NoDriverConnection;
}

int NakeDBConnImpl::TruncateTable(const char* name)
{
    return m_db ? m_db->TruncateTable(name) : DB_NoDriverConnection;
}

int NakeDBConnImpl::CopyTable(const char* target, const char* source, const DBAutoPtr<ISqlFilter>& filter,
                              const DBStringArrayImpl* targetColumns, const DBStringArrayImpl* sourceColumns)
{
    return m_db ? m_db->CopyTable(target, source, filter, targetColumns, sourceColumns) : DB_NoDriverConnection;
}

int NakeDBConnImpl::EnumTables(DBStringArrayImpl& names)
{
    return m_db ? m_db->EnumTables(names) : DB_NoDriverConnection;
}

int NakeDBConnImpl::TableExist(const char* name, bool& exists)
{
    return m_db ? m_db->TableExist(name, exists) : DB_NoDriverConnection;
}

int NakeDBConnImpl::BeginTrans()
{
    return m_db ? m_db->BeginTrans() : DB_NoDriverConnection;
}

int NakeDBConnImpl::RollBack()
{
    return m_db ? m_db->RollBack() : DB_NoDriverConnection;
}

int NakeDBConnImpl::CommitTrans()
{
    return m_db ? m_db->CommitTrans() : DB_NoDriverConnection;
}

int NakeDBConnImpl::Execute(const ISelectSqlData* select, RecordImpl*& record)
{
    return m_db ? m_db->Execute(select, record) : DB_NoDriverConnection;
}

int NakeDBConnImpl::Delete(const IDeleteSqlData* del)
{
    return m_db ? m_db->Delete(del) : DB_NoDriverConnection;
}

int NakeDBConnImpl::Update(const IUpdateSqlData* update)
{
    return m_db ? m_db->Update(update) : DB_NoDriverConnection;
}

IRSQLImpl* NakeDBConnImpl::CreateIRSQL(const DBAutoPtr<IIRSqlData>& insert)
{
    return m_db ? m_db->CreateIRSQL(insert) : nullptr;
}

} // namespace ostrel
