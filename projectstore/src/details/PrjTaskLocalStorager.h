#pragma once

#include "ProjectStoreGlobal.h"
#include "details/TaskStoragerBase.h"

#include "IDVNPrjTaskStorager.h"

#include <memory>

// The project tasks in tb_project_tasks, with their member rows. It lives
// inside the project-task storager, which takes its local steps from here;
// the operations that only the backend can answer do nothing here.
class PROJECTSTORE_TEST_EXPORT PrjTaskLocalStorager : public TaskStoragerBase<IDVNPrjTask, IDVNPrjTaskStorager>
{
public:
    using TaskStoragerBase::TaskStoragerBase;

    // What is stored of one task: its row (null when it has none) and the
    // ids of its member rows. Not read when the row could not be looked up:
    // then nothing is known that could be put back.
    struct StoredTask
    {
        QString taskId;
        bool read = false;
        std::shared_ptr<IDVNPrjTask> row;
        QList<ProjectMember> members;
    };

    // create(), told as a creation: stored, or not.
    Creation createTask(IDVNPrjTask* task) override;
    // Loads the project's stored tasks with their members.
    bool enumTasks(const QString& projectId, QList<IDVNPrjTask*>& tasks) override;
    int getTask(const QString& taskId, IDVNPrjTask*& task) override;
    // Write the rows only: whose database is open, and the user the read
    // was made for, are the project-task storager's.
    void saveServerTasks(const QString& readFor,
                         const google::protobuf::RepeatedPtrField<pb_prj_t_task>& tasks) override;
    void removeLocalTasks(const QString& readFor, const std::list<std::string>& taskIds) override;
    bool enumLocalTaskIds(const QString& projectId, std::list<std::string>& taskIds) override;
    bool removeTask(const QString& taskId) override;
    bool getTaskViews(const QString& taskId, int first, int count, std::vector<pb_prj_t_task_view>& views) override;
    void touchTask(const QString& taskId) override;
    Creation addTaskReport(const QString& taskId, const pb_req_t_task_report& report) override;
    bool getTaskReports(const QString& taskId, int first, int count,
                        std::vector<pb_prj_t_task_report>& reports) override;
    bool notifyTaskReceiver(const QString& taskId, int operateType, const QString& receiverId,
                            const QString& messageId) override;
    bool notifyTask(const QString& taskId, int operateType, const QString& messageId) override;

    enum class Restore { Done, ChangedMeanwhile, Failed };

    // The task as it is stored now, to be put back with restore().
    StoredTask stored(const QString& taskId);
    // Puts the rows of a task back as stored() found them (no row: none), all
    // or nothing, provided they still hold what stored() found in written:
    // rows that someone else wrote since (a merge of the backend's list) are
    // newer than both and stay. Checked and written in one transaction under
    // the session lock. Failed when the rows cannot be read or written, or
    // when stored() could not read them before.
    Restore restore(const StoredTask& task, const StoredTask& written);
};
