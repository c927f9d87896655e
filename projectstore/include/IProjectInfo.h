#pragma once

#include "IDVNData.h"
#include "Iterator.h"
#include "PackedDate.h"
#include "ProjectStoreGlobal.h"
#include "ProjectValues.h"

#include <QList>
#include <QString>

class IDVNPrjTask;
class IPlanInfo;
class pb_prj_t_info;
class pb_req_t_project;

// One project: a row of tb_projects seen through typed getters and setters,
// with three lists the table does not hold (members, milestones and calendar
// entries). Getters of absent columns give "", 0 or the zero date. restore()
// and copyFrom() copy the columns only, never the lists.
//
// To send a change, take snapshot() first, change the project through the
// setters, then hand it to the project storager's update: only what differs
// from the snapshot travels.
class PROJECTSTORE_EXPORT IProjectInfo : public IDVNData
{
public:
    virtual void setName(const QString& name) = 0;
    virtual QString name() const = 0;
    // The day the backend recorded the project.
    virtual PackedDate addTime() const = 0;
    virtual QString creatorUin() const = 0;
    virtual QString projectId() const = 0;

    virtual void addMember(const ProjectMember& member) = 0;
    virtual void clearMembers() = 0;
    // The caller's list becomes a copy of the members.
    virtual void members(QList<ProjectMember>& out) const = 0;
    virtual int memberCount() const = 0;
    virtual void setMemberCount(int count) = 0;

    virtual void addMilestone(const ProjectMilestone& milestone) = 0;
    virtual void clearMilestones() = 0;
    // A new walk over the project's own milestones; the caller releases it.
    // It stays valid while the project lives and its milestones do not change.
    virtual Iterator<ProjectMilestone>* milestones() = 0;

    virtual void addCalendar(const ProjectCalendarInfo& entry) = 0;
    virtual void clearCalendars() = 0;
    // As milestones(), over the calendar entries.
    virtual Iterator<ProjectCalendarInfo>* calendars() = 0;

    virtual int prjType() const = 0;
    virtual void setPrjType(int type) = 0;
    virtual QString province() const = 0;
    virtual void setProvince(const QString& province) = 0;
    virtual QString city() const = 0;
    virtual void setCity(const QString& city) = 0;
    virtual QString address() const = 0;
    virtual void setAddress(const QString& address) = 0;
    // In units of ten thousand square metres.
    virtual float floorArea() const = 0;
    virtual void setFloorArea(float area) = 0;
    // The building, construction, supervision and subcontracting units.
    virtual QString jianzhuDanwei() const = 0;
    virtual void setJianzhuDanwei(const QString& unit) = 0;
    virtual QString shigongDanwei() const = 0;
    virtual void setShigongDanwei(const QString& unit) = 0;
    virtual QString jianliDanwei() const = 0;
    virtual void setJianliDanwei(const QString& unit) = 0;
    virtual QString fenbaoDanwei() const = 0;
    virtual void setFenbaoDanwei(const QString& unit) = 0;
    // Planned start and end.
    virtual PackedDate prjBegin() const = 0;
    virtual void setPrjBegin(const PackedDate& date) = 0;
    virtual PackedDate prjEnd() const = 0;
    virtual void setPrjEnd(const PackedDate& date) = 0;

    // Plans and tasks of this project; each is stored nowhere yet, and the
    // caller releases it.
    // A new plan of this project, made today by creator.
    virtual IPlanInfo* newPlan(const QString& creator, int planType, PackedDate begin, PackedDate end) = 0;
    // A new task of this project with a fresh id (a UUID without braces, 36
    // characters) and nothing else.
    virtual IDVNPrjTask* newTask() = 0;
    // A new task of this project by sponsor (a user id) with that description,
    // made now, status 0, with a braced id (38 characters).
    virtual IDVNPrjTask* newTask(const QString& sponsor, const QString& desc) = 0;

    // Fills a creation request's project part. A project must hold a
    // province, a city and an address: without one this throws
    // std::exception ("cann't find key"); the project storager catches it.
    virtual void toPb(pb_req_t_project& request) const = 0;
    // Takes the fields of a backend project record. The name, add time, id and
    // floor area are always written (empty, the zero date, 0 when the record
    // lacks them); the other fields the record lacks leave their columns as
    // they were.
    virtual void fromPb(const pb_prj_t_info& info) = 0;
};

// A new project created by the user with that id: a fresh id (a braced UUID,
// 38 characters), the creator and owner set, state 1. Stored nowhere yet: fill
// it and create it through the project storager. The caller releases it.
extern "C" PROJECTSTORE_EXPORT IProjectInfo* createNewProject(const QString& creatorUin);
// A new project filled from a backend project record. The caller releases it.
extern "C" PROJECTSTORE_EXPORT IProjectInfo* createProjectFromPb(const pb_prj_t_info& info);
// Writes into a project of this library only the fields the record carries,
// as a change pushed by the backend does: every other column stays.
extern "C" PROJECTSTORE_EXPORT void updateProjectFromPb(IProjectInfo* project, const pb_prj_t_info& info);
