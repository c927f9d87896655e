#pragma once

#include "details/RemoteStorageBase.h"

#include "IProjectInfo.h"
#include "ProjectValues.h"

#include <QList>
#include <QString>

// The project commands of the backend, and the project search of the HTTP API.
// Every operation waits for its answer on the calling thread; false when the
// backend refused, failed or did not answer in time, and then nothing given
// to be filled has changed.
class PrjRemoteStorage : public RemoteStorageBase
{
public:
    // Reads the API's base address from the server configuration, once.
    PrjRemoteStorage();

    // Sends the project with its members, made once (sendCreation()); made,
    // the project takes what the backend answered (its id, add time, ...), or
    // the project the look found among the user's. In the offline state 1
    // nothing is sent and the project stays as it is. The projects the client
    // made or synchronised (holdProjects()) are never taken for the new one.
    Creation createProject(IProjectInfo* project);
    // Notes the projects a read of the user's list made for user showed, and
    // the list as read (nothing where another user signed in meanwhile).
    void holdProjects(const HeldFor& user, const google::protobuf::RepeatedPtrField<pb_prj_t_info>& projects);
    // Notes the projects as the project list shows them (synchronised into
    // its local table from a read made for user), as holdProjects() does:
    // they settle the creations of those it shows (settleShown()).
    void showProjects(const HeldFor& user, const google::protobuf::RepeatedPtrField<pb_prj_t_info>& projects);
    // Sends what changed since the project's snapshot; nothing changed: true
    // without a request.
    bool updateProject(IProjectInfo* project);
    // The project's fields and milestones (appended to those it holds).
    bool fillMilestones(IProjectInfo* project);
    // A new project with that id filled by fillMilestones(), or null.
    IProjectInfo* fetchProject(const QString& projectId);
    bool recommendedProjects(QList<IProjectInfo*>& out);
    bool applyJoinProject(const QString& projectId, const QString& joinText);
    bool exitProject(const QString& projectId, const QString& newCreatorId);
    bool removeMembers(const QString& projectId, const QList<ProjectMember>& members);
    bool addMembers(const QString& projectId, const QList<ProjectMember>& members);
    bool getMembers(const QString& projectId, QList<ProjectMember>& out);
    bool modifyMembers(const QString& projectId, const QList<ProjectMember>& members);
    bool saveMilestones(const QString& projectId, const QList<ProjectMilestone>& milestones);
    bool searchProjects(const QString& keyword, QList<IProjectInfo*>& out);

private:
    // Looks among the user's projects for those like the one sent (a
    // CreationLook); holds what it reads.
    Sighting findProject(const pb_req_t_project& sent, Sightings& seen, pb_prj_t_info& found);
    void holdProject(const HeldFor& user, const pb_prj_t_info& project);

    QString m_apiBase;
    HeldThings m_heldProjects;
};
