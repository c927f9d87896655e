/*
 * Stores the tasks of plans. remove() deletes the task row and then its members, enumTasks() loads
 * the tasks by plan id, and saveTasks() replaces all the tasks of a plan in one transaction.
 */
#include "details/PlanTaskStorager.h"

#include "details/LocalTables.h"
#include "details/PlanTask.h"
#include "details/TaskColumns.h"

#include <stdexcept>

namespace {

constexpr char kPlanIdColumn[] = "plan_id";

} // namespace

bool PlanTaskStorager::remove(IDVNPlanTask* task)
{
    if (!task)
        return false;
    SessionLock lock;
    // The members are deleted only once the row is gone; a failed row delete leaves both in place,
    // and the lock covers both deletes.
    if (session()->del(*task->ormObject()) != 0)
        return false;
    return deleteTaskMembers(task->taskId());
}

bool PlanTaskStorager::enumTasks(const QString& planId, QList<IDVNPlanTask*>& tasks)
{
    return loadTasks(kPlanIdColumn, planId, &newPlanTaskRecord, tasks);
}

bool PlanTaskStorager::saveTasks(const QString& planId, const QList<IDVNPlanTask*>& tasks)
{
    ostrel::SqlFilter filter(kPlanIdColumn);
    filter.equal(ostrel::VarValue(planId));
    ostrel::DeleteSql previous{ostrel::SqlTable(localtables::planTasks().name)};
    previous.Where(filter);
    QList<const ostrel::IORMObejct*> rows;
    for (IDVNPlanTask* task : tasks) {
        // Null entries are skipped both in the insert and in the member loop below.
        if (task)
            rows.append(task->ormObject());
    }
    try {
        // Every step inside the one transaction: a plan's tasks are replaced
        // whole or not at all.
        SessionTransaction transaction;
        // The old rows of the plan go first, so a task that is still in the list is inserted again
        // instead of being duplicated.
        previous.Execute_e(session().get());
        session()->insertRows_e(rows, false);
        for (IDVNPlanTask* task : tasks) {
            if (task && !saveTaskMembers(task->members(), task->taskId()))
                throw std::logic_error("save tasks error");
        }
        transaction.commit();
        return true;
    } catch (const std::exception& error) {
        qCWarning(lcProjectStore, "saveTasks failed , %s", error.what());
        return false;
    }
}
