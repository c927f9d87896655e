#pragma once

#include "DBConnection.h"
#include "DBAutoPtr.h"

#include <memory>
#include <string>

namespace ostrel {

class DBDriverLoader;
class DBImpl;
class DBStringArrayImpl;
class IDeleteSqlData;
class IIRSqlData;
class IRSQLImpl;
class ISelectSqlData;
class ISqlFilter;
class IUpdateSqlData;
class RecordImpl;

// One driver connection behind a DBConnection handle. Each forwarding
// operation returns DB_NoDriverConnection (CreateIRSQL: null) while there is
// no driver connection, and the driver's result otherwise.
class NakeDBConnImpl
{
public:
    NakeDBConnImpl();
    ~NakeDBConnImpl();

    NakeDBConnImpl(const NakeDBConnImpl&) = delete;
    NakeDBConnImpl& operator=(const NakeDBConnImpl&) = delete;

    // Loads the driver through a loader of its own and opens with the property text.
    int Open(const char* propertyText);
    // Takes a connection from the process-wide pool.
    int Connect();
    void Close();
    // An open that was refused before it reached the driver: the state becomes
    // failed with this text, unless a driver connection is already open.
    void Refuse(const char* reason);

    ConnState State() const { return m_state; }
    const char* GetLastErr() const;

    int DropTable(const char* name);
    int ExecuteSQL(const char* sql);
    int ExecuteSQL(const char* sql, RecordImpl*& record);
    int CreateTable(const char* name, const FieldProperty* fields, unsigned count);
    int TruncateTable(const char* name);
    int CopyTable(const char* target, const char* source, const DBAutoPtr<ISqlFilter>& filter,
                  const DBStringArrayImpl* targetColumns, const DBStringArrayImpl* sourceColumns);
    int EnumTables(DBStringArrayImpl& names);
    int TableExist(const char* name, bool& exists);
    int BeginTrans();
    int RollBack();
    int CommitTrans();
    int Execute(const ISelectSqlData* select, RecordImpl*& record);
    int Delete(const IDeleteSqlData* del);
    int Update(const IUpdateSqlData* update);
    IRSQLImpl* CreateIRSQL(const DBAutoPtr<IIRSqlData>& insert);

private:
    DBImpl* m_db = nullptr;
    std::unique_ptr<DBDriverLoader> m_loader; // null for a pooled connection
    ConnState m_state = ConnClosed;
    std::string m_error;
};

} // namespace ostrel
