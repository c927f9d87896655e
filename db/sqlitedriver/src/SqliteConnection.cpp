#include "SqliteConnection.h"

#include "DBProperty.h"
#include "DBStringArray.h"
#include "SqlKeywords.h"
#include "SqliteCursor.h"
#include "SqliteDriver.h"
#include "SqliteIdentifiers.h"
#include "SqliteInsert.h"
#include "SqliteTranslator.h"

namespace ostrel {
namespace sqlite {

namespace {

// Whether only blanks, comments and ';' are left of a statement text.
bool onlyEmptyStatementsLeft(sqlite3* db, const char* tail)
{
    while (tail && *tail) {
        sqlite3_stmt* next = nullptr;
        const char* rest = nullptr;
        if (sqlite3_prepare_v2(db, tail, -1, &next, &rest) != SQLITE_OK)
            return false;
        if (next) {
            sqlite3_finalize(next);
            return false;
        }
        if (rest == tail)
            break;
        tail = rest;
    }
    return true;
}

} // namespace

SqliteConnection::~SqliteConnection()
{
    Close();
}

void SqliteConnection::Release()
{
    Close();
    DBImpl::Release();
}

int SqliteConnection::Fail(int sqliteCode)
{
    m_error = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(sqliteCode);
    return driverCode(sqliteCode);
}

int SqliteConnection::Fail(int ownCode, const std::string& message)
{
    m_error = message;
    return ownCode;
}

int SqliteConnection::DoOpen(const IProperty* property)
{
    ClearError();
    if (m_db)
        return 0;
    const char* folder = property ? property->GetString(PropertyKey::DBDir, "") : "";
    const char* schema = property ? property->GetString(PropertyKey::Schema, "") : "";
    if (!*folder || !*schema)
        return Fail(kNoDatabase, "no database given (DBDir and Schema)");
    const std::string path = std::string(folder) + "/" + schema + ".db";

    // Never created here: a missing file means the user's folder was not set up.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        m_error = std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ": " + path;
        sqlite3_close_v2(db);
        return driverCode(rc);
    }
    // Three connections of one process (address book, project data, data
    // synchronisation) share the file: wait for each other's locks, and let
    // readers go on while one of them writes.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // A file that may not be written keeps its journal and is opened for
    // reading; its writes fail with SQLITE_READONLY.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED && rc != SQLITE_READONLY) {
        // Typically a file that is not a database.
        m_error = std::string(sqlite3_errmsg(db)) + ": " + path;
        sqlite3_close_v2(db);
        return driverCode(rc);
    }
    // The database mirrors the server's data: in WAL mode NORMAL still loses
    // no committed transaction when the program is killed and never leaves a
    // damaged file, and it spares every commit its wait for the disk (only a
    // power cut can take back the last commits).
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    m_db = db;
    return 0;
}

int SqliteConnection::Close()
{
    ClearError();
    if (!m_db)
        return 0;
    // Statements still held by cursors or inserts keep the file open until
    // they are finalized.
    const int rc = sqlite3_close_v2(m_db);
    m_db = nullptr;
    return rc == SQLITE_OK ? 0 : driverCode(rc);
}

int SqliteConnection::ExecuteSQL(const char* sql)
{
    ClearError();
    if (!m_db)
        return Fail(kNotOpen, "the database is not open");
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? 0 : Fail(rc);
}

int SqliteConnection::ExecuteSQL(const char* sql, RecordImpl*& record)
{
    record = nullptr;
    ClearError();
    if (!m_db)
        return Fail(kNotOpen, "the database is not open");
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &statement, &tail);
    if (rc != SQLITE_OK)
        return Fail(rc);
    if (!onlyEmptyStatementsLeft(m_db, tail)) {
        sqlite3_finalize(statement);
        return Fail(kOneStatementOnly, "a query runs one statement only");
    }
    // A text without a statement (blank, a comment) gives an empty cursor.
    rc = statement ? sqlite3_step(statement) : SQLITE_DONE;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const int code = Fail(rc);
        sqlite3_finalize(statement);
        return code;
    }
    record = new SqliteCursor(statement, rc == SQLITE_DONE);
    return 0;
}

int SqliteConnection::CreateTable(const char* name, const FieldProperty* fields, unsigned count)
{
    ClearError();
    if (!name || !*name || !fields || count == 0)
        return Fail(kBadStatement, "a table needs a name and columns");
    std::string sql = std::string(Keyword::CreateTable) + quotedIdentifier(name) + " (";
    for (unsigned i = 0; i < count; ++i) {
        if (i)
            sql += ", ";
        sql += quotedIdentifier(fields[i].name ? fields[i].name : "");
        if (fields[i].declaration && *fields[i].declaration)
            sql += std::string(" ") + fields[i].declaration;
    }
    sql += ")";
    return ExecuteSQL(sql.c_str());
}

int SqliteConnection::EnumTables(DBStringArrayImpl& names)
{
    RecordImpl* record = nullptr;
    const int rc = ExecuteSQL(
        "select name from sqlite_master where type='table' and name not like 'sqlite\\_%' escape '\\'", record);
    if (rc != 0)
        return rc;
    for (; !record->IsEOF(); record->MoveNext())
        names.Add(record->GetVal(0).GetString());
    record->Release();
    return 0;
}

int SqliteConnection::BeginTrans()
{
    // Takes the write lock at once (waiting up to the busy time-out), so two
    // connections never deadlock upgrading a read to a write.
    return ExecuteSQL("BEGIN IMMEDIATE");
}

int SqliteConnection::RollBack()
{
    return ExecuteSQL("ROLLBACK");
}

int SqliteConnection::CommitTrans()
{
    return ExecuteSQL("COMMIT");
}

SqlTranslator* SqliteConnection::MakeTranslator(int initialSize) const
{
    return SqliteTranslator::Create(initialSize);
}

IRSQLImpl* SqliteConnection::CreateIRSQL(const DBAutoPtr<IIRSqlData>& insert)
{
    ClearError();
    if (!m_db || !insert)
        return nullptr;
    return new SqliteInsert(this, insert);
}

} // namespace sqlite
} // namespace ostrel
