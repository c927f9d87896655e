// The JSON row file: one row object with its table description, as written by
// ORMObjectToFile and read back by FileToORMObject.
#include "ORMObject.h"
#include "details/OslLog.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace ostrel {

namespace {

const QString kTable = QStringLiteral("RelativeTable");
const QString kKeys = QStringLiteral("PrimaryKeys");
const QString kFields = QStringLiteral("QueryFields");
const QString kData = QStringLiteral("CoreData");

// Table and column names reach the SQL text unquoted, so a name read from a
// file must be a plain identifier (or empty, the state of a missing entry).
bool isPlainIdentifier(const QString& name)
{
    for (int i = 0; i < name.size(); ++i) {
        const ushort c = name.at(i).unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

bool allPlainIdentifiers(const QStringList& names)
{
    for (const QString& name : names) {
        if (!isPlainIdentifier(name))
            return false;
    }
    return true;
}

} // namespace

IORMObject_R* FileToORMObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();

    const QString table = root.value(kTable).toString();
    const QStringList keys = root.value(kKeys).toString().split(QLatin1Char(','));
    const QStringList fields = root.value(kFields).toString().split(QLatin1Char(','));
    const QVariantMap columns = root.value(kData).toObject().toVariantMap();

    if (!isPlainIdentifier(table) || !allPlainIdentifiers(keys) || !allPlainIdentifiers(fields)
        || !allPlainIdentifiers(columns.keys())) {
        qCDebug(lcOsl) << "FileToORMObject: refusing" << path << "- a table or column name is not a plain identifier";
        return nullptr;
    }

    auto* object = new BaseImpl<CommonORMObject>(table.toStdString(), keys, fields);
    object->rMetaData() = columns;
    return object;
}

bool ORMObjectToFile(const IORMObejct* object, const QString& path)
{
    if (!object)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QJsonObject root;
    root.insert(kTable, QString::fromUtf8(object->relativeTable()));
    root.insert(kKeys, object->primaryKeys().join(QLatin1Char(',')));
    root.insert(kFields, object->queryFields().join(QLatin1Char(',')));
    root.insert(kData, QJsonObject::fromVariantMap(object->metaData()));
    const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
    return file.write(text) == text.size();
}

} // namespace ostrel
