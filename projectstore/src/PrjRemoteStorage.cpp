/*
 * The backend side of the project storager: each method builds a protobuf request, sends it and
 * turns the reply into project records, members or milestones. Creation is the most involved path.
 * sendCreation() sends it with a look that lists the user's projects through findProject() and
 * matches one by creator, name, kind and place. Projects seen are noted in m_heldProjects with
 * their add times. showProjects() feeds every list the user is shown both into that record and,
 * through settleShown(), into the creation requests whose outcome is unknown.
 */
#include "details/PrjRemoteStorage.h"

#include "details/ProjectInfoImpl.h"
#include "details/ProjectStoreLog.h"

#include "BackendCommands.h"
#include "ClientConfig.h"
#include "ContactBook.h"
#include "DVNHttp.h"
#include "RequestParams.h"

#include <QJsonObject>

namespace {

// The job the backend gives members whose job the request leaves open.
const QString kDefaultJob = QStringLiteral("施工员");

void addMemberEntries(pb_hxr_req_helper& request, const QList<ProjectMember>& members)
{
    // Each member becomes one f_prj_member entry, so a member whose id is not a 32-bit number is
    // sent with uin 0.
    for (const ProjectMember& member : members)
        member.toPb(*request->add_f_prj_member());
}

// The "flag" of CmdUserData that asks for the user's projects alone.
constexpr int kFlagProjects = 64;

// A project the user created, as the backend lists it, is the one a creation
// sent: the same name, kind and place.
bool sameProjectAs(const pb_req_t_project& sent, const pb_prj_t_info& held, const QString& creator)
{
    // An entry with no id never matches; the creator is compared as the decimal text of
    // f_creater_uin, for example 12345 against "12345".
    return !held.f_prj_id().empty() && QString::number(held.f_creater_uin()) == creator
           && held.f_prj_name() == sent.f_prj_name() && held.f_prj_type() == sent.f_prj_type()
           && held.f_province() == sent.f_province() && held.f_city() == sent.f_city()
           && held.f_prj_address() == sent.f_prj_address();
}

// Notes in seen the user's projects a list shows like the one sent; found
// takes the one seen keeps.
void seeProjects(const pb_req_t_project& sent, const google::protobuf::RepeatedPtrField<pb_prj_t_info>& listed,
                 const QString& creator, Sightings& seen, pb_prj_t_info* found)
{
    // The first pass reads the add time of every listed entry into seen, matching or not; only the
    // second pass adds the matches.
    for (const pb_prj_t_info& held : listed)
        seen.read(backendSeconds(held.f_add_time()));
    for (const pb_prj_t_info& held : listed) {
        // found is written only when seen.add() accepts the match, and it is null when called from
        // showProjects().
        if (sameProjectAs(sent, held, creator) && seen.add(held.f_prj_id(), backendSeconds(held.f_add_time()))
            && found)
            *found = held;
    }
}

// A request with the project id as its one string argument.
struct ProjectRequest : pb_hxr_req_helper
{
    ProjectRequest(int command, const QString& projectId) : pb_hxr_req_helper(command) { addArgs_s(projectId); }
};

} // namespace

PrjRemoteStorage::PrjRemoteStorage()
{
    // The server config is loaded, with retries, once per storager, and only its api base is kept
    // for the HTTP search.
    ServerConfig config;
    config.loadWithRetry();
    m_apiBase = config.server().api;
}

Creation PrjRemoteStorage::createProject(IProjectInfo* project)
{
    // A null project is refused before the program state is checked.
    if (!project)
        return Creation::Refused;
    // Offline, a new project lives on this machine only.
    if (state() == ProgramOffline)
        return Creation::Made;
    pb_hxr_req_helper request(CmdCreateProject);
    try {
        // toPb() may throw; that counts as a refusal, and nothing is sent.
        project->toPb(*request->mutable_f_project());
    } catch (const std::exception& error) {
        qCDebug(lcProjectStore, "createProject failed , %s", error.what());
        return Creation::Refused;
    }
    QList<ProjectMember> members;
    project->members(members);
    addMemberEntries(request, members);
    NetResponse reply;
    pb_prj_t_info found;
    // Handed to sendCreation(), which can call it to list the user's projects; on a match, found
    // holds that project.
    const CreationLook look = [&](Sightings& seen) { return findProject(request->f_project(), seen, found); };
    // The user's projects are one list.
    const HeldFor creator = heldFor();
    const Creation made = sendCreation(request, reply, {m_heldProjects, {}, look});
    // Refused and Unknown both return at once, with nothing noted as held and nothing written back
    // into the record.
    if (made != Creation::Made) {
        if (made == Creation::Unknown)
            qCDebug(lcProjectStore, "createProject: no answer, not known whether made");
        return made;
    }
    const bool answered = reply.code() == 0; // else found by the look
    // An acceptance must name the project the backend made: without its id
    // the project would be stored under no key, and nothing could open it.
    const pb_prj_t_details& details = reply->f_prj_details();
    if (answered && (!details.has_f_info() || details.f_info().f_prj_id().empty())) {
        qCDebug(lcProjectStore, "createProject failed , the answer names no project");
        return Creation::Refused;
    }
    const pb_prj_t_info& madeProject = answered ? details.f_info() : found;
    // The project is noted as held before the record takes the backend's fields, its new id among
    // them.
    holdProject(creator, madeProject);
    project->fromPb(madeProject);
    return Creation::Made;
}

