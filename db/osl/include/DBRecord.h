#pragma once

#include "DBConnection.h"
#include "IVarValue.h"
#include "OslDatabaseGlobal.h"

namespace ostrel {

class DBRecordImpl;

// A cursor over the rows of a query. While it holds a cursor it keeps its
// connection body alive, also when the DBConnection is closed meanwhile.
class OSLDB_EXPORT DBRecord
{
public:
    DBRecord();
    ~DBRecord();

    DBRecord(const DBRecord&) = delete;
    DBRecord& operator=(const DBRecord&) = delete;

    void MoveNext();
    // True when the cursor stands after the last row (or there is no cursor).
    bool IsEOF() const;
    // -1 without a cursor.
    int GetColCount() const;
    // Null without a cursor.
    const char* GetFieldName(int column) const;
    // A cell of the current row, valid until the cursor moves or the record
    // closes. Without a cursor: a null cell (IsNull true, type 10).
    const IReadVarValue& GetVal(const char* name) const;
    const IReadVarValue& GetVal(int column) const;
    // Releases the cursor and the connection; the record may be filled again.
    void Close();

private:
    friend class DBConnection;
    friend class SelectSQL;
    operator DBRecordImpl*() const { return m_impl; }

    DBRecordImpl* m_impl;
};

} // namespace ostrel
