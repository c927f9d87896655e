/*
 * Holds a row as a map from column name to QVariant, in two flavours: ORMObejctBase converts to
 * and from protobuf messages, and CommonORMObject carries its own table name, key list and field
 * list. Both clone by copying the table description and the column map into a new
 * BaseImpl<CommonORMObject>. A clone of either keeps the values, but its toPb and fromPb do
 * nothing.
 */
#include "ORMObject.h"

#include "details/DateTimeText.h"
#include "details/MessageColumns.h"

namespace ostrel {

namespace {

bool lookUp(const ORMColumnMap& columns, const QString& name, QVariant& value)
{
    const auto it = columns.constFind(name);
    if (it == columns.constEnd())
        return false;
    // On a miss the caller's value is left untouched and false is returned, so a caller may preset
    // a default.
    value = it.value();
    return true;
}

IORMObject_R* cloneOf(const IORMObejct& object)
{
    auto* copy = new BaseImpl<CommonORMObject>(object.relativeTable(), object.primaryKeys(), object.queryFields());
    copy->rMetaData() = object.metaData();
    return copy;
}

} // namespace

// ---- ORMObejctBase

ORMObejctBase::~ORMObejctBase() = default;

const ORMColumnMap& ORMObejctBase::metaData() const
{
    return m_columns;
}

ORMColumnMap& ORMObejctBase::rMetaData()
{
    return m_columns;
}

IORMObject_R* ORMObejctBase::metaDataClone() const
{
    return cloneOf(*this);
}

void ORMObejctBase::setValue(const QString& name, const QVariant& value)
{
    // insert replaces the value of a column already present, so each name holds one value.
    m_columns.insert(name, value);
}

bool ORMObejctBase::getValue(const QString& name, QVariant& value) const
{
    return lookUp(m_columns, name, value);
}

void ORMObejctBase::toPb(google::protobuf::Message& message) const
{
    toPb(m_columns, message);
}

void ORMObejctBase::toPb(const ORMColumnMap& map, google::protobuf::Message& message)
{
    details::columnsToMessage(map, message);
}

void ORMObejctBase::fromPb(const google::protobuf::Message& message)
{
    // Through the virtual setValue, so a typed class may intercept a column.
    details::messageToColumns(message, [this](const QString& name, const QVariant& value) { setValue(name, value); });
}

bool ORMObejctBase::contains(const QString& name) const
{
    return m_columns.contains(name);
}

void ORMObejctBase::remove(const QString& name)
{
    m_columns.remove(name);
}

template <>
QDateTime ORMObejctBase::getValue_T<QDateTime>(const QString& name, const QDateTime& defaultValue) const
{
    QVariant value;
    if (!getValue(name, value))
        return defaultValue;
    // Only text is parsed; any other stored type goes through toDateTime. Example: a text column
    // that parses is returned and stored back as a QDateTime, while text that fails to parse
    // returns defaultValue and leaves the column as it was.
    if (value.type() != QVariant::String)
        return value.toDateTime();
    QDateTime parsed;
    if (!details::parseDateTimeText(value.toString(), parsed))
        return defaultValue;
    // Row objects are made by factories on the heap, never as const objects;
    // the parsed value replaces its text so that later reads skip the parse.
    const_cast<ORMObejctBase*>(this)->setValue_T(name, parsed);
    return parsed;
}

// ---- CommonORMObject

CommonORMObject::CommonORMObject(const std::string& table, const QStringList& keys, const QStringList& fields)
    : m_table(table), m_keys(keys), m_fields(fields)
{
}

const ORMColumnMap& CommonORMObject::metaData() const
{
    return m_columns;
}

ORMColumnMap& CommonORMObject::rMetaData()
{
    return m_columns;
}

const char* CommonORMObject::relativeTable() const
{
    return m_table.c_str();
}

const QStringList& CommonORMObject::primaryKeys() const
{
    return m_keys;
}

const QStringList& CommonORMObject::queryFields() const
{
    return m_fields;
}

IORMObject_R* CommonORMObject::metaDataClone() const
{
    return cloneOf(*this);
}

void CommonORMObject::setValue(const QString& name, const QVariant& value)
{
    m_columns.insert(name, value);
}

bool CommonORMObject::getValue(const QString& name, QVariant& value) const
{
    return lookUp(m_columns, name, value);
}

// CommonORMObject has no message layout, so both protobuf conversions leave the message and the
// columns unchanged.
void CommonORMObject::toPb(google::protobuf::Message&) const
{
}

void CommonORMObject::fromPb(const google::protobuf::Message&)
{
}

} // namespace ostrel
