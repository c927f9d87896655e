/*
 * Maps numeric codes from feed records to fixed display names for task types, task statuses and
 * project types, and gives the fixed list of job types. Each table is a function-local static
 * built on first use.
 */
#include "details/FeedValueTables.h"

#include <QHash>

namespace {

QString nameIn(const QHash<int, QString>& table, int key)
{
    // Any code missing from the table gives an empty string.
    return table.value(key);
}

} // namespace

QString taskTypeName(int type)
{
    // Task types use codes 1 to 4.
    static const QHash<int, QString> names{
        {1, QStringLiteral("验收项")},
        {2, QStringLiteral("问题项")},
        {3, QStringLiteral("通知项")},
        {4, QStringLiteral("其他")},
    };
    return nameIn(names, type);
}

QString taskStatusName(int status)
{
    // Statuses use codes 0 to 2.
    static const QHash<int, QString> names{
        {0, QStringLiteral("进行中")},
        {1, QStringLiteral("已完成")},
        {2, QStringLiteral("延期")},
    };
    return nameIn(names, status);
}

QString projectTypeName(int type)
{
    // Project types use codes 1 to 8.
    static const QHash<int, QString> names{
        {1, QStringLiteral("建筑工程")}, {2, QStringLiteral("市政工程")}, {3, QStringLiteral("电力工程")},
        {4, QStringLiteral("铁路工程")}, {5, QStringLiteral("公路工程")}, {6, QStringLiteral("冶金工程")},
        {7, QStringLiteral("石化工程")}, {8, QStringLiteral("其他")},
    };
    return nameIn(names, type);
}

const QStringList& jobTypeList()
{
    static const QStringList jobs{
        QStringLiteral("项目总工"), QStringLiteral("项目经理"), QStringLiteral("生产经理"),
        QStringLiteral("商务经理"), QStringLiteral("技术员"),   QStringLiteral("施工员"),
        QStringLiteral("安全员"),   QStringLiteral("质量员"),   QStringLiteral("其他"),
    };
    // The reference is to a static list, so it stays valid after the call.
    return jobs;
}
