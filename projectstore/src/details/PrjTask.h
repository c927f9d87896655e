#pragma once

#include "details/ServerRows.h"
#include "details/TaskInfoImpl.h"

#include "LocalZone.h"

#include <vector>

// The project task over tb_project_tasks, with the values its row does not
// hold: attachments, sponsor and play time. It keeps a snapshot of its own
// (columns, members and attachments) for the change request. Factories create
// BaseImpl<PrjTask>.
class PrjTask : public TaskInfoImpl<IDVNPrjTask>
{
public:
    ~PrjTask() override;

    const char* relativeTable() const override;
    const QStringList& primaryKeys() const override;
    const QStringList& queryFields() const override;

    IDVNData* snapshot() override;
    // The fields that differ from the snapshot (members compared as a set,
    // attachments in order), always with the task's identity: its id, project
    // and sponsor. True when anything besides the identity differs. Without a
    // snapshot, everything the task holds counts as changed.
    bool toChangedPb(google::protobuf::Message& message) override;

    const ProjectMember& sponsor() const override;
    void setSponsor(const ProjectMember& sponsor) override;
    int taskStatus() const override;
    void setTaskStatus(int status) override;
    int descType() const override;
    void setDescType(int type) override;
    int playTime() const override;
    void setPlayTime(int seconds) override;
    int taskType() const override;
    void setTaskType(int type) override;
    QDateTime beginTime() const override;
    void setBeginTime(const QDateTime& time) override;
    QDateTime endTime() const override;
    void setEndTime(const QDateTime& time) override;
    QString position() const override;
    void setPosition(const QString& position) override;
    QString projectId() const override;
    void setProjectId(const QString& projectId) override;
    const std::vector<pb_req_t_base_file>& attachments() const override;
    void setAttachments(const std::vector<pb_req_t_base_file>& attachments) override;

    IDVNPlanTask* toPlanTask() const override;
    void toPb(pb_req_t_task& request) const override;
    void fromPb(const pb_prj_t_task& task) override;

    // The row view's message copies stay reachable beside the typed ones.
    using ORMObejctBase::fromPb;
    using ORMObejctBase::toPb;

private:
    // The id, project and sponsor every task request carries.
    void identityToPb(pb_req_t_task& request) const;
    void membersToPb(pb_req_t_task& request) const;
    void attachmentsToPb(pb_req_t_task& request) const;

    std::vector<pb_req_t_base_file> m_attachments;
    ProjectMember m_sponsor;
    int m_playTime = 0;
    PrjTask* m_snapshot = nullptr;
};

// A new, empty project task (description kind 1); the caller releases it.
IDVNPrjTask* newPrjTaskRecord();
// A new task of the project with a fresh id without braces and nothing else.
IDVNPrjTask* newProjectTask(const QString& projectId);
// A new task of the project by sponsor with that description, made now,
// status 0, with a braced id.
IDVNPrjTask* newSponsoredTask(const QString& projectId, const QString& sponsor, const QString& desc);

// The rows of a synchronised task list: every column of a task's row as
// fromPb() puts it into a task's column map and a list save then writes (NULL
// for a field the backend left out), without making the task. Local times
// come from a clock made with the writer.
class ServerTaskRows : public ServerRowWriter
{
public:
    ServerTaskRows();
    void write(const pb_prj_t_task& task, ostrel::DBConnection* connection);

private:
    const LocalClock m_clock;
};
