/*
 * Reads an XML file of province elements, each holding city elements, into a list of province
 * names in file order and a map from each province to its city names. If the file cannot be opened
 * or parsed, the failure is logged and the table keeps what it held before.
 */
#include "details/LocationTable.h"

#include "AppLog.h"

#include <QDomDocument>
#include <QFile>
#include <QTextStream>

void LocationTable::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcApp) << "failed to open province_data.xml";
        return;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    const QString text = stream.readAll();

    QDomDocument document;
    QString error;
    int line = 0;
    int column = 0;
    // On failure the parser fills the message, line and column, which go into the warning.
    if (!document.setContent(text, &error, &line, &column)) {
        qCWarning(lcApp, "%s", qUtf8Printable(QStringLiteral("Parse error at line %1, column %2:\n%3")
                                                   .arg(line)
                                                   .arg(column)
                                                   .arg(error)));
        return;
    }
    for (QDomElement province = document.documentElement().firstChildElement(); !province.isNull();
         province = province.nextSiblingElement()) {
        const QString name = province.attribute(QStringLiteral("name"));
        QStringList cities;
        for (QDomElement city = province.firstChildElement(); !city.isNull(); city = city.nextSiblingElement())
            cities << city.attribute(QStringLiteral("name"));
        // A province with no name, or with a name already read, is skipped together with its
        // cities, so the first entry with a given name wins.
        if (name.isEmpty() || m_provinces.contains(name))
            continue;
        m_cities.insert(name, cities);
        m_provinces << name;
    }
}
