/*
 * Runs the insert that a row object describes as one prepared INSERT with one '?' per column, and
 * keeps that statement across Execute calls. Execute checks the connection and the row. It
 * prepares again only when the table, the column list or the replace flag differ from those the
 * statement was built for. It then binds each value by position, steps once and resets the
 * statement for the next call. Failures are recorded through the owning connection's Fail methods,
 * so the connection's last error text describes them.
 */
#include "SqliteInsert.h"

#include "SqlFormatter.h"
#include "SqliteConnection.h"
#include "SqliteDriver.h"
#include "SqliteIdentifiers.h"

#include <string>

namespace ostrel {
namespace sqlite {

SqliteInsert::SqliteInsert(SqliteConnection* connection, const DBAutoPtr<IIRSqlData>& row)
    : m_connection(connection), m_row(row)
{
}

SqliteInsert::~SqliteInsert()
{
    // sqlite3_finalize accepts a null statement, so an insert that never prepared ends without
    // effect.
    sqlite3_finalize(m_statement);
}

int SqliteInsert::prepare(const std::string& table)
{
    // The old statement is dropped before the new text is built; when preparing fails, m_statement
    // stays null.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_table = table;
    // Table, columns and flag are kept so Execute can tell whether the next row still fits this
    // statement.
    m_fields = m_row->GetFields();
    m_replace = m_row->IsReplace();

    std::string sql = m_replace ? "INSERT OR REPLACE INTO " : "INSERT INTO ";
    sql += quotedIdentifier(m_table) + " (";
    std::string parameters;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (i) {
            sql += ',';
            parameters += ',';
        }
        sql += quotedIdentifier(m_fields[i]);
        parameters += '?';
    }
    sql += ") VALUES (" + parameters + ")";
    const int rc = sqlite3_prepare_v2(m_connection->Handle(), sql.c_str(), -1, &m_statement, nullptr);
    if (rc != SQLITE_OK) {
        m_fields.clear(); // prepare again next time
        return m_connection->Fail(rc);
    }
    ++m_prepared;
    return 0;
}

int SqliteInsert::bind(int parameter, const VarData& value)
{
    switch (value.type) {
    case VarInt:
        // Every integer kind is bound as a 64-bit integer; an unsigned int fits without loss.
        return sqlite3_bind_int64(m_statement, parameter, value.As<int>());
    case VarUInt:
        return sqlite3_bind_int64(m_statement, parameter, value.As<unsigned int>());
    case VarULong:
        // Beyond SQLite's integers the bits are kept (as unsigned long they
        // read back exact through GetULong).
        return sqlite3_bind_int64(m_statement, parameter, static_cast<sqlite3_int64>(value.As<unsigned long>()));
    case VarDouble:
        return sqlite3_bind_double(m_statement, parameter, value.As<double>());
    case VarFloat:
        // A float widens to double exactly.
        return sqlite3_bind_double(m_statement, parameter, value.As<float>());
    case VarText:
        // The row's values stay as they are until the step is done and the
        // bindings are cleared: SQLite reads the text where it is.
        return sqlite3_bind_text(m_statement, parameter, value.text.data(), static_cast<int>(value.text.size()),
                                 SQLITE_STATIC);
    case VarInt64:
        return sqlite3_bind_int64(m_statement, parameter, value.As<DBInt64>());
    case VarDateTime: {
        m_dateText.Reset();
        WriteDateTimeText(m_dateText, value.payload.dt);
        // m_dateText is reused by every date binding, so SQLITE_TRANSIENT makes SQLite copy the
        // text before the next date overwrites it.
        return sqlite3_bind_text(m_statement, parameter, m_dateText.C_Str(), m_dateText.Length(), SQLITE_TRANSIENT);
    }
    case VarBool:
        // Any nonzero first byte binds as 1.
        return sqlite3_bind_int(m_statement, parameter, value.payload.raw[0] != 0 ? 1 : 0);
    case VarBinary:
        // The blob is the payload's whole words array, and SQLITE_TRANSIENT makes SQLite copy it.
        return sqlite3_bind_blob(m_statement, parameter, value.payload.words, sizeof value.payload.words,
                                 SQLITE_TRANSIENT);
    default: // unset, null
        return sqlite3_bind_null(m_statement, parameter);
    }
}

int SqliteInsert::Execute()
{
    m_connection->ClearError();
    if (!m_connection->Handle())
        return m_connection->Fail(kNotOpen, "the database is not open");
    const ISqlTableData* tables = m_row->GetTable();
    if (!tables || tables->GetTables().empty() || tables->GetTables().front().name.empty())
        return m_connection->Fail(kBadStatement, "an insert without a table");
    const StringList& fields = m_row->GetFields();
    if (fields.empty())
        return m_connection->Fail(kBadStatement, "an insert without columns");

    const std::string& table = tables->GetTables().front().name;
    // For example, a row naming another table, or the same table with one column more, rebuilds
    // the statement.
    if (!m_statement || table != m_table || fields != m_fields || m_row->IsReplace() != m_replace) {
        const int rc = prepare(table);
        if (rc != 0)
            return rc;
    }

    const auto& values = m_row->GetValues();
    for (size_t i = 0; i < values.size(); ++i) {
        // SQLite numbers parameters from 1, so value i fills the i-th '?'.
        const int parameter = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        try {
            rc = values[i] ? bind(parameter, values[i]->GetVar()) : sqlite3_bind_null(m_statement, parameter);
        } catch (...) {
            sqlite3_clear_bindings(m_statement);
            return m_connection->Fail(kBadStatement, "the value of column " + fields[i] + " has no data");
        }
        if (rc != SQLITE_OK) {
            const int code = m_connection->Fail(rc);
            sqlite3_clear_bindings(m_statement);
            return code;
        }
    }

    // For an insert, only SQLITE_DONE means success.
    const int rc = sqlite3_step(m_statement);
    const int code = rc == SQLITE_DONE ? 0 : m_connection->Fail(rc);
    // The statement is reset and cleared even after a failure, so it is ready for the next Execute
    // and no binding still points at the row's text.
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    return code;
}

} // namespace sqlite
} // namespace ostrel
