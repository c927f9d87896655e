/*
 * Puts together the project storage: each call goes to the backend through m_remote, and only a
 * call the backend accepted is mirrored into the local database through m_local or the member
 * store, while listing projects reads only the local copy. A set of project ids the user has left,
 * guarded by m_leftMutex, is filled by exitProject, emptied by initialize and by a successful
 * join, and read by hasLeft. Server project lists are written under the session lock, and only
 * while the database is still open for the user the list was read for.
 */
#include "details/PrjStoragerImpl.h"

#include "details/ProjectInfoImpl.h"
#include "details/ProjectStoreLog.h"

// The member, milestone and calendar stores are given the raw session pointer, while the local
// project store is given the shared session handle itself.
PrjStoragerImpl::PrjStoragerImpl(const SharedSession& session)
    : DataStoragerBase(session)
    , m_members(session.get())
    , m_milestones(session.get())
    , m_calendars(session.get())
    , m_local(std::make_shared<PrjLocalStorage>(session))
{
}

PrjStoragerImpl::~PrjStoragerImpl() = default;

bool PrjStoragerImpl::initialize(const QString& userId, ProgramState state)
{
    {
        // Cleared before the backend is initialised, so a user who starts after another does not
        // see the earlier user's left projects through hasLeft.
        std::lock_guard<std::mutex> lock(m_leftMutex);
        m_left.clear();
    }
    return m_remote.initialize(userId, state);
}

void PrjStoragerImpl::unInitialize()
{
    m_remote.unInitialize();
}

bool PrjStoragerImpl::create(IProjectInfo* project)
{
    // Unknown and Refused both come back as false, so a caller of this form cannot tell a project
    // that may exist on the backend from one that was refused.
    return createProject(project) == Creation::Made;
}

Creation PrjStoragerImpl::createProject(IProjectInfo* project)
{
    // Anything but Made is passed on unchanged and nothing is written locally, since the project
    // is not known to exist on the backend.
    const Creation made = m_remote.createProject(project);
    if (made != Creation::Made)
        return made;
    // The backend has the project, so it is created; a local row that cannot
    // be written comes with the next synchronisation, and is reported here.
    SessionLock lock;  // the error text stays the one of this write
    if (!m_local->create(project))
        qCDebug(lcProjectStore, "create project %s: stored by the backend, but not here , %s",
                qPrintable(project->projectId()), sharedSession()->GetLastErr());
    return Creation::Made;
}

bool PrjStoragerImpl::update(IProjectInfo* project)
{
    // The local row is written only after the backend accepted the change; a failed local update
    // is ignored and the call still reports success.
    if (!m_remote.updateProject(project))
        return false;
    m_local->update(project);
    return true;
}

IProjectInfo* PrjStoragerImpl::getProject(const QString& projectId)
{
    // Both lookups read from the backend, not from the local copy.
    return m_remote.fetchProject(projectId);
}

IProjectInfo* PrjStoragerImpl::fetchProject(const QString& projectId)
{
    return m_remote.fetchProject(projectId);
}

bool PrjStoragerImpl::fillProject(IProjectInfo* project)
{
    // Filling a project here means loading its milestones from the backend.
    return m_remote.fillMilestones(project);
}

bool PrjStoragerImpl::listProjects(QList<IProjectInfo*>& out)
{
    // The only project read served from the local database: projects the backend holds that have
    // not yet been saved here are not listed.
    return m_local->listProjects(out);
}

void PrjStoragerImpl::removeProjects(const QString& readFor, const QStringList& projectIds)
{
    SessionLock lock;  // the database stays readFor's until the rows are gone
    // Rows are removed only when databaseOpenForRead confirms the database is still the one for
    // readFor; otherwise the call does nothing.
    if (databaseOpenForRead(readFor, "removeProjects"))
        m_local->removeProjects(projectIds);
}

void PrjStoragerImpl::saveServerProjects(const QString& readFor,
                                         const google::protobuf::RepeatedPtrField<pb_prj_t_info>& projects)
{
    SessionLock lock;  // the database stays readFor's until the list is shown
    if (!databaseOpenForRead(readFor, "saveServerProjects"))
        return;
    // The reader key lets the remote store file the shown or held projects under the same user the
    // list was read for.
    const HeldFor reader{readFor.toStdString()};
    // The project list shows what is stored: a list that could not be
    // stored shows none of them.
    if (m_local->saveServerProjects(projects))
        m_remote.showProjects(reader, projects);
    else
        m_remote.holdProjects(reader, projects);
}

bool PrjStoragerImpl::recommendedProjects(QList<IProjectInfo*>& out)
{
    return m_remote.recommendedProjects(out);
}

bool PrjStoragerImpl::searchProjects(const QString& keyword, QList<IProjectInfo*>& out)
{
    return m_remote.searchProjects(keyword, out);
}

bool PrjStoragerImpl::applyJoinProject(const QString& projectId, const QString& joinText)
{
    if (!m_remote.applyJoinProject(projectId, joinText))
        return false;
    std::lock_guard<std::mutex> lock(m_leftMutex);
    // A successful join takes the project out of the left set, so hasLeft turns false again; a
    // failed join leaves the set as it was.
    m_left.remove(projectId);
    return true;
}

bool PrjStoragerImpl::exitProject(const QString& projectId, const QString& newCreatorId)
{
    if (!m_remote.exitProject(projectId, newCreatorId))
        return false;
    {
        std::lock_guard<std::mutex> lock(m_leftMutex);
        // Marked as left before the local row goes, so a reader calling hasLeft meanwhile already
        // sees the exit.
        m_left.insert(projectId);
    }
    // A fresh record carrying only the project id is the key passed to remove(); it is released
    // right after.
    IProjectInfo* left = newProjectRecord();
    left->ormObject()->setValue(QStringLiteral("project_id"), projectId);
    remove(left);
    left->release();
    return true;
}

bool PrjStoragerImpl::hasLeft(const QString& projectId) const
{
    std::lock_guard<std::mutex> lock(m_leftMutex);
    return m_left.contains(projectId);
}

bool PrjStoragerImpl::removeMembers(const QString& projectId, const QList<ProjectMember>& members)
{
    if (!m_remote.removeMembers(projectId, members))
        return false;
    // Local member rows are removed only after the backend removed them; adding, reading and
    // changing members go to the backend alone.
    m_members.remove(members, projectId);
    return true;
}

bool PrjStoragerImpl::addMembers(const QString& projectId, const QList<ProjectMember>& members)
{
    return m_remote.addMembers(projectId, members);
}

bool PrjStoragerImpl::getMembers(const QString& projectId, QList<ProjectMember>& out)
{
    return m_remote.getMembers(projectId, out);
}

bool PrjStoragerImpl::modifyMembers(const QString& projectId, const QList<ProjectMember>& members)
{
    return m_remote.modifyMembers(projectId, members);
}

bool PrjStoragerImpl::saveMilestones(const QString& projectId, const QList<ProjectMilestone>& milestones)
{
    return m_remote.saveMilestones(projectId, milestones);
}
