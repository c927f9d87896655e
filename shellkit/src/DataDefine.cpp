/*
 * Holds the program's reference lists in function-local statics, each filled the first time it is
 * asked for. Provinces and cities come from a location table loaded from the compiled-in province
 * file; the project types and jobs come from fixed literals.
 */
#include "DataDefine.h"

#include "details/LocationTable.h"
#include "ShellResources.h"

namespace {

LocationTable& locations()
{
    static LocationTable table;
    return table;
}

QMap<int, QString>& typeMap()
{
    static QMap<int, QString> types;
    return types;
}

QStringList& jobList()
{
    static QStringList list;
    return list;
}

} // namespace

const QStringList& DataDefine::provinces()
{
    // The load depends on an empty list, so if the file yields no province, every call tries
    // loading again.
    if (locations().provinces().isEmpty()) {
        // Registers the resources first; without this the ":/" path could not be found from this
        // static library.
        initShellResources();
        loadLocationFromXML(QStringLiteral(":/data/Resources/data/province_data.xml"));
    }
    return locations().provinces();
}

QStringList DataDefine::cities(const QString& province)
{
    return locations().cities(province);
}

const QMap<int, QString>& DataDefine::projectTypes()
{
    QMap<int, QString>& types = typeMap();
    if (types.isEmpty()) {
        types.insert(1, QStringLiteral("建筑工程"));
        types.insert(2, QStringLiteral("市政工程"));
        types.insert(3, QStringLiteral("电力工程"));
        types.insert(4, QStringLiteral("铁路工程"));
        types.insert(5, QStringLiteral("公路工程"));
        types.insert(6, QStringLiteral("冶金工程"));
        types.insert(7, QStringLiteral("石化工程"));
        types.insert(8, QStringLiteral("其他"));
    }
    return types;
}

QString DataDefine::projectTypeName(int type)
{
    return typeMap().value(type);
}

const QStringList& DataDefine::jobs()
{
    QStringList& list = jobList();
    if (list.isEmpty()) {
        list << QStringLiteral("项目总工") << QStringLiteral("项目经理") << QStringLiteral("生产经理")
             << QStringLiteral("商务经理") << QStringLiteral("技术员") << QStringLiteral("施工员")
             << QStringLiteral("安全员") << QStringLiteral("质量员") << QStringLiteral("其他");
    }
    return list;
}

void DataDefine::loadLocationFromXML(const QString& path)
{
    locations().load(path);
}
