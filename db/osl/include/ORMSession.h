#pragma once

#include "DBConnection.h"
#include "DBRecord.h"
#include "Iterator.h"
#include "ORMObject.h"
#include "OslDatabaseGlobal.h"
#include "SqlStatements.h"

#include <QList>

#include <type_traits>
#include <utility>
#include <vector>

class QObject;


namespace ostrel {

// A connection that writes, reads and deletes row objects by building
// statements from their column map and table description.
//
// Results are 0 for success, a code of the statements and the connection, or
// DB_NoRow / DB_NullValue / DB_NoKeyValue. create_e, update_e and the batch
// operations throw std::exception with the connection's last error text;
// nothing else throws.
class OSLDB_EXPORT ORMSession : public DBConnection
{
public:
    ORMSession() = default;

    // Plain insert of the object's row.
    int create(const IORMObejct& object);
    // Whole-row insert-or-replace by key (not an SQL update).
    int update(const IORMObejct& object);
    void create_e(const IORMObejct& object);
    void update_e(const IORMObejct& object);
    // Inserts one row into the table named by the object's objectName, one
    // column per property of its meta-object (inherited ones included).
    void create_e(const QObject& object);
    // Deletes the row whose key columns equal the object's values.
    int del(const IORMObejct& object);
    // Reads the row with the object's key values into it (DB_NoRow when none).
    int querySingle(IORMObejct& object);
    // Reads the first row matching the filter into the object.
    int querySingle(IORMObejct& object, SqlFilter&& filter);

    // Batches in one transaction, every row through one prepared statement
    // into the first object's table: plain inserts, or inserts-or-replaces.
    // An empty list does nothing. On failure the exception leaves the
    // transaction open for the caller to roll back.
    void create(const QList<const IORMObejct*>& objects);
    void batchUpdate(const QList<const IORMObejct*>& objects);
    // The rows of a batch without a transaction of its own, for a caller that
    // holds one (a transaction cannot begin inside another).
    void insertRows_e(const QList<const IORMObejct*>& objects, bool replace);

    int replaceOrInsert(const IORMObejct& object, bool replace);
    // Puts the object's columns into the statement.
    void bindSQL(const IORMObejct& object, InsertSQL& statement);

    // The first column of the first row as an integer (DB_NoRow, DB_NullValue).
    int queryInt(SelectSQL& select, int& value)
    {
        DBRecord record;
        const int result = select.Execute(record, *this);
        if (result != 0)
            return result;
        if (record.IsEOF())
            return DB_NoRow;
        const IReadVarValue& cell = record.GetVal(0);
        if (cell.IsNull())
            return DB_NullValue;
        value = cell.GetInt();
        return 0;
    }

    // Reads every row into a new object from makeRow (a row object, or an
    // object whose ormObject() leads to one) and hands it to sink, which takes
    // it over. The object made after the last row is released. Zero rows is
    // success.
    template <class Row, class Factory, class Sink>
    int queryEach(SqlFilter* filter, Factory makeRow, Sink sink)
    {
        Row* row = makeRow();
        DBRecord record;
        return readRows(getRecord(filter, rowOf(row), record), row, record, makeRow, sink);
    }

    template <class Row, class Factory, class Sink>
    int queryEach(SelectSQL& select, Factory makeRow, Sink sink)
    {
        Row* row = makeRow();
        DBRecord record;
        return readRows(getRecord(select, rowOf(row), record), row, record, makeRow, sink);
    }

    // As queryEach, collecting the objects as I* into an iterator that releases
    // them when it is released. On failure *out is left alone.
    template <class Row, class I, class Factory>
    int queryIterator(SqlFilter* filter, ::Iterator<I*>** out, Factory makeRow)
    {
        std::vector<I*> rows;
        const int result = queryEach<Row>(filter, makeRow, [&rows](Row* row) { rows.push_back(row); });
        if (result != 0) {
            for (I* row : rows)
                row->release();
            return result;
        }
        *out = new ::KeepObjectIteratorImpl<std::vector<I*>>(std::move(rows));
        return 0;
    }

private:
    int getRecord(SqlFilter* filter, const IORMObejct& object, DBRecord& record);
    int getRecord(SelectSQL& select, const IORMObejct& object, DBRecord& record);
    void getOneValue(IORMObejct& object, DBRecord& record);
    void batch(const QList<const IORMObejct*>& objects, bool replace);
    void runInsert_e(const IORMObejct& object, bool replace);

    template <class Row>
    static IORMObejct& rowOf(Row* row)
    {
        if constexpr (std::is_convertible<Row*, IORMObejct*>::value)
            return *row;
        else
            return asRow(row->ormObject());
    }
    static IORMObejct& asRow(IORMObejct* row) { return *row; }
    static IORMObejct& asRow(IORMObejct& row) { return row; }

    template <class Row, class Factory, class Sink>
    int readRows(int result, Row* row, DBRecord& record, Factory& makeRow, Sink& sink)
    {
        if (result != 0) {
            row->release();
            return result;
        }
        while (!record.IsEOF()) {
            getOneValue(rowOf(row), record);
            sink(row);
            record.MoveNext();
            row = makeRow();
        }
        row->release();
        return 0;
    }
};

} // namespace ostrel
