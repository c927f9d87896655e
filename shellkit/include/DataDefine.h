#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The fixed reference lists of the program: provinces with their cities (from
// the province file compiled into the program), the eight project types and
// the nine jobs of project members. Built on first use, never changed after;
// user-interface thread only.
class DataDefine
{
public:
    // Province names in file order; loads the province file while the list is empty.
    static const QStringList& provinces();
    // The cities of a province (empty for an unknown name); does not load.
    static QStringList cities(const QString& province);
    // 1 to 8: building, municipal, power, railway, highway, metallurgy,
    // petrochemical, other.
    static const QMap<int, QString>& projectTypes();
    // The type's text; empty for an unknown number or before projectTypes().
    static QString projectTypeName(int type);
    static const QStringList& jobs();
    // Adds the provinces of an XML file (root > province[name] > city[name])
    // that are not listed yet, with their cities.
    static void loadLocationFromXML(const QString& path);
};
