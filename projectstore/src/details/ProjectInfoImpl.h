#pragma once

#include "details/ServerRows.h"

#include "IProjectInfo.h"
#include "LocalZone.h"

#include <QJsonObject>

#include <vector>

// The project record over tb_projects. Factories create BaseImpl<ProjectInfoImpl>.
class ProjectInfoImpl : public KXDataBaseImpl<IProjectInfo>
{
public:
    const char* relativeTable() const override;
    const QStringList& primaryKeys() const override;
    const QStringList& queryFields() const override;

    IDVNData* restore() const override;

    void setName(const QString& name) override;
    QString name() const override;
    PackedDate addTime() const override;
    QString creatorUin() const override;
    QString projectId() const override;

    void addMember(const ProjectMember& member) override;
    void clearMembers() override;
    void members(QList<ProjectMember>& out) const override;
    int memberCount() const override;
    void setMemberCount(int count) override;

    void addMilestone(const ProjectMilestone& milestone) override;
    void clearMilestones() override;
    Iterator<ProjectMilestone>* milestones() override;

    void addCalendar(const ProjectCalendarInfo& entry) override;
    void clearCalendars() override;
    Iterator<ProjectCalendarInfo>* calendars() override;

    int prjType() const override;
    void setPrjType(int type) override;
    QString province() const override;
    void setProvince(const QString& province) override;
    QString city() const override;
    void setCity(const QString& city) override;
    QString address() const override;
    void setAddress(const QString& address) override;
    float floorArea() const override;
    void setFloorArea(float area) override;
    QString jianzhuDanwei() const override;
    void setJianzhuDanwei(const QString& unit) override;
    QString shigongDanwei() const override;
    void setShigongDanwei(const QString& unit) override;
    QString jianliDanwei() const override;
    void setJianliDanwei(const QString& unit) override;
    QString fenbaoDanwei() const override;
    void setFenbaoDanwei(const QString& unit) override;
    PackedDate prjBegin() const override;
    void setPrjBegin(const PackedDate& date) override;
    PackedDate prjEnd() const override;
    void setPrjEnd(const PackedDate& date) override;

    IPlanInfo* newPlan(const QString& creator, int planType, PackedDate begin, PackedDate end) override;
    IDVNPrjTask* newTask() override;
    IDVNPrjTask* newTask(const QString& sponsor, const QString& desc) override;

    void toPb(pb_req_t_project& request) const override;
    void fromPb(const pb_prj_t_info& info) override;
    // Only the fields the record carries; every other column stays.
    void takeCarriedFields(const pb_prj_t_info& info);

    // The row view's message copies stay reachable beside the typed ones.
    using ORMObejctBase::fromPb;
    using ORMObejctBase::toPb;

protected:
    // The floor area and the dates need more than the column copy: the float
    // field, and seconds instead of the packed form.
    bool toPbExtra(IDVNData* snapshot, google::protobuf::Message& message) override;
    // A floor area that moved by less than the tolerance has not changed.
    bool sameColumnValue(const QString& column, const QVariant& before, const QVariant& now) const override;

private:
    // whole: the name, add time, id and floor area are written also when the
    // record lacks them (empty, the zero date, 0).
    void takeFields(const pb_prj_t_info& info, bool whole);

    std::vector<ProjectMilestone> m_milestones;
    QList<ProjectMember> m_members;
    std::vector<ProjectCalendarInfo> m_calendars;
};

// The rows of the user's synchronised projects: every column of a project's
// row as fromPb() puts it into a project's column map and a list save then
// writes (NULL for a field the backend left out), without making the project.
class ServerProjectRows : public ServerRowWriter
{
public:
    ServerProjectRows();
    void write(const pb_prj_t_info& info, ostrel::DBConnection* connection);

private:
    const LocalClock m_clock;
};

// A new, empty project record; the caller releases it.
IProjectInfo* newProjectRecord();

// A new project from one element of the HTTP search's "projectList": every key
// is written, present or not ("" or 0 when absent).
IProjectInfo* projectFromSearchResult(const QJsonObject& result);

// The projects of a reply of the HTTP search, {"success": true, "data":
// {"count": n, "projectList": [...]}}, appended to out (the caller releases
// them); false, with nothing appended, when the reply is no success.
bool projectsFromSearchReply(const QJsonObject& reply, QList<IProjectInfo*>& out);
