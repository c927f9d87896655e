/*
 * Routes task storage calls to a local table storager built on the shared session and to a remote
 * storager. Most calls go straight to the remote half, while saveList() and enumLocalTaskIds() go
 * to the local half. initialize() brings up the local half first and unInitialize() tears both
 * down in that same order. update() writes the local rows under the session lock, then asks the
 * remote half, and puts back the earlier rows when the remote half fails. saveServerTasks() and
 * removeLocalTasks() hold the session lock from the check that the database is open for readFor
 * through the write.
 */
#include "details/PrjTaskStorager.h"

#include "details/ProjectStoreLog.h"

PrjTaskStorager::PrjTaskStorager(const SharedSession& session) : m_local(session) {}

bool PrjTaskStorager::initialize(const QString& userId, ProgramState state)
{
    // Short-circuit: when the local half fails, m_remote.initialize() is never called and false is
    // returned.
    return m_local.initialize(userId, state) && m_remote.initialize(userId, state);
}

void PrjTaskStorager::unInitialize()
{
    m_local.unInitialize();
    m_remote.unInitialize();
}

bool PrjTaskStorager::create(IDVNPrjTask* task)
{
    // Only Creation::Made counts as success here; every other Creation result maps to false.
    return createTask(task) == Creation::Made;
}

Creation PrjTaskStorager::createTask(IDVNPrjTask* task)
{
    return m_remote.createTask(task);
}

bool PrjTaskStorager::remove(IDVNPrjTask* task)
{
    // A null task is refused before the remote half is asked; removal goes by task id, and the
    // local rows are not touched here.
    return task && m_remote.removeTask(task->taskId());
}

bool PrjTaskStorager::update(IDVNPrjTask* task)
{
    if (!task)
        return false;
    // before holds the rows as they were and written holds them as this call left them; restore()
    // gets both so it can tell whether the rows changed between the edit and the put-back.
    PrjTaskLocalStorager::StoredTask before;
    PrjTaskLocalStorager::StoredTask written;
    {
        // The lock spans the read, the local write and the re-read, so no other lock holder writes
        // between them; it is released before the remote call.
        SessionLock lock;
        before = m_local.stored(task->taskId());
        // A failed local write returns before the remote half is asked, so there is nothing to put
        // back.
        if (!m_local.update(task))
            return false;
        written = m_local.stored(task->taskId());
    }
    // On remote success the local edit stays as written.
    if (m_remote.updateTask(task))
        return true;
    // The pages show the task as it was after a failed save; so must the table.
    // When the earlier rows could not be read, the edit stays stored rather
    // than nothing; when the rows changed during the wait, the change stays.
    switch (m_local.restore(before, written)) {
    case PrjTaskLocalStorager::Restore::Done:
        break;
    case PrjTaskLocalStorager::Restore::ChangedMeanwhile:
        qCDebug(lcProjectStore, "update task: the local rows of %s changed meanwhile, kept",
                qPrintable(task->taskId()));
        break;
    case PrjTaskLocalStorager::Restore::Failed:
        qCDebug(lcProjectStore, "update task: the local rows of %s could not be put back",
                qPrintable(task->taskId()));
        break;
    }
    // Every failed remote update reports false, whichever restore outcome was logged.
    return false;
}

void PrjTaskStorager::saveList(const QList<IDVNPrjTask*>& tasks)
{
    // Only the local half takes the list; the remote half is not told.
    m_local.saveList(tasks);
}

void PrjTaskStorager::saveServerTasks(const QString& readFor,
                                      const google::protobuf::RepeatedPtrField<pb_prj_t_task>& tasks)
{
    SessionLock lock;  // the database stays readFor's until the tasks are held
    // When the database is not open for readFor, neither half is written.
    if (!databaseOpenForRead(readFor, "saveServerTasks"))
        return;
    m_local.saveServerTasks(readFor, tasks);
    // The remote half holds the tasks only after the local write, still under the same lock.
    m_remote.holdTasks({readFor.toStdString()}, tasks);
}

bool PrjTaskStorager::enumTasks(const QString& projectId, QList<IDVNPrjTask*>& tasks)
{
    return m_remote.enumTasks(projectId, tasks);
}

int PrjTaskStorager::getTask(const QString& taskId, IDVNPrjTask*& task)
{
    return m_remote.getTask(taskId, task);
}

bool PrjTaskStorager::enumLocalTaskIds(const QString& projectId, std::list<std::string>& taskIds)
{
    return m_local.enumLocalTaskIds(projectId, taskIds);
}

void PrjTaskStorager::removeLocalTasks(const QString& readFor, const std::list<std::string>& taskIds)
{
    SessionLock lock;  // the database stays readFor's until the rows are gone
    if (databaseOpenForRead(readFor, "removeLocalTasks"))
        m_local.removeLocalTasks(readFor, taskIds);
}

bool PrjTaskStorager::removeTask(const QString& taskId)
{
    return m_remote.removeTask(taskId);
}

bool PrjTaskStorager::getTaskViews(const QString& taskId, int first, int count,
                                   std::vector<pb_prj_t_task_view>& views)
{
    return m_remote.getTaskViews(taskId, first, count, views);
}

void PrjTaskStorager::touchTask(const QString& taskId)
{
    m_remote.touchTask(taskId);
}

Creation PrjTaskStorager::addTaskReport(const QString& taskId, const pb_req_t_task_report& report)
{
    return m_remote.addTaskReport(taskId, report);
}

bool PrjTaskStorager::getTaskReports(const QString& taskId, int first, int count,
                                     std::vector<pb_prj_t_task_report>& reports)
{
    return m_remote.getTaskReports(taskId, first, count, reports);
}

bool PrjTaskStorager::notifyTaskReceiver(const QString& taskId, int operateType, const QString& receiverId,
                                         const QString& messageId)
{
    return m_remote.notifyTaskReceiver(taskId, operateType, receiverId, messageId);
}

bool PrjTaskStorager::notifyTask(const QString& taskId, int operateType, const QString& messageId)
{
    return m_remote.notifyTask(taskId, operateType, messageId);
}
