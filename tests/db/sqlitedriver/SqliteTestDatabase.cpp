/*
 * Builds and reads the test user database with SQLite's C API directly, not through the driver.
 * create runs the schema, propertyText names the folder for the driver, and queryText reads back
 * one value. Each call opens and closes its own connection, so calls share no state, but queryText
 * needs a file that create has made.
 */
#include "SqliteTestDatabase.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace {

// Three statements in one string, which sqlite3_exec runs in turn, stopping at the first failure;
// desc and order are quoted because both are SQL keywords.
const char* const kSchema =
    "CREATE TABLE tb_users (f_uin INTEGER PRIMARY KEY, f_name TEXT, f_score REAL, f_big INTEGER, f_note TEXT);"
    "CREATE TABLE tb_project_calendars (id INTEGER PRIMARY KEY AUTOINCREMENT, \"desc\" TEXT, \"order\" INTEGER);"
    "CREATE TABLE tb_user_group (group_id INTEGER PRIMARY KEY, group_name TEXT UNIQUE);";

std::string databasePath(const QString& folder)
{
    return QFile::encodeName(QDir(folder).filePath(QStringLiteral("data.db"))).toStdString();
}

} // namespace

bool SqliteTestDatabase::create(const QString& folder)
{
    QDir().mkpath(folder);
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(databasePath(folder).c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Close runs even when open failed, because sqlite3_open can hand back a handle on failure.
    sqlite3_close(db);
    return ok;
}

std::string SqliteTestDatabase::propertyText(const QString& folder)
{
    return "DBDir=" + QFile::encodeName(folder).toStdString() + ";Schema=data;Type=sqlite;";
}

std::string SqliteTestDatabase::queryText(const QString& folder, const char* sql)
{
    sqlite3* db = nullptr;
    std::string result = "<error>";
    if (sqlite3_open_v2(databasePath(folder).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Waits up to two seconds for a lock that a driver connection holds, instead of failing at
        // once with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(statement, 0);
                result = text ? std::string(reinterpret_cast<const char*>(text),
                                            static_cast<size_t>(sqlite3_column_bytes(statement, 0)))
                              : "<null>";
            } else if (rc == SQLITE_DONE) {
                result = "<none>";
            }
        }
        // Reached even when prepare failed; statement is then null, which sqlite3_finalize
        // accepts.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}
