#pragma once

#include "DBConnection.h"

#include <memory>

namespace ostrel {

class RecordImpl;

// What a DBRecord holds: the connection body (kept alive while the cursor is
// open) and the driver's cursor.
class DBRecordImpl
{
public:
    // Replaces the cursor (the old one is released first, while its own
    // connection is still held) and keeps a copy of the connection handle.
    void Fill(RecordImpl* cursor, const DBConnectionImpl& connection);
    void Close();
    RecordImpl* Cursor() const { return m_cursor.get(); }

private:
    // Declared in this order so that the cursor goes before its connection.
    DBConnectionImpl m_connection;
    std::shared_ptr<RecordImpl> m_cursor;
};

} // namespace ostrel
