#pragma once

#include "details/ProjectStoreLog.h"
#include "details/SessionTransaction.h"
#include "details/SharedSession.h"

#include "SqlStatements.h"

#include <QString>

#include <google/protobuf/repeated_field.h>

#include <exception>
#include <initializer_list>
#include <string>

// Rows written straight from the backend's messages, with the values a record
// made from the same message would write (the column map's variants bound as
// the mapping binds them), without making the record: one insert-or-replace
// prepared once for a fixed list of columns, whose values are set by position
// for each row. A column a row leaves out is set to NULL, as the mapping's
// statement leaves it. Not thread-safe: one writer per list.
class ServerRowWriter
{
public:
    ServerRowWriter(const char* table, std::initializer_list<QString> columns);

    // Inserts or replaces the row set since the last one; throws on failure.
    void execute(ostrel::DBConnection* connection);

protected:
    ostrel::IWriteVarValue& slot(int column) { return m_row[column]; }
    // A text as the mapping binds a string: in the locale's code page, every
    // byte of it.
    void setText(int column, const std::string& text);
    void setTextOrNull(int column, bool has, const std::string& text);
    void setIntOrNull(int column, bool has, int value);

private:
    ostrel::InsertSQL m_row;
};

// Writes a row of each item with a fresh Rows (a ServerRowWriter with
// write(item, connection)) in one transaction on the shared session (a
// savepoint of one already open, such as a LocalWriteGroup's); a failure
// rolls the whole list back and is logged under the caller's name. False
// when the list was not stored.
template <class Rows, class Item>
bool saveServerRows(const SharedSession& session, const google::protobuf::RepeatedPtrField<Item>& items,
                    const char* caller)
{
    if (items.empty())
        return true;
    try {
        SessionTransaction transaction;
        Rows rows;
        for (const Item& item : items)
            rows.write(item, session.get());
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        qCDebug(lcProjectStore, "%s failed , %s", caller, error.what());
        return false;
    }
}
