#pragma once

#include "CreatingRequest.h"
#include "IDataStorager.h"
#include "IProjectInfo.h"
#include "ProjectStoreGlobal.h"
#include "ProjectValues.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <google/protobuf/repeated_field.h>

// The user's projects in the local table tb_projects (columns only: members,
// milestones and calendar entries are not stored here). ProjectManager hands
// it out as ST_PROJECT_LOCAL; it is the very store the project storager
// writes to.
class PROJECTSTORE_EXPORT PrjLocalDataStorager : public IDataStorager<IProjectInfo>
{
public:
    // The stored project with that id, or null; the caller releases it.
    virtual IProjectInfo* loadProject(const QString& projectId) = 0;
    // Appends every stored project, the latest added day first; false (and
    // nothing appended) when the table cannot be read. The caller releases
    // every project appended.
    virtual bool listProjects(QList<IProjectInfo*>& out) = 0;
};

// The projects of the user, as the pages and the data synchronisation handle
// them (ProjectManager's ST_PROJECT). Changes go to the backend first and are
// stored locally only when the backend accepted them; a refusal, a failure or
// a time-out (5000 ms) gives false and stores nothing. Reads come either from
// the local table or from the backend, never merged. Every backend call waits
// on the calling thread.
//
// create() sends the project with its members and stores it with the id and
// add time the backend gave it; an acceptance that names no project is a
// failure (false, the project as it was), and a local row that cannot be
// written is logged (true: the backend has the project). The project is made
// once, however often it is sent again after going unanswered (see
// CreatingRequest.h): answered, it is the one request; without an answer in
// time the backend is asked whether it made it, and create() is true when it
// did (the projects made or synchronised here are never taken for it).
// update() sends only
// what changed since the project's snapshot (nothing changed: true, nothing
// sent) and rewrites the local row; remove() and saveList() touch the local
// table only.
class PROJECTSTORE_EXPORT IPrjDataStorager : public IDataStorager<IProjectInfo>
{
public:
    // create() with the outcome told apart: Unknown when neither the answer
    // nor a look could tell (nothing should be sent again blindly then).
    virtual Creation createProject(IProjectInfo* project) = 0;
    // A new project with that id, filled from the backend with its fields and
    // milestones (members and calendar entries stay empty); null on failure.
    // The local table is not read. The caller releases it.
    virtual IProjectInfo* getProject(const QString& projectId) = 0;
    // The same request and result as getProject().
    virtual IProjectInfo* fetchProject(const QString& projectId) = 0;
    // Fills the project (by its id) from the backend: its fields, and its
    // milestones appended to those it holds.
    virtual bool fillProject(IProjectInfo* project) = 0;
    // The stored projects, as PrjLocalDataStorager::listProjects().
    virtual bool listProjects(QList<IProjectInfo*>& out) = 0;
    // Deletes the stored rows of those projects (local only), when the data
    // layer is readFor's, as saveServerProjects() writes.
    virtual void removeProjects(const QString& readFor, const QStringList& projectIds) = 0;
    // Writes the rows that saveList() writes for the projects
    // createProjectFromPb() makes of these, without making the projects: in
    // one transaction, replacing rows with the same key; a failure rolls the
    // whole list back and is logged (local only). Stored, the project list
    // shows them: an unanswered creation of one of them is settled as made
    // (CreatingRequest.h). Called outside a LocalWriteGroup: a group that
    // rolled back after would leave it settled, its project not shown.
    // readFor is the user the read of the list was made for, as it began:
    // the projects are held, and the list taken as read (HeldThings), for
    // that user only, so a list read for a user who signed out meanwhile
    // holds nothing for the next one to sign in. Nor is it stored, held or
    // shown at all unless the data layer is readFor's (that user's database
    // open, that user's sign-in done and no sign-out or sign-in begun since),
    // which neither can change until the list is stored and shown: it is
    // logged and dropped (each user's own synchronisation reads the list).
    virtual void saveServerProjects(const QString& readFor,
                                    const google::protobuf::RepeatedPtrField<pb_prj_t_info>& projects) = 0;
    // The backend's recommended projects, appended in its order.
    virtual bool recommendedProjects(QList<IProjectInfo*>& out) = 0;
    // Projects found by the HTTP API's search, appended in its order.
    virtual bool searchProjects(const QString& keyword, QList<IProjectInfo*>& out) = 0;
    // Asks to join the project with a message; needs the signed-in user's
    // record in the address book.
    virtual bool applyJoinProject(const QString& projectId, const QString& joinText) = 0;
    // Leaves the project; newCreatorId names the member who takes over when
    // the creator leaves (empty otherwise). Accepted: the local row goes.
    virtual bool exitProject(const QString& projectId, const QString& newCreatorId) = 0;
    // Whether the user has left that project (an accepted exitProject) since
    // the data layer was opened, and not asked to join it again since: a late
    // push about it must not bring it back.
    virtual bool hasLeft(const QString& projectId) const = 0;
    // Accepted: the members' local rows of that project go too.
    virtual bool removeMembers(const QString& projectId, const QList<ProjectMember>& members) = 0;
    // Changes the members' jobs in the project: each member goes with its job
    // (the request also carries the default job text).
    virtual bool addMembers(const QString& projectId, const QList<ProjectMember>& members) = 0;
    // The project's members from the backend, appended in its order.
    virtual bool getMembers(const QString& projectId, QList<ProjectMember>& out) = 0;
    // Adds the members (each with its job) to the project.
    virtual bool modifyMembers(const QString& projectId, const QList<ProjectMember>& members) = 0;
    virtual bool saveMilestones(const QString& projectId, const QList<ProjectMilestone>& milestones) = 0;
};
