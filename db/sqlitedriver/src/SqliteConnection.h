#pragma once

#include "DBImpl.h"

#include <sqlite3.h>

#include <string>

namespace ostrel {
namespace sqlite {

// One connection to the user's database file.
class SqliteConnection final : public DBImpl
{
public:
    static SqliteConnection* Create() { return new SqliteConnection(); }

    int Close() override;
    int ExecuteSQL(const char* sql) override;
    int ExecuteSQL(const char* sql, RecordImpl*& record) override;
    int CreateTable(const char* name, const FieldProperty* fields, unsigned count) override;
    int EnumTables(DBStringArrayImpl& names) override;
    int BeginTrans() override;
    int RollBack() override;
    int CommitTrans() override;
    const char* GetLastErr() override { return m_error.c_str(); }
    void Release() override;
    SqlTranslator* MakeTranslator(int initialSize) const override;
    IRSQLImpl* CreateIRSQL(const DBAutoPtr<IIRSqlData>& insert) override;
    int DoOpen(const IProperty* property) override;

    // For the statements this connection hands out.
    sqlite3* Handle() const { return m_db; }
    void ClearError() { m_error.clear(); }
    // Keeps SQLite's message for a failed call and returns the mapped code.
    int Fail(int sqliteCode);
    // Keeps a message of the driver's own and returns its code.
    int Fail(int ownCode, const std::string& message);

private:
    SqliteConnection() = default;
    ~SqliteConnection() override;

    sqlite3* m_db = nullptr;
    std::string m_error;
};

} // namespace sqlite
} // namespace ostrel