void PrjRemoteStorage::holdProjects(const HeldFor& user,
                                    const google::protobuf::RepeatedPtrField<pb_prj_t_info>& projects)
{
    for (const pb_prj_t_info& project : projects)
        holdProject(user, project);
    // After every project is noted with its add time, the list is marked as read for the user.
    m_heldProjects.noteRead(user, {});
}

void PrjRemoteStorage::holdProject(const HeldFor& user, const pb_prj_t_info& project)
{
    // The empty key set puts all of a user's projects in one list; the add time is converted by
    // backendSeconds().
    m_heldProjects.note(user, {}, project.f_prj_id(), backendSeconds(project.f_add_time()));
}

Sighting PrjRemoteStorage::findProject(const pb_req_t_project& sent, Sightings& seen, pb_prj_t_info& found)
{
    pb_hxr_req_helper request(CmdUserData);
    request.addArgs_s(QStringLiteral("flag"));
    request.addArgs_s(kFlagProjects);
    NetResponse reply;
    const HeldFor reader = heldFor();
    // Without an answer the result is Unanswered, and seen is left untouched.
    if (!send(request, reply))
        return Sighting::Unanswered;
    const auto& listed = reply->f_prj_list().f_prjs();
    // The listed projects are noted as held before they are searched, whatever the outcome.
    holdProjects(reader, listed);
    // The current user id is the creator that a match must have.
    seeProjects(sent, listed, userId(), seen, &found);
    return seen.outcome();
}

void PrjRemoteStorage::showProjects(const HeldFor& user,
                                    const google::protobuf::RepeatedPtrField<pb_prj_t_info>& projects)
{
    holdProjects(user, projects);
    const QString creator = userId();
    settleShown([&](const pb_req_t_req& request, Sightings& seen) {
        // This list settles only project creations; other requests stay unanswered by it.
        if (request.f_cmd() != CmdCreateProject)
            return Sighting::Unanswered;
        // found is null: a match here settles the request and writes no project back.
        seeProjects(request.f_project(), projects, creator, seen, nullptr);
        return seen.outcome();
    });
}

bool PrjRemoteStorage::updateProject(IProjectInfo* project)
{
    if (!project)
        return false;
    pb_hxr_req_helper request(CmdUpdateProject);
    pb_req_t_project& changes = *request->mutable_f_project();
    // A change of columns the request has no field for sends nothing either.
    if (!project->toChangedPb(changes) || changes.ByteSizeLong() == 0)
        return true;
    // The project id goes in as the argument only when there is something to send.
    request.addArgs_s(project->projectId());
    return execute(request);
}

bool PrjRemoteStorage::fillMilestones(IProjectInfo* project)
{
    if (!project)
        return false;
    ProjectRequest request(CmdProjectDetails, project->projectId());
    NetResponse reply;
    if (!send(request, reply)) {
        qCDebug(lcProjectStore, "fillMilestones failed !");
        return false;
    }
    const pb_prj_t_details& details = reply->f_prj_details();
    // The milestones are added one by one, in reply order, through addMilestone().
    for (const pb_prj_t_milestore& entry : details.f_milestore()) {
        ProjectMilestone milestone;
        milestone.from(entry);
        project->addMilestone(milestone);
    }
    // The project's own fields are taken from the reply after its milestones.
    project->fromPb(details.f_info());
    return true;
}

