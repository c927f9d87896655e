/*
 * Serves the task storage interface from the local database: tasks are listed by project, task ids
 * are read and deleted with plain SQL, and backend task lists are written through ServerTaskRows.
 * stored() and restore() work as a pair: stored() reads a task's row and members before a change,
 * and restore() later puts that state back inside a transaction, but only when the current state
 * still equals what the change wrote.
 */
#include "details/PrjTaskLocalStorager.h"

#include "details/LocalTables.h"
#include "details/PrjTask.h"
#include "details/TaskColumns.h"

#include "DBRecord.h"
#include "OslResult.h"
#include "SqlStatements.h"
#include "TextColumns.h"

namespace {

constexpr char kProjectIdColumn[] = "f_prj_id";
constexpr char kTaskIdColumn[] = "f_task_id";

// What a storager without a backend answers for a lookup of one task.
constexpr int kNoBackend = 65536;

// Whether two reads of a task's rows found the same: the row (or none) with
// the same columns, and the same members.
bool sameRows(const PrjTaskLocalStorager::StoredTask& left, const PrjTaskLocalStorager::StoredTask& right)
{
    if (bool(left.row) != bool(right.row) || left.members != right.members)
        return false;
    // Reached only when both rows exist or both are missing, so right.row is never dereferenced
    // while null.
    return !left.row || left.row->ormObject()->metaData() == right.row->ormObject()->metaData();
}

} // namespace

bool PrjTaskLocalStorager::enumTasks(const QString& projectId, QList<IDVNPrjTask*>& tasks)
{
    // newPrjTaskRecord is the factory for each loaded row, so loaded tasks start with the text
    // description type like new ones.
    return loadTasks(kProjectIdColumn, projectId, &newPrjTaskRecord, tasks);
}

int PrjTaskLocalStorager::getTask(const QString&, IDVNPrjTask*&)
{
    return kNoBackend;
}

void PrjTaskLocalStorager::saveServerTasks(const QString&,
                                           const google::protobuf::RepeatedPtrField<pb_prj_t_task>& tasks)
{
    // The project id argument is not read: each task message carries its own project id, which
    // ServerTaskRows writes.
    saveServerRows<ServerTaskRows>(session(), tasks, "saveServerTasks");
}

bool PrjTaskLocalStorager::enumLocalTaskIds(const QString& projectId, std::list<std::string>& taskIds)
{
    ostrel::SqlFilter filter(kProjectIdColumn);
    filter.equal(ostrel::VarValue(projectId));
    ostrel::SelectSQL select;
    select.Fields(ostrel::DBStringArray(kTaskIdColumn))
        .From(ostrel::SqlTable(localtables::projectTasks().name))
        .Where(filter);
    // The session lock is held from the query through reading every row, until the function
    // returns.
    SessionLock lock;
    ostrel::DBRecord record;
    // A failed query returns false before any id is added; found ids are appended after whatever
    // the list already holds.
    if (select.Execute(record, *session()) != 0)
        return false;
    for (; !record.IsEOF(); record.MoveNext())
        taskIds.push_back(ostrel::TextBytes(record.GetVal(0)).toStdString());
    return true;
}

void PrjTaskLocalStorager::removeLocalTasks(const QString&, const std::list<std::string>& taskIds)
{
    // An empty list returns before any statement is built, as there is nothing to delete.
    if (taskIds.empty())
        return;
    ostrel::VarValueArray ids;
    for (const std::string& id : taskIds)
        ids.add(ostrel::VarValue(id));
    ostrel::SqlFilter filter(kTaskIdColumn);
    filter.in(ids);
    ostrel::DeleteSql statement{ostrel::SqlTable(localtables::projectTasks().name)};
    statement.Where(filter);
    SessionLock lock;
    // A failed delete is only logged; the caller is not told.
    try {
        statement.Execute_e(session().get());
    } catch (const std::exception& error) {
        qCDebug(lcProjectStore, "removeLocalTasks failed , %s", error.what());
    }
}

bool PrjTaskLocalStorager::removeTask(const QString&)
{
    return true;
}

bool PrjTaskLocalStorager::getTaskViews(const QString&, int, int, std::vector<pb_prj_t_task_view>&)
{
    return true;
}

void PrjTaskLocalStorager::touchTask(const QString&)
{
}

Creation PrjTaskLocalStorager::createTask(IDVNPrjTask* task)
{
    // create() gives only a bool, so a local creation is Made or Refused, never Unknown.
    return create(task) ? Creation::Made : Creation::Refused;
}

Creation PrjTaskLocalStorager::addTaskReport(const QString&, const pb_req_t_task_report&)
{
    return Creation::Made;
}

bool PrjTaskLocalStorager::getTaskReports(const QString&, int, int, std::vector<pb_prj_t_task_report>&)
{
    return true;
}

bool PrjTaskLocalStorager::notifyTaskReceiver(const QString&, int, const QString&, const QString&)
{
    return true;
}

bool PrjTaskLocalStorager::notifyTask(const QString&, int, const QString&)
{
    return false;
}

PrjTaskLocalStorager::StoredTask PrjTaskLocalStorager::stored(const QString& taskId)
{
    StoredTask task;
    task.taskId = taskId;
    SessionLock lock;
    // The record's columns are cleared and only the task id set, so the id is the only value the
    // query is given.
    std::shared_ptr<IDVNPrjTask> row(newPrjTaskRecord(), IBaseReleaser());
    row->ormObject()->rMetaData().clear();
    row->ormObject()->setValue(taskcolumn::taskId, taskId);
    const int result = session()->querySingle(*row->ormObject());
    // Only a result of 0 keeps the row; DB_NoRow counts as read with no row, and any other result
    // marks the read as failed, which restore refuses.
    if (result == 0)
        task.row = row;
    task.read = result == 0 || result == ostrel::DB_NoRow;
    // Members are loaded whether or not the row could be read.
    task.members = loadTaskMembers(taskId);
    return task;
}

PrjTaskLocalStorager::Restore PrjTaskLocalStorager::restore(const StoredTask& task, const StoredTask& written)
{
    // A row that could not be read is not known to be absent: deleting it
    // would lose the task.
    if (!task.read || !written.read)
        return Restore::Failed;
    try {
        // The re-read, the comparison and the writes all run inside one transaction, which is
        // committed only when every step succeeded.
        SessionTransaction transaction;
        const StoredTask now = stored(task.taskId);
        if (!now.read)
            return Restore::Failed;
        // When anything changed the task after the change was written, the newer state is kept and
        // nothing is restored.
        if (!sameRows(now, written))
            return Restore::ChangedMeanwhile;
        if (!saveTaskMembers(task.members, task.taskId))
            return Restore::Failed;
        // A task that had a row gets it back by update; one that had none has the row the change
        // made deleted.
        if (task.row) {
            if (session()->update(*task.row->ormObject()) != 0)
                return Restore::Failed;
        } else {
            ostrel::SqlFilter filter(kTaskIdColumn);
            filter.equal(ostrel::VarValue(task.taskId));
            ostrel::DeleteSql statement{ostrel::SqlTable(localtables::projectTasks().name)};
            statement.Where(filter);
            statement.Execute_e(session().get());
        }
        transaction.commit();
        return Restore::Done;
    } catch (const std::exception& error) {
        qCDebug(lcProjectStore, "restore task failed , %s", error.what());
        return Restore::Failed;
    }
}
