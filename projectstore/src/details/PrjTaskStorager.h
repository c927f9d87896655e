#pragma once

#include "ProjectStoreGlobal.h"
#include "details/PrjTaskLocalStorager.h"
#include "details/PrjTaskRemoteStorage.h"

#include "IDVNPrjTaskStorager.h"

// The project-task storager: routes each operation to the local store, the
// backend, or (for an update) both in turn. Backend calls run without the
// session lock.
class PROJECTSTORE_TEST_EXPORT PrjTaskStorager : public IDVNPrjTaskStorager
{
public:
    explicit PrjTaskStorager(const SharedSession& session);

    bool initialize(const QString& userId, ProgramState state) override;
    void unInitialize() override;

    bool create(IDVNPrjTask* task) override;
    Creation createTask(IDVNPrjTask* task) override;
    bool remove(IDVNPrjTask* task) override;
    // Writes the task locally, then sends its changes; when the backend
    // refuses or fails, the local rows are put back as they were before.
    bool update(IDVNPrjTask* task) override;
    void saveList(const QList<IDVNPrjTask*>& tasks) override;
    void saveServerTasks(const QString& readFor,
                         const google::protobuf::RepeatedPtrField<pb_prj_t_task>& tasks) override;

    bool enumTasks(const QString& projectId, QList<IDVNPrjTask*>& tasks) override;
    int getTask(const QString& taskId, IDVNPrjTask*& task) override;
    bool enumLocalTaskIds(const QString& projectId, std::list<std::string>& taskIds) override;
    void removeLocalTasks(const QString& readFor, const std::list<std::string>& taskIds) override;
    bool removeTask(const QString& taskId) override;
    bool getTaskViews(const QString& taskId, int first, int count, std::vector<pb_prj_t_task_view>& views) override;
    void touchTask(const QString& taskId) override;
    Creation addTaskReport(const QString& taskId, const pb_req_t_task_report& report) override;
    bool getTaskReports(const QString& taskId, int first, int count,
                        std::vector<pb_prj_t_task_report>& reports) override;
    bool notifyTaskReceiver(const QString& taskId, int operateType, const QString& receiverId,
                            const QString& messageId) override;
    bool notifyTask(const QString& taskId, int operateType, const QString& messageId) override;

private:
    PrjTaskLocalStorager m_local;
    PrjTaskRemoteStorage m_remote;
};
