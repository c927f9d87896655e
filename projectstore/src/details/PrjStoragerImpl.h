#pragma once

#include "details/DataStoragerBase.h"
#include "details/PrjLocalStorage.h"
#include "details/PrjRemoteStorage.h"
#include "details/ProjectCalendarTable.h"
#include "details/ProjectMemberTable.h"
#include "details/ProjectMilestoneTable.h"

#include "IPrjDataStorager.h"

#include <QSet>

#include <memory>
#include <mutex>

// The project storager: joins the local store, the backend commands and the
// member table, and decides for each operation which runs, in which order.
// Backend calls run without the session lock; the local writes that follow an
// accepted change take it.
class PrjStoragerImpl : public DataStoragerBase<IProjectInfo, IPrjDataStorager>
{
public:
    explicit PrjStoragerImpl(const SharedSession& session);
    ~PrjStoragerImpl() override;

    // The local store, shared with ProjectManager's ST_PROJECT_LOCAL entry.
    const std::shared_ptr<PrjLocalStorage>& localStorage() const { return m_local; }

    bool initialize(const QString& userId, ProgramState state) override;
    void unInitialize() override;

    bool create(IProjectInfo* project) override;
    Creation createProject(IProjectInfo* project) override;
    bool update(IProjectInfo* project) override;

    IProjectInfo* getProject(const QString& projectId) override;
    IProjectInfo* fetchProject(const QString& projectId) override;
    bool fillProject(IProjectInfo* project) override;
    bool listProjects(QList<IProjectInfo*>& out) override;
    void removeProjects(const QString& readFor, const QStringList& projectIds) override;
    void saveServerProjects(const QString& readFor,
                            const google::protobuf::RepeatedPtrField<pb_prj_t_info>& projects) override;
    bool recommendedProjects(QList<IProjectInfo*>& out) override;
    bool searchProjects(const QString& keyword, QList<IProjectInfo*>& out) override;
    bool applyJoinProject(const QString& projectId, const QString& joinText) override;
    bool exitProject(const QString& projectId, const QString& newCreatorId) override;
    bool hasLeft(const QString& projectId) const override;
    bool removeMembers(const QString& projectId, const QList<ProjectMember>& members) override;
    bool addMembers(const QString& projectId, const QList<ProjectMember>& members) override;
    bool getMembers(const QString& projectId, QList<ProjectMember>& out) override;
    bool modifyMembers(const QString& projectId, const QList<ProjectMember>& members) override;
    bool saveMilestones(const QString& projectId, const QList<ProjectMilestone>& milestones) override;

private:
    ProjectMemberTable m_members;
    ProjectMilestoneTable m_milestones;
    ProjectCalendarTable m_calendars;
    PrjRemoteStorage m_remote;
    std::shared_ptr<PrjLocalStorage> m_local;
    // The projects left since initialize(); read on any thread.
    mutable std::mutex m_leftMutex;
    QSet<QString> m_left;
};
