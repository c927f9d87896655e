#pragma once

#include "OslDatabaseGlobal.h"
#include "OslResult.h"

#include <QString>

#include <memory>

namespace ostrel {

class DBRecord;
class DBStringArray;
class NakeDBConnImpl;
class SqlFilter;
struct FieldProperty;

// The shared handle to one connection body. The connection, every open record
// and every prepared insert hold a copy, so the body lives until the last of
// them lets go.
using DBConnectionImpl = std::shared_ptr<NakeDBConnImpl>;

enum ConnState {
    ConnOpen = 0,
    ConnClosed = 1,
    ConnFailed = 2, // the last open failed
};

// A connection to one user's local database. Not locked: one thread at a time.
// Results are 0 for success, else an OslResult, a driver loader code or the
// driver's own code. Only BeginTrans and CommitTrans throw.
class OSLDB_EXPORT DBConnection
{
public:
    DBConnection();
    virtual ~DBConnection();

    DBConnection(const DBConnection&) = delete;
    DBConnection& operator=(const DBConnection&) = delete;

    // Opens the database "data.db" in the program folder's UserData/<userFolder>,
    // creating the folder from UserData/data_template.db the first time (both
    // open to their owner only). A database that does not open is left as it
    // is (prepareUserDatabase, UserDatabase.h, deals with it at sign-in). The
    // name must be one folder name (not empty, ".", "..", no separator or NUL),
    // else DB_InvalidUserFolder. An open connection stays as it is (0).
    int Open(const QString& userFolder);
    // Leaves a fresh closed body; the old one closes once no record or prepared
    // insert holds it.
    int Close();
    ConnState State() const;

    int ExecuteSQL(const char* sql);
    // Whatever cursor the driver hands back (none on failure) replaces the
    // record's, whatever the result.
    int ExecuteSQL(const char* sql, DBRecord& record);
    int CreateTable(const char* name, const FieldProperty* fields, unsigned count);
    int CopyTable(const char* target, const char* source, const SqlFilter* filter,
                  const DBStringArray* targetColumns, const DBStringArray* sourceColumns);
    int DropTable(const char* name);
    int TruncateTable(const char* name);
    int EnumTables(DBStringArray& names);
    int TableExist(const char* name, bool& exists);

    // Throw std::exception carrying GetLastErr() when the driver fails (also on
    // a connection that is not open).
    void BeginTrans();
    void CommitTrans();
    // Never throws; a failure is written to the debug stream.
    void RollBack();

    // The connection's own error text, else the driver's, else "".
    const char* GetLastErr() const;

    // The handle, for statements and records.
    DBConnectionImpl* GetDBImpl();

private:
    DBConnectionImpl* m_impl;
};

} // namespace ostrel
