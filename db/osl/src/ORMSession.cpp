/*
 * Moves row objects between their column maps and SQL statements on this session's connection.
 * Writes build an InsertSQL, a plain insert or a replacing one, and bind each column through
 * bindColumn; the plain forms return a status code and the _e forms throw on failure. Deletes and
 * single-row queries first derive a key filter from the object and return DB_NoKeyValue if none
 * can be made. A query selects the object's query fields from its table and copies the first row's
 * non-null cells back through setValue. Batches run in one transaction and reuse one prepared
 * statement.
 */
#include "ORMSession.h"

#include "details/ColumnBinding.h"
#include "details/KeyFilter.h"
#include "details/OslLog.h"

#include "TextColumns.h"

#include <QDebug>
#include <QMetaProperty>
#include <QObject>

#include <algorithm>
#include <memory>

namespace ostrel {

int ORMSession::create(const IORMObejct& object)
{
    return replaceOrInsert(object, false);
}

int ORMSession::update(const IORMObejct& object)
{
    return replaceOrInsert(object, true);
}

void ORMSession::create_e(const IORMObejct& object)
{
    runInsert_e(object, false);
}

void ORMSession::update_e(const IORMObejct& object)
{
    runInsert_e(object, true);
}

void ORMSession::runInsert_e(const IORMObejct& object, bool replace)
{
    InsertSQL statement(SqlTable(object.relativeTable()), replace);
    bindSQL(object, statement);
    statement.Execute_e(this);
}

// The table name is the object's objectName. The loop starts at 0, so inherited properties,
// QObject's objectName among them, are bound as columns too.
void ORMSession::create_e(const QObject& object)
{
    InsertSQL statement(SqlTable(object.objectName()), false);
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        details::bindColumn(statement[property.name()], property.read(&object));
    }
    statement.Execute_e(this);
}

int ORMSession::del(const IORMObejct& object)
{
    SqlFilter filter;
    if (!details::buildKeyFilter(object, filter))
        return DB_NoKeyValue;
    return DeleteSql(SqlTable(object.relativeTable())).Where(filter).Execute(this);
}

int ORMSession::querySingle(IORMObejct& object)
{
    SqlFilter filter;
    if (!details::buildKeyFilter(object, filter))
        return DB_NoKeyValue;
    return querySingle(object, std::move(filter));
}

int ORMSession::querySingle(IORMObejct& object, SqlFilter&& filter)
{
    DBRecord record;
    const int result = getRecord(&filter, object, record);
    if (result != 0)
        return result;
    // A query that succeeds but finds no row returns DB_NoRow rather than 0, and the object is
    // left unchanged.
    if (record.IsEOF())
        return DB_NoRow;
    getOneValue(object, record);
    return 0;
}

void ORMSession::create(const QList<const IORMObejct*>& objects)
{
    batch(objects, false);
}

void ORMSession::batchUpdate(const QList<const IORMObejct*>& objects)
{
    batch(objects, true);
}

void ORMSession::batch(const QList<const IORMObejct*>& objects, bool replace)
{
    // An empty list, or one holding only nulls, returns before any transaction is begun.
    if (std::none_of(objects.begin(), objects.end(), [](const IORMObejct* object) { return object != nullptr; }))
        return;
    BeginTrans();
    insertRows_e(objects, replace);
    // If a row throws, the exception leaves before CommitTrans, so no commit is made here.
    CommitTrans();
}

void ORMSession::insertRows_e(const QList<const IORMObejct*>& objects, bool replace)
{
    std::unique_ptr<InsertSQL> statement;
    for (const IORMObejct* object : objects) {
        if (!object)
            continue;
        // One statement serves every row; without clearing, a column that an
        // earlier row set and this one does not would carry the earlier value.
        if (statement)
            statement->ClearValues();
        else
            statement = std::make_unique<InsertSQL>(SqlTable(object->relativeTable()), replace);
        bindSQL(*object, *statement);
        statement->Execute_e(this);
    }
}

int ORMSession::replaceOrInsert(const IORMObejct& object, bool replace)
{
    InsertSQL statement(SqlTable(object.relativeTable()), replace);
    bindSQL(object, statement);
    const int result = statement.Execute(this);
    if (result != 0)
        qCDebug(lcOsl, "%s:%s", "ostrel::ORMSession::replaceOrInsert", GetLastErr());
    return result;
}

void ORMSession::bindSQL(const IORMObejct& object, InsertSQL& statement)
{
    const ORMColumnMap columns = object.metaData();
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
        details::bindColumn(statement[it.key().toStdString().c_str()], it.value());
}

int ORMSession::getRecord(SqlFilter* filter, const IORMObejct& object, DBRecord& record)
{
    SelectSQL select;
    if (filter)
        select.Where(*filter);
    return getRecord(select, object, record);
}

int ORMSession::getRecord(SelectSQL& select, const IORMObejct& object, DBRecord& record)
{
    DBStringArray fields;
    for (const QString& field : object.queryFields())
        fields.Add(field.toStdString().c_str());
    if (fields.Count() > 0)
        select.Fields(fields);
    select.From(SqlTable(object.relativeTable()));
    const int result = select.Execute(record, *this);
    if (result != 0) {
        qCDebug(lcOsl, "%s %s", select.ToString(), GetLastErr());
        return result;
    }
    // An empty result is only logged and still returns 0; callers check IsEOF themselves.
    if (record.IsEOF())
        qCDebug(lcOsl, "rd is eof , sql: %s", select.ToString());
    return 0;
}

void ORMSession::getOneValue(IORMObejct& object, DBRecord& record)
{
    // On a record without a cursor GetColCount is -1, so the loop does nothing.
    const int columns = record.GetColCount();
    for (int i = 0; i < columns; ++i) {
        const IReadVarValue& cell = record.GetVal(i);
        // Null cells are skipped, leaving any value the object already holds for that column.
        if (cell.IsNull())
            continue;
        QVariant value;
        switch (cell.GetType()) {
        case VarInt:
            value = cell.GetInt();
            break;
        case VarFloat:
            value = cell.GetFloat();
            break;
        case VarText:
            // Text is decoded from the locale's code page.
            value = LocalText(cell);
            break;
        // Wider numbers keep every digit (the integer getter would truncate them).
        case VarUInt:
            value = cell.GetUInt();
            break;
        case VarULong:
            value = qulonglong(cell.GetULong());
            break;
        case VarInt64:
            value = qlonglong(cell.GetInt64());
            break;
        case VarDouble:
            value = cell.GetDouble();
            break;
        // Any other cell type is skipped in the same way as a null.
        default:
            continue;
        }
        const char* name = record.GetFieldName(i);
        object.setValue(QString::fromUtf8(name ? name : ""), value);
    }
}

} // namespace ostrel
