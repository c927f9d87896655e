#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Provinces and their cities as read from XML: every child element of the
// root is a province named by its "name" attribute, every child element of a
// province a city named the same way. Element names, text and comments are
// not looked at.
class LocationTable
{
public:
    // Adds the file's provinces that have a name and are not listed yet, with
    // their cities in file order. A file that cannot be opened or parsed adds
    // nothing (and is logged).
    void load(const QString& path);

    const QStringList& provinces() const { return m_provinces; }
    QStringList cities(const QString& province) const { return m_cities.value(province); }

private:
    QStringList m_provinces;
    QMap<QString, QStringList> m_cities;
};
