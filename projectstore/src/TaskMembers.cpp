#include "details/TaskMembers.h"

#include "details/LocalTables.h"
#include "details/ProjectStoreLog.h"
#include "details/SharedSession.h"
#include "details/TaskColumns.h"

#include <QSet>

#include <memory>
#include <vector>

namespace {

using OwnedRow = std::unique_ptr<IDVNData, IBaseReleaser>;

constexpr char kMemberTaskIdColumn[] = "f_task_id";

} // namespace

const char* TaskMember::relativeTable() const
{
    return localtables::taskMembers().name;
}

const QStringList& TaskMember::primaryKeys() const
{
    return localtables::taskMembers().keys;
}

const QStringList& TaskMember::queryFields() const
{
    return localtables::taskMembers().columns;
}

IDVNData* createTaskMember(const QString& userId, const QString& taskId)
{
    auto* member = new BaseImpl<TaskMember>();
    member->setValue(taskcolumn::userId, userId);
    member->setValue(taskcolumn::taskId, taskId);
    return member;
}

bool deleteTaskMembers(const QString& taskId)
{
    ostrel::SqlFilter filter(kMemberTaskIdColumn);
    filter.equal(ostrel::VarValue(taskId));
    ostrel::DeleteSql statement{ostrel::SqlTable(localtables::taskMembers().name)};
    statement.Where(filter);
    SessionLock lock;
    return statement.Execute(sharedSession().get()) == 0;
}

bool saveTaskMembers(const QList<ProjectMember>& members, const QString& taskId)
{
    SessionLock lock;
    deleteTaskMembers(taskId);
    if (members.isEmpty())
        return true;
    std::vector<OwnedRow> owned;
    owned.reserve(size_t(members.size()));
    QList<const ostrel::IORMObejct*> rows;
    QSet<QString> seen;
    for (const ProjectMember& member : members) {
        if (seen.contains(member.uin))
            continue;
        seen.insert(member.uin);
        owned.emplace_back(createTaskMember(member.uin, taskId));
        rows.append(owned.back()->ormObject());
    }
    try {
        sharedSession()->insertRows_e(rows, false);
    } catch (const std::exception& error) {
        qCDebug(lcProjectStore, "saveTaskMembers failed , %s", error.what());
        return false;
    }
    return true;
}

QList<ProjectMember> loadTaskMembers(const QString& taskId)
{
    ostrel::SqlFilter filter(kMemberTaskIdColumn);
    filter.equal(ostrel::VarValue(taskId));
    QList<ProjectMember> members;
    SessionLock lock;
    const int result = sharedSession()->queryEach<IDVNData>(
        &filter, [] { return static_cast<IDVNData*>(new BaseImpl<TaskMember>()); },
        [&members](IDVNData* row) {
            OwnedRow owned(row);
            QVariant userId;
            row->ormObject()->getValue(taskcolumn::userId, userId);
            ProjectMember member;
            member.uin = userId.toString();
            members.append(member);
        });
    if (result != 0)
        return QList<ProjectMember>();
    return members;
}
