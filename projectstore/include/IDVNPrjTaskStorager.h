#pragma once

#include "IDVNTask.h"
#include "IDataStorager.h"

#include "CreatingRequest.h"
#include "ProjectStoreGlobal.h"
#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <QList>
#include <QString>

#include <list>
#include <string>
#include <vector>

// The tasks of projects, as the task pages, the feed and the data
// synchronisation handle them (ProjectManager's ST_PROJECT_TASK). Backend
// requests carry the signed-in user's id and wait on the calling thread
// (5000 ms at most); a refusal, a failure or a time-out gives false and leaves
// what was given to be filled as it was.
//
// create(), remove() and removeTask() change the backend only: the local rows
// follow with the next synchronisation. Creating a task and adding a report
// make them once, however often they are sent again after going unanswered
// (see CreatingRequest.h): answered, they are the one request; without an
// answer in time the backend is asked whether it made them, and create() is
// true when it did. Tasks and reports the storager listed, fetched,
// synchronised or made are never taken for the new one. update() writes the task's members
// and row locally, then sends what changed since the task's snapshot (nothing
// changed: true, nothing sent); when the backend refuses or fails, the local
// rows are put back as they were (when they could be read beforehand; else
// the edit stays stored). saveList(), saveServerTasks(), enumLocalTaskIds()
// and removeLocalTasks() touch the local tables only.
class PROJECTSTORE_EXPORT IDVNPrjTaskStorager : public IDataStorager<IDVNPrjTask>
{
public:
    // create() with the outcome told apart: Unknown when neither the answer
    // nor a look could tell (nothing should be sent again blindly then). Made,
    // the task holds what the backend made of it.
    virtual Creation createTask(IDVNPrjTask* task) = 0;
    // Appends the project's tasks from the backend after what the list holds.
    // The caller releases every task appended.
    virtual bool enumTasks(const QString& projectId, QList<IDVNPrjTask*>& tasks) = 0;
    // The task from the backend into task (the caller releases it): 0, or the
    // backend's code (2: the task was deleted) or a transport code, and then
    // task is left alone.
    virtual int getTask(const QString& taskId, IDVNPrjTask*& task) = 0;
    // Writes the rows that saveList() writes for the tasks createPrjTaskFromPb()
    // makes of these (their members stay as they are), without making the
    // tasks: in one transaction, replacing rows with the same key; a failure
    // rolls the whole list back and is logged. readFor is the user the read
    // of the list was made for, as it began: the tasks are held for that
    // user only (HeldThings). Nothing is stored or held unless the data layer
    // is readFor's, as saveServerProjects() asks, which a sign-out or sign-in
    // cannot change until they are: the list is logged and dropped then.
    virtual void saveServerTasks(const QString& readFor,
                                 const google::protobuf::RepeatedPtrField<pb_prj_t_task>& tasks) = 0;
    // Appends the ids of the project's stored tasks.
    virtual bool enumLocalTaskIds(const QString& projectId, std::list<std::string>& taskIds) = 0;
    // Deletes the stored rows of those tasks (their members stay), when the
    // data layer is readFor's, as saveServerTasks() writes; a failure is
    // logged.
    virtual void removeLocalTasks(const QString& readFor, const std::list<std::string>& taskIds) = 0;
    virtual bool removeTask(const QString& taskId) = 0;
    // Replaces views by the backend's list of who read the task.
    virtual bool getTaskViews(const QString& taskId, int first, int count,
                              std::vector<pb_prj_t_task_view>& views) = 0;
    // Tells the backend the user opened the task; the answer is not read.
    virtual void touchTask(const QString& taskId) = 0;
    // Adds the work report to the task (outcomes as createTask()).
    virtual Creation addTaskReport(const QString& taskId, const pb_req_t_task_report& report) = 0;
    // Replaces reports by the backend's work reports from first on.
    virtual bool getTaskReports(const QString& taskId, int first, int count,
                                std::vector<pb_prj_t_task_report>& reports) = 0;
    // Notifies one receiver about a feed entry of the task.
    virtual bool notifyTaskReceiver(const QString& taskId, int operateType, const QString& receiverId,
                                    const QString& messageId) = 0;
    // Notifies about a feed entry of the task.
    virtual bool notifyTask(const QString& taskId, int operateType, const QString& messageId) = 0;
};