IProjectInfo* PrjRemoteStorage::fetchProject(const QString& projectId)
{
    // A fresh record with only its id set; fillMilestones() fetches the rest, and when it fails
    // the record is released and null is returned.
    IProjectInfo* project = newProjectRecord();
    project->ormObject()->setValue(QStringLiteral("project_id"), projectId);
    if (!fillMilestones(project)) {
        project->release();
        return nullptr;
    }
    return project;
}

bool PrjRemoteStorage::recommendedProjects(QList<IProjectInfo*>& out)
{
    pb_hxr_req_helper request(CmdUserData);
    request.addArgs_s(QStringLiteral("flag"));
    request.addArgs_s(128);
    NetResponse reply;
    if (!send(request, reply))
        return false;
    for (const pb_prj_t_recommend_info& entry : reply->f_recommend_prj_list().f_prjs())
        out.append(createProjectFromPb(entry.f_info()));
    return true;
}

bool PrjRemoteStorage::applyJoinProject(const QString& projectId, const QString& joinText)
{
    pb_hxr_req_helper request(CmdApplyJoin);
    request.addArgs_s(projectId);
    request.addArgs_s(joinText);
    const SimpleUserInfo* user = ContactBook::currentUserInfo();
    // Without the current user's info, nothing is sent.
    if (!user) {
        qCDebug(lcProjectStore, "user is null, applyJoinProject");
        return false;
    }
    pb_req_t_user& applicant = *request->add_f_prj_member();
    // The uin comes from the user id's digits; toUInt() gives 0 when the id is not a number.
    applicant.set_f_uin(userId().toUInt());
    applicant.set_f_join_content(joinText.toStdString());
    applicant.set_f_name(user->name().toStdString());
    applicant.set_f_phone(user->phone().toStdString());
    return execute(request);
}

bool PrjRemoteStorage::exitProject(const QString& projectId, const QString& newCreatorId)
{
    ProjectRequest request(CmdExitProject, projectId);
    // Empty when the one leaving is not the creator: 0.
    request->add_f_i_args(qint32(newCreatorId.toUInt()));
    return execute(request);
}

bool PrjRemoteStorage::removeMembers(const QString& projectId, const QList<ProjectMember>& members)
{
    ProjectRequest request(CmdRemoveMembers, projectId);
    addMemberEntries(request, members);
    return execute(request);
}

// The members' jobs as the member editor changed them (the backend's job change).
bool PrjRemoteStorage::addMembers(const QString& projectId, const QList<ProjectMember>& members)
{
    ProjectRequest request(CmdChangeMemberJobs, projectId);
    // kDefaultJob is sent as the string argument after the project id.
    request.addArgs_s(kDefaultJob);
    addMemberEntries(request, members);
    return execute(request);
}

bool PrjRemoteStorage::getMembers(const QString& projectId, QList<ProjectMember>& out)
{
    ProjectRequest request(CmdProjectMembers, projectId);
    NetResponse reply;
    if (!send(request, reply)) {
        qCDebug(lcProjectStore, "getMembers failed !");
        return false;
    }
    // Room is reserved for the existing entries plus the new ones; members are appended, so what
    // out held before stays.
    out.reserve(out.size() + reply->f_prj_user_size());
    for (const pb_prj_t_user& entry : reply->f_prj_user()) {
        ProjectMember member;
        member.fromPb(entry);
        out.append(member);
    }
    return true;
}

// Adds the members to the project.
bool PrjRemoteStorage::modifyMembers(const QString& projectId, const QList<ProjectMember>& members)
{
    ProjectRequest request(CmdAddMembers, projectId);
    addMemberEntries(request, members);
    return execute(request);
}

bool PrjRemoteStorage::saveMilestones(const QString& projectId, const QList<ProjectMilestone>& milestones)
{
    ProjectRequest request(CmdSaveMilestones, projectId);
    for (const ProjectMilestone& milestone : milestones)
        milestone.toPb(*request->add_f_milestore());
    return execute(request);
}

bool PrjRemoteStorage::searchProjects(const QString& keyword, QList<IProjectInfo*>& out)
{
    RequestParams params;
    params.put(QStringLiteral("keyword"), keyword);
    params.put(QStringLiteral("type"), 0);
    DVNHttp http;
    // The search goes over HTTP instead of the protobuf channel: the keyword and type 0 go to the
    // search/project path under the configured api base, and the JSON reply is turned into records
    // in out.
    return projectsFromSearchReply(http.getAsJson(m_apiBase + QStringLiteral("search/project"), params), out);
}
