/*
 * Wraps a database cursor so a record can be read with or without one. DBRecordImpl holds the
 * cursor in a shared pointer whose deleter calls Release, together with the connection it came
 * from. Each DBRecord method asks it for the cursor and falls back to an end-of-data answer when
 * there is none: IsEOF is true, GetColCount is -1, GetFieldName is null and GetVal returns one
 * shared null cell. Callers can therefore loop and read without checking for a cursor. Close drops
 * both cursor and connection, and the destructor closes before deleting the implementation.
 */
#include "DBRecord.h"

#include "DBImpl.h"
#include "VarData.h"
#include "details/DBRecordImpl.h"

namespace ostrel {

namespace {

struct CursorReleaser
{
    void operator()(RecordImpl* cursor) const
    {
        if (cursor)
            cursor->Release();
    }
};

// The cell a record without a cursor answers with: a null value.
class NullCell final : public IReadVarValue
{
public:
    int GetType() const override { return VarNull; }
    bool GetBool() const override { return false; }
    int GetInt() const override { return 0; }
    unsigned int GetUInt() const override { return 0; }
    unsigned long GetULong() const override { return 0; }
    double GetDouble() const override { return 0; }
    float GetFloat() const override { return 0; }
    const char* GetString() const override { return ""; }
    DBInt64 GetInt64() const override { return 0; }
    const DateTime& GetDateTime() const override { return m_dateTime; }
    const void* GetRaw() const override { return nullptr; }
    void GetBinary(int&, int&) const override {}
    bool IsNull() const override { return true; }

private:
    DateTime m_dateTime;
};

const IReadVarValue& nullCell()
{
    // One function-local static serves every cursorless record; its getters return fixed values,
    // so sharing it holds no state.
    static const NullCell cell{};
    return cell;
}

} // namespace

void DBRecordImpl::Fill(RecordImpl* cursor, const DBConnectionImpl& connection)
{
    // The old cursor goes before the connection is replaced, so filling with a null cursor leaves
    // the record empty rather than still holding the previous one.
    m_cursor.reset();
    m_connection = connection;
    if (cursor)
        m_cursor.reset(cursor, CursorReleaser());
}

void DBRecordImpl::Close()
{
    m_cursor.reset();
    m_connection.reset();
}

DBRecord::DBRecord() : m_impl(new DBRecordImpl)
{
}

DBRecord::~DBRecord()
{
    Close();
    delete m_impl;
}

void DBRecord::MoveNext()
{
    if (RecordImpl* cursor = m_impl->Cursor())
        cursor->MoveNext();
}

bool DBRecord::IsEOF() const
{
    const RecordImpl* cursor = m_impl->Cursor();
    return cursor ? cursor->IsEOF() : true;
}

int DBRecord::GetColCount() const
{
    const RecordImpl* cursor = m_impl->Cursor();
    return cursor ? cursor->GetColCount() : -1;
}

const char* DBRecord::GetFieldName(int column) const
{
    const RecordImpl* cursor = m_impl->Cursor();
    return cursor ? cursor->GetFieldName(column) : nullptr;
}

const IReadVarValue& DBRecord::GetVal(const char* name) const
{
    const RecordImpl* cursor = m_impl->Cursor();
    return cursor ? cursor->GetVal(name) : nullCell();
}

const IReadVarValue& DBRecord::GetVal(int column) const
{
    const RecordImpl* cursor = m_impl->Cursor();
    return cursor ? cursor->GetVal(column) : nullCell();
}

void DBRecord::Close()
{
    m_impl->Close();
}

} // namespace ostrel
