#pragma once

#include "ProjectStoreGlobal.h"
#include "details/RemoteStorageBase.h"

#include "IDVNTask.h"

#include <QList>
#include <QString>

#include <vector>

// The task commands of the backend. Every request waits for its answer on the
// calling thread; a refusal, a failure or a time-out gives false (or the code)
// and leaves what was given to be filled as it was. Requests with arguments
// start with the signed-in user's id.
//
// The tasks and reports the client holds (HeldThings: those it listed, fetched,
// synchronised or made) are noted as they pass, so that a look after an
// unanswered creation never takes one of them for the new one. The reads that
// fill what the user sees (the task list, enumTasks(); a task's work flow,
// getTaskReports()) settle the creations whose thing they show
// (settleShown()); the looks' own reads do not.
class PROJECTSTORE_TEST_EXPORT PrjTaskRemoteStorage : public RemoteStorageBase
{
public:
    // Sends the whole task, made once (sendCreation()); made, the task takes
    // the backend's answer, or the task the look found.
    Creation createTask(IDVNPrjTask* task);
    // Notes the tasks of project lists the client read for user (the
    // synchronisation's page, pushes, into its local table; nothing where
    // another user signed in meanwhile): not all of a project's tasks, which
    // only a read of its whole list holds.
    void holdTasks(const HeldFor& user, const google::protobuf::RepeatedPtrField<pb_prj_t_task>& tasks);
    // Sends what changed since the task's snapshot (nothing changed: true
    // without a request); on success the task takes the backend's answer.
    bool updateTask(IDVNPrjTask* task);
    // The project's whole task list, as the task page shows it.
    bool enumTasks(const QString& projectId, QList<IDVNPrjTask*>& tasks);
    int getTask(const QString& taskId, IDVNPrjTask*& task);
    void touchTask(const QString& taskId);
    // Made once (sendCreation()): a look reads the task's reports newest
    // first, a page at a time, while every report of a page may be the one
    // sent, and gives up (not known) after a few pages.
    Creation addTaskReport(const QString& taskId, const pb_req_t_task_report& report);
    // A page of the task's reports, newest first, as the work flow shows it.
    bool getTaskReports(const QString& taskId, int first, int count, std::vector<pb_prj_t_task_report>& reports);
    bool getTaskViews(const QString& taskId, int first, int count, std::vector<pb_prj_t_task_view>& views);
    bool notifyTask(const QString& taskId, int operateType, const QString& messageId);
    bool removeTask(const QString& taskId);
    bool notifyTaskReceiver(const QString& taskId, int operateType, const QString& receiverId,
                            const QString& messageId);

private:
    // Sends a request carrying a task and takes the answer into the task.
    bool sendTask(pb_hxr_req_helper& request, IDVNPrjTask* task);
    // Looks among the project's tasks for those like the one sent (a
    // CreationLook): in the first page of the list,
    // and in the whole list only when that page is full and does not hold it.
    Sighting findTask(const pb_req_t_task& sent, Sightings& seen, pb_prj_t_task& found);
    // Reads the first count tasks of the project's list and holds them, as
    // all of its tasks where they are fewer than count.
    bool listTasks(const QString& projectId, int count, NetResponse& reply);
    // Looks among the task's reports, newest first, for those like the one
    // sent (a CreationLook), a page at a time down to one that shows a
    // report that was there when it was sent.
    Sighting findReport(const QString& taskId, const pb_req_t_task_report& sent, Sightings& seen);
    // Reads a page of the task's reports and holds them.
    bool readReports(const QString& taskId, int first, int count, std::vector<pb_prj_t_task_report>& reports);
    // Note what a read made for user showed, or what user made.
    void holdTask(const HeldFor& user, const pb_prj_t_task& task);
    void holdReport(const HeldFor& user, const QString& taskId, const pb_prj_t_task_report& report);

    // A look for a report sent reads the task's reports newest first, a page
    // at a time as the work flow shows them, and at most so many pages: more
    // reports made since it was sent cannot be told apart.
    static constexpr int kReportPage = 100;
    static constexpr int kReportPagesLooked = 10;

    // A task's begin is no earlier than the backend made the task, but may
    // lie well after it (a task of next week): it tells nothing of the
    // backend's clock.
    HeldThings m_heldTasks{HeldThings::Times::MayLieAhead};
    HeldThings m_heldReports{HeldThings::Times::Made, kReportPage * kReportPagesLooked};
};
