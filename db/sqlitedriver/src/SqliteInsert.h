#pragma once

#include "DBImpl.h"
#include "SqlData.h"
#include "SqlFormatter.h"

#include <sqlite3.h>

#include <string>

namespace ostrel {
namespace sqlite {

class SqliteConnection;

// The prepared insert (or insert-or-replace) of one IIRSqlData. Every column
// value is bound as a parameter; the statement is prepared again only when
// the table, the column list or the replace flag changed since the last run.
// Its connection object must outlive it (the connection handle of the
// statement object keeps it alive).
class SqliteInsert final : public IRSQLImpl
{
public:
    SqliteInsert(SqliteConnection* connection, const DBAutoPtr<IIRSqlData>& row);

    int Execute() override;
    void Release() override { delete this; }

    // How often the statement was prepared (for tests of the re-preparing).
    int PrepareCount() const { return m_prepared; }

private:
    ~SqliteInsert() override;
    int prepare(const std::string& table);
    int bind(int parameter, const VarData& value);

    SqliteConnection* m_connection;
    DBAutoPtr<IIRSqlData> m_row;
    sqlite3_stmt* m_statement = nullptr;
    std::string m_table;
    StringList m_fields;
    bool m_replace = false;
    int m_prepared = 0;
    SqlFormatter m_dateText{32};  // a date-time column's text, copied when bound
};

} // namespace sqlite
} // namespace ostrel
