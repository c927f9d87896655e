#pragma once

#include "IDVNData.h"
#include "PackedDate.h"
#include "ProjectStoreGlobal.h"
#include "ProjectValues.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

// What plan tasks and project tasks share: an id, a description, the time the
// task was made and the members it is assigned to. The members live beside
// the columns, not in the task's row.
class PROJECTSTORE_EXPORT IDVNTask : public IDVNData
{
public:
    virtual QString taskId() const = 0;
    virtual QDateTime createTime() const = 0;
    virtual QString taskDesc() const = 0;
    virtual void setTaskDesc(const QString& desc) = 0;

    virtual void addMember(const ProjectMember& member) = 0;
    virtual const QList<ProjectMember>& members() const = 0;
    virtual void clearMembers() = 0;
};

class IDVNPlanTask;

// A task of a project: a row of tb_project_tasks, plus its members, its
// attachments, its sponsor and the play time of a voice description, which the
// row does not hold. Getters of absent columns give "", 0 (status), 1 (type and
// description kind) or a null date-time.
//
// To send a change, take snapshot() first, change the task through the
// setters, then hand it to the project-task storager's update: only what
// differs from the snapshot travels. A project task cannot be restored:
// restore() throws std::exception ("un implement restore").
class PROJECTSTORE_EXPORT IDVNPrjTask : public IDVNTask
{
public:
    // The sponsor as the backend described it; setSponsor() does not touch the
    // f_sponsor column.
    virtual const ProjectMember& sponsor() const = 0;
    virtual void setSponsor(const ProjectMember& sponsor) = 0;
    // 0 in progress, 1 finished, 2 delayed.
    virtual int taskStatus() const = 0;
    virtual void setTaskStatus(int status) = 0;
    // The kinds of description descType() names.
    static constexpr int kTextDescription = 1;
    static constexpr int kVoiceDescription = 3;
    // The kind of description: kTextDescription or kVoiceDescription.
    virtual int descType() const = 0;
    virtual void setDescType(int type) = 0;
    // Seconds of a voice description.
    virtual int playTime() const = 0;
    virtual void setPlayTime(int seconds) = 0;
    virtual int taskType() const = 0;
    virtual void setTaskType(int type) = 0;
    virtual QDateTime beginTime() const = 0;
    virtual void setBeginTime(const QDateTime& time) = 0;
    // The deadline.
    virtual QDateTime endTime() const = 0;
    virtual void setEndTime(const QDateTime& time) = 0;
    // The place in the project the task concerns.
    virtual QString position() const = 0;
    virtual void setPosition(const QString& position) = 0;
    virtual QString projectId() const = 0;
    virtual void setProjectId(const QString& projectId) = 0;
    // The attached files in their order; stored entries travel back unchanged.
    virtual const std::vector<pb_req_t_base_file>& attachments() const = 0;
    virtual void setAttachments(const std::vector<pb_req_t_base_file>& attachments) = 0;

    // A new plan task with a copy of this task's columns (no members,
    // attachments or sponsor). The caller releases it.
    virtual IDVNPlanTask* toPlanTask() const = 0;
    // Fills a creation request: the whole task, never its begin time, play time
    // or reports. A task without a project id or description throws
    // std::exception ("cann't find key"); the storager catches it.
    virtual void toPb(pb_req_t_task& request) const = 0;
    // Takes a backend task; its id, project, kinds, description and position
    // only when the message has them, everything else always.
    virtual void fromPb(const pb_prj_t_task& task) = 0;
};

// A task of a plan, kept only locally (tb_plan_tasks). Its dates are whole
// days; the sponsor is only a user id. snapshot() and restore() throw
// std::exception ("un implement restore").
class PROJECTSTORE_EXPORT IDVNPlanTask : public IDVNTask
{
public:
    virtual QString sponsorId() const = 0;
    // A text only plan tasks carry, stored and returned unchanged.
    virtual QString wps() const = 0;
    virtual void setWps(const QString& wps) = 0;
    virtual PackedDate beginDate() const = 0;
    virtual void setBeginDate(PackedDate date) = 0;
    virtual PackedDate endDate() const = 0;
    virtual void setEndDate(PackedDate date) = 0;
};

// A new project task filled from a backend task. The caller releases it.
extern "C" PROJECTSTORE_EXPORT IDVNPrjTask* createPrjTaskFromPb(const pb_prj_t_task& task);
