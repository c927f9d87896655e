#pragma once

#include "IBase.h"
#include "OslDatabaseGlobal.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>

namespace google {
namespace protobuf {
class Message;
}
} // namespace google

namespace ostrel {

class IORMObject_R;

// The column map of a row object: column name -> value, ordered by name.
using ORMColumnMap = QMap<QString, QVariant>;

// A row of the local database seen as a map from column name to value, with
// the description of its table: the table name, the key columns and the
// columns a query reads. ORMSession builds its statements from these.
class OSLDB_EXPORT IORMObejct
{
public:
    virtual const ORMColumnMap& metaData() const = 0;
    virtual ORMColumnMap& rMetaData() = 0;
    virtual const char* relativeTable() const = 0;
    virtual const QStringList& primaryKeys() const = 0;
    virtual const QStringList& queryFields() const = 0;
    // An independent generic copy (table, keys, fields and map); the caller releases it.
    virtual IORMObject_R* metaDataClone() const = 0;
    virtual void setValue(const QString& name, const QVariant& value) = 0;
    // False when the name is absent (value untouched). A name holding a null
    // variant is present.
    virtual bool getValue(const QString& name, QVariant& value) const = 0;
    // Copies the columns into the message fields of the same names.
    virtual void toPb(google::protobuf::Message& message) const = 0;
    // Copies the set, non-repeated fields of the message into the map.
    virtual void fromPb(const google::protobuf::Message& message) = 0;
    virtual ~IORMObejct() = default;
};

// A row object that is handed out on its own and released through IBase.
class IORMObject_R : public IORMObejct, public IBase
{
};

// The common implementation of typed row objects: the column map and the
// copies to and from protocol-buffer messages by field name. Typed classes
// answer relativeTable, primaryKeys and queryFields from constants of their own.
class OSLDB_EXPORT ORMObejctBase : public IORMObejct
{
public:
    ORMObejctBase() = default;
    ORMObejctBase(const ORMObejctBase& other) = default;
    ORMObejctBase& operator=(const ORMObejctBase& other) = default;
    ~ORMObejctBase() override;

    const ORMColumnMap& metaData() const override;
    ORMColumnMap& rMetaData() override;
    IORMObject_R* metaDataClone() const override;
    void setValue(const QString& name, const QVariant& value) override;
    bool getValue(const QString& name, QVariant& value) const override;
    void toPb(google::protobuf::Message& message) const override;
    void fromPb(const google::protobuf::Message& message) override;

    // The map-to-message copy for any map: each entry sets the non-repeated
    // field of the same name; names without a field are skipped.
    static void toPb(const ORMColumnMap& map, google::protobuf::Message& message);

protected:
    bool contains(const QString& name) const;
    void remove(const QString& name);

    // The value under the name converted to T, or the default when absent.
    template <class T>
    T getValue_T(const QString& name, const T& defaultValue) const
    {
        QVariant value;
        if (!getValue(name, value))
            return defaultValue;
        return value.value<T>();
    }

    template <class T>
    void setValue_T(const QString& name, const T& value)
    {
        setValue(name, QVariant::fromValue(value));
    }

private:
    ORMColumnMap m_columns;
};

// Date-times are stored as text by the database; a text value is parsed and
// written back as a date-time, so later reads find a date-time directly.
// A text with fewer than a date's three parts gives the default.
template <>
QDateTime ORMObejctBase::getValue_T<QDateTime>(const QString& name, const QDateTime& defaultValue) const;

// A row object whose description is data instead of code: what a clone and the
// JSON row file produce. It does not copy to or from messages.
class OSLDB_EXPORT CommonORMObject : public IORMObject_R
{
public:
    CommonORMObject(const std::string& table, const QStringList& keys, const QStringList& fields);

    const ORMColumnMap& metaData() const override;
    ORMColumnMap& rMetaData() override;
    const char* relativeTable() const override;
    const QStringList& primaryKeys() const override;
    const QStringList& queryFields() const override;
    IORMObject_R* metaDataClone() const override;
    void setValue(const QString& name, const QVariant& value) override;
    bool getValue(const QString& name, QVariant& value) const override;
    void toPb(google::protobuf::Message& message) const override;
    void fromPb(const google::protobuf::Message& message) override;

private:
    std::string m_table;
    QStringList m_keys;
    QStringList m_fields;
    ORMColumnMap m_columns;
};

// Reads a JSON row file ("RelativeTable", "PrimaryKeys", "QueryFields",
// "CoreData") into a new generic row object. Null when the file cannot be read
// or names a table or column that is not a plain SQL identifier.
OSLDB_EXPORT IORMObject_R* FileToORMObject(const QString& path);

// Writes the object as a JSON row file; false when the file cannot be written.
OSLDB_EXPORT bool ORMObjectToFile(const IORMObejct* object, const QString& path);

} // namespace ostrel
