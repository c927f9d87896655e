/*
 * Keeps the fake backend's users and projects in one State object guarded by a single mutex.
 * ProjectBoard::answer takes the lock and passes each known command to one State handler. That
 * handler reads the request's string arguments and message, changes the in-memory maps, and
 * returns a Reply carrying either a result code or a message. Handlers that act inside a project
 * first resolve it through asMember, which needs the project id as the first argument and the
 * sender among its members. Seeding and inspection take the same lock, so a test sees the state
 * either before or after a whole request. Projects sit in a map keyed by id, and a separate vector
 * records the order they arrived in for userData's list.
 */
#include "ProjectBoard.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <map>
#include <mutex>

namespace fake {
namespace {

// Result codes handed to Reply::code; kNotUploader comes only from deleteFile.
constexpr int kFailed = 1;
constexpr int kNotUploader = 2;

// The kinds of attachment the client tells apart: pictures, and other files.
constexpr int kFileAttachment = 1;
constexpr int kPictureAttachment = 2;

// Conversions between QString and the protobuf strings; toStdString and fromStdString use UTF-8.
std::string text(const QString& value)
{
    return value.toStdString();
}

QString qtext(const std::string& value)
{
    return QString::fromStdString(value);
}

// Copies every field the source carries into the field of the same name and
// kind of the target: a project request's fields into a project record.
void copyFieldsByName(const google::protobuf::Message& from, google::protobuf::Message& to)
{
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Reflection* in = from.GetReflection();
    const google::protobuf::Reflection* out = to.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    // ListFields reports only the fields that are set, so fields the source leaves unset keep the
    // target's values; that is what makes update a partial change.
    in->ListFields(from, &fields);
    for (const FieldDescriptor* field : fields) {
        const FieldDescriptor* target = to.GetDescriptor()->FindFieldByName(field->name());
        // Skips names the target lacks, repeated fields on either side, and fields whose C++ kinds
        // differ.
        if (!target || target->is_repeated() || field->is_repeated() || target->cpp_type() != field->cpp_type())
            continue;
        switch (field->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32:
            out->SetInt32(&to, target, in->GetInt32(from, field));
            break;
        case FieldDescriptor::CPPTYPE_UINT32:
            out->SetUInt32(&to, target, in->GetUInt32(from, field));
            break;
        case FieldDescriptor::CPPTYPE_FLOAT:
            out->SetFloat(&to, target, in->GetFloat(from, field));
            break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
            out->SetDouble(&to, target, in->GetDouble(from, field));
            break;
        case FieldDescriptor::CPPTYPE_STRING:
            out->SetString(&to, target, in->GetString(from, field));
            break;
        // Bools, 64-bit integers, enums and nested messages fall here and are not copied.
        default:
            break;
        }
    }
}

// The request's unsigned uin becomes the signed uid that every member lookup compares. Name, phone
// and job are copied only when the entry has them; add time and join text stay unset.
pb_prj_t_user memberFrom(const pb_req_t_user& entry)
{
    pb_prj_t_user member;
    member.set_f_uid(int(entry.f_uin()));
    if (entry.has_f_name())
        member.set_f_name(entry.f_name());
    if (entry.has_f_phone())
        member.set_f_phone(entry.f_phone());
    if (entry.has_f_job_type())
        member.set_f_job_type(entry.f_job_type());
    return member;
}

int attachmentKind(const QString& name)
{
    static const QStringList pictures{"png", "jpg", "jpeg", "gif", "bmp"};
    // Compares only the lowercased text after the last dot: "photo.JPG" is a picture, while
    // "a.tar.gz", "report.pdf" and a name without a dot are files.
    return pictures.contains(QFileInfo(name).suffix().toLower()) ? kPictureAttachment : kFileAttachment;
}

// One project as stored. files is kept newest first because registerFile inserts at the front, and
// members holds each uid once because every handler that adds a member checks member() first.
struct Project
{
    pb_prj_t_info info;
    std::vector<pb_prj_t_user> members;
    std::vector<pb_prj_t_milestore> milestones;
    std::vector<pb_prj_t_base_file> files;  // newest first
    std::vector<pb_prj_t_user> joinRequests;

    // Linear search by uid. The pointer it returns points into members, so any later push_back or
    // erase on that vector invalidates it.
    pb_prj_t_user* member(int uid)
    {
        const auto found = std::find_if(members.begin(), members.end(),
                                        [uid](const pb_prj_t_user& member) { return member.f_uid() == uid; });
        return found == members.end() ? nullptr : &*found;
    }
};

struct User
{
    pb_user_t_info card;
    pb_clt_t_friend friends;
};

} // namespace

// Holds all board data. Its methods take no lock themselves and rely on the ProjectBoard method
// that calls them holding mutex.
class ProjectBoard::State
{
public:
    explicit State(Clock clock) : now(std::move(clock)) {}

    Reply userData(const Request& request)
    {
        // An unknown sender still gets a reply, with an empty card and friend list and only the
        // projects listing them as members.
        pb_clt_t_user reply;
        const auto user = users.find(request.uin);
        if (user != users.end()) {
            *reply.mutable_f_info() = user->second.card;
            *reply.mutable_f_friend_list() = user->second.friends;
        }
        pb_prj_t_prj& list = *reply.mutable_f_prj_list();
        list.set_f_update_type(1);
        // Walks order rather than the map so projects come in arrival order; the map's string
        // order would put "10" before "2".
        for (const QString& id : order) {
            Project& project = projects.at(id);
            if (project.member(int(request.uin)))
                *list.add_f_prjs() = listed(project, request.uin);
        }
        *reply.mutable_f_recommend_prj_list() = recommended;
        return Reply::message(reply);
    }

    Reply saveCard(const Request& request)
    {
        const QStringList args = request.args();
        // Arguments alternate key and value, so an odd count is refused before anything changes.
        if (args.size() % 2 != 0)
            return Reply::code(kFailed);
        // Creates the user on first save. A key that is not known ends the loop with kFailed, but
        // keys before it stay applied.
        User& user = users[request.uin];
        pb_user_t_info& card = user.card;
        card.set_f_uin(request.uin);
        for (int i = 0; i + 1 < args.size(); i += 2) {
            const QString& key = args.at(i);
            const std::string value = text(args.at(i + 1));
            if (key == QLatin1String("fProvince"))
                card.set_f_province(value);
            else if (key == QLatin1String("fCity"))
                card.set_f_city(value);
            else if (key == QLatin1String("fName"))
                card.set_f_name(value);
            else if (key == QLatin1String("fCompanyType"))
                card.set_f_company_type(value);
            else if (key == QLatin1String("fCompany"))
                card.set_f_company(value);
            else if (key == QLatin1String("fJobType"))
                card.set_f_job_type(value);
            else
                return Reply::code(kFailed);
        }
        // The members' lists show the new name.
        for (auto& [id, project] : projects) {
            if (pb_prj_t_user* member = project.member(int(request.uin)))
                member->set_f_name(card.f_name());
        }
        return Reply();
    }

    // The arguments: "uin", the user's number.
    Reply friendCard(const Request& request) const
    {
        const QStringList args = request.args();
        if (args.size() < 2 || args.at(0) != QLatin1String("uin"))
            return Reply::code(kFailed);
        // toUInt gives 0 for text that is not a number, so such a request fails unless a user 0
        // exists.
        const auto user = users.find(args.at(1).toUInt());
        if (user == users.end())
            return Reply::code(kFailed);
        pb_clt_t_user reply;
        *reply.mutable_f_friend_info() = user->second.card;
        return Reply::message(reply);
    }

    Reply create(const Request& request)
    {
        const pb_req_t_req& wanted = request.message;
        if (wanted.f_project().f_prj_name().empty())
            return Reply::code(kFailed);
        Project project;
        // Copies the request's set scalar fields first, so the id, group, time and creator set
        // next always override anything the request carried.
        copyFieldsByName(wanted.f_project(), project.info);
        // With projects "1", "7" and "abc" the new id is "8", and the group id becomes "8_1".
        const QString id = newProjectId();
        project.info.set_f_prj_id(text(id));
        project.info.set_f_group_id(text(id + QStringLiteral("_1")));
        project.info.set_f_add_time(int(now().toSecsSinceEpoch()));
        project.info.set_f_creater_uin(int(request.uin));
        // Drops repeated uins in the request; the first entry for a uin wins.
        for (const pb_req_t_user& entry : wanted.f_prj_member()) {
            if (!project.member(int(entry.f_uin())))
                project.members.push_back(memberFrom(entry));
        }
        // The creator is put first, built from their card, unless the request already listed them;
        // in that case they keep their listed place.
        if (!project.member(int(request.uin)))
            project.members.insert(project.members.begin(), self(request.uin));
        order.push_back(id);
        // Stores a copy in the map; the reply is built from the stored copy through the returned
        // reference.
        Project& stored = projects[id] = project;

        pb_clt_t_user reply;
        *reply.mutable_f_prj_details()->mutable_f_info() = listed(stored, request.uin);
        return Reply::message(reply);
    }

    Reply applyJoin(const Request& request)
    {
        // QStringList::value gives an empty string for a missing argument, so a request without a
        // project id fails at find.
        Project* project = find(request.args().value(0));
        if (!project || project->member(int(request.uin)) || request.message.f_prj_member_size() != 1)
            return Reply::code(kFailed);
        pb_prj_t_user applicant = memberFrom(request.message.f_prj_member(0));
        // The entry's own uin is ignored: the applicant is always the sender, and the second
        // argument becomes the join text.
        applicant.set_f_uid(int(request.uin));
        applicant.set_f_join_content(text(request.args().value(1)));
        applicant.set_f_add_time(int(now().toSecsSinceEpoch()));
        std::vector<pb_prj_t_user>& waiting = project->joinRequests;
        // Drops the sender's earlier request, so each user has at most one request per project and
        // a repeated one moves to the end.
        waiting.erase(std::remove_if(waiting.begin(), waiting.end(),
                                     [&](const pb_prj_t_user& other) { return other.f_uid() == applicant.f_uid(); }),
                      waiting.end());
        waiting.push_back(applicant);
        return Reply();
    }

    Reply details(const Request& request)
    {
        Project* project = find(request.args().value(0));
        if (!project)
            return Reply::code(kFailed);
        pb_clt_t_user reply;
        pb_prj_t_details& details = *reply.mutable_f_prj_details();
        *details.mutable_f_info() = listed(*project, request.uin);
        // Clears the owner task fields from the copy, so stored values never reach the details
        // reply.
        details.mutable_f_info()->clear_f_owner_tasks();
        details.mutable_f_info()->clear_f_owner_tasks_cnt();
        for (const pb_prj_t_milestore& milestone : project->milestones)
            *details.add_f_milestore() = milestone;
        // Only the creator sees the join requests; other users, members or not, get the details
        // without them.
        if (project->info.f_creater_uin() == int(request.uin)) {
            for (const pb_prj_t_user& applicant : project->joinRequests)
                *details.add_f_app_users() = applicant;
        }
        return Reply::message(reply);
    }

    Reply membersOf(const Request& request)
    {
        // Unlike the handlers that use asMember, this answers any user who names an existing
        // project.
        Project* project = find(request.args().value(0));
        if (!project)
            return Reply::code(kFailed);
        pb_clt_t_user reply;
        for (const pb_prj_t_user& member : project->members)
            *reply.add_f_prj_user() = member;
        return Reply::message(reply);
    }

    // The arguments: project, the job of members whose entry names none.
    Reply changeJobs(const Request& request)
    {
        Project* project = asMember(request);
        if (!project)
            return Reply::code(kFailed);
        const std::string defaultJob = text(request.args().value(1));
        for (const pb_req_t_user& entry : request.message.f_prj_member()) {
            // Any member may change jobs, including other members' jobs; entries naming
            // non-members are ignored.
            if (pb_prj_t_user* member = project->member(int(entry.f_uin())))
                member->set_f_job_type(entry.f_job_type().empty() ? defaultJob : entry.f_job_type());
        }
        return Reply();
    }

    Reply removeMembers(const Request& request)
    {
        Project* project = asMember(request);
        // Only the creator may remove members. Their own uin is skipped below, so the creator
        // always stays.
        if (!project || project->info.f_creater_uin() != int(request.uin))
            return Reply::code(kFailed);
        for (const pb_req_t_user& entry : request.message.f_prj_member()) {
            const int uid = int(entry.f_uin());
            if (uid == project->info.f_creater_uin())
                continue;
            project->members.erase(std::remove_if(project->members.begin(), project->members.end(),
                                                  [uid](const pb_prj_t_user& m) { return m.f_uid() == uid; }),
                                   project->members.end());
        }
        return Reply();
    }

    Reply addMembers(const Request& request)
    {
        Project* project = asMember(request);
        if (!project)
            return Reply::code(kFailed);
        for (const pb_req_t_user& entry : request.message.f_prj_member()) {
            // Also skips a uin repeated within the request, because the first copy has already
            // been pushed.
            if (project->member(int(entry.f_uin())))
                continue;
            pb_prj_t_user member = memberFrom(entry);
            member.set_f_add_time(int(now().toSecsSinceEpoch()));
            project->members.push_back(member);
        }
        return Reply();
    }

    Reply exit(const Request& request)
    {
        Project* project = asMember(request);
        if (!project)
            return Reply::code(kFailed);
        const int leaving = int(request.uin);
        // A creator who is the only member simply leaves. The project then stays in the map and in
        // order with no members.
        if (project->info.f_creater_uin() == leaving && project->members.size() > 1) {
            // Sender 5 in members 5 and 9 passing 9 hands the project to 9 and then removes 5. A
            // missing argument reads as 0, which fails unless user 0 is a member.
            const int next = request.message.f_i_args_size() > 0 ? request.message.f_i_args(0) : 0;
            if (next == leaving || !project->member(next))
                return Reply::code(kFailed);
            project->info.set_f_creater_uin(next);
        }
        project->members.erase(std::remove_if(project->members.begin(), project->members.end(),
                                              [leaving](const pb_prj_t_user& m) { return m.f_uid() == leaving; }),
                               project->members.end());
        return Reply();
    }

    Reply update(const Request& request)
    {
        Project* project = asMember(request);
        if (!project)
            return Reply::code(kFailed);
        copyFieldsByName(request.message.f_project(), project->info);
        return Reply();
    }

    Reply saveMilestones(const Request& request)
    {
        Project* project = asMember(request);
        if (!project)
            return Reply::code(kFailed);
        // Replaces the whole list, so an empty request clears every milestone.
        project->milestones.clear();
        for (const pb_req_t_milestore& entry : request.message.f_milestore()) {
            pb_prj_t_milestore milestone;
            milestone.set_f_time(entry.f_time());
            milestone.set_f_event(entry.f_event());
            project->milestones.push_back(milestone);
        }
        return Reply();
    }

    // The arguments: project, file name, 4, object key, size, 0, 0.
    Reply registerFile(const Request& request)
    {
        const QStringList args = request.args();
        Project* project = asMember(request);
        if (!project || args.size() < 5 || args.at(1).isEmpty() || args.at(3).isEmpty())
            return Reply::code(kFailed);
        // asMember has already found the sender among the members, so member() is not null here.
        const pb_prj_t_user& uploader = *project->member(int(request.uin));
        pb_prj_t_base_file file;
        pb_im_t_msg_attach& info = *file.mutable_f_baseinfo();
        info.set_f_attach_name(text(args.at(1)));
        info.set_f_attach_type(attachmentKind(args.at(1)));
        info.set_f_attach_url(text(args.at(3)));
        // toInt gives 0 when the size argument is not a number.
        info.set_f_attach_size(args.at(4).toInt());
        info.set_f_attach_uploadtime(int(now().toSecsSinceEpoch()));
        file.set_f_cre_uin(int(request.uin));
        file.set_f_cre_name(uploader.f_name());
        file.set_f_job_type(uploader.f_job_type());
        file.set_f_fid(text(newFileId(*project)));
        // Inserting at the front keeps files newest first, the order fileList returns.
        project->files.insert(project->files.begin(), file);

        pb_clt_t_user reply;
        pb_prj_t_file& files = *reply.mutable_f_prj_files();
        // Echoes the project id argument as sent, while fileList takes it from the stored info.
        files.set_f_prj_id(text(args.at(0)));
        *files.add_f_files() = file;
        files.set_f_files_cnt(1);
        return Reply::message(reply);
    }

    Reply fileList(const Request& request)
    {
        Project* project = asMember(request);
        if (!project)
            return Reply::code(kFailed);
        pb_clt_t_user reply;
        pb_prj_t_file& files = *reply.mutable_f_prj_files();
        files.set_f_update_type(1);
        files.set_f_prj_id(project->info.f_prj_id());
        for (const pb_prj_t_base_file& file : project->files)
            *files.add_f_files() = file;
        files.set_f_files_cnt(int(project->files.size()));
        return Reply::message(reply);
    }

    // A file that is gone already counts as deleted.
    Reply deleteFile(const Request& request)
    {
        Project* project = asMember(request);
        if (!project)
            return Reply::code(kFailed);
        // The second argument is the file id. The creator gets kNotUploader like any other member
        // when deleting someone else's file.
        const std::string fileId = text(request.args().value(1));
        const auto found = std::find_if(project->files.begin(), project->files.end(),
                                        [&](const pb_prj_t_base_file& file) { return file.f_fid() == fileId; });
        if (found == project->files.end())
            return Reply();
        if (found->f_cre_uin() != int(request.uin))
            return Reply::code(kNotUploader);
        project->files.erase(found);
        return Reply();
    }

    Project* find(const QString& projectId)
    {
        const auto found = projects.find(projectId);
        // Pointers into a std::map stay valid while other projects are inserted.
        return found == projects.end() ? nullptr : &found->second;
    }

    // The project of the request's first argument when its user is a member.
    Project* asMember(const Request& request)
    {
        Project* project = find(request.args().value(0));
        return project && project->member(int(request.uin)) ? project : nullptr;
    }

    // The project as a user sees it in lists: its member count, and that
    // user's job when a member.
    pb_prj_t_info listed(Project& project, unsigned userId) const
    {
        pb_prj_t_info info = project.info;
        info.set_f_member_count(int(project.members.size()));
        if (const pb_prj_t_user* member = project.member(int(userId)))
            info.set_f_prj_my_job(member->f_job_type());
        else
            info.clear_f_prj_my_job();
        return info;
    }

    // The user as a member, from the card.
    pb_prj_t_user self(unsigned userId) const
    {
        // A user with no card yields a member with only the uid set.
        pb_prj_t_user member;
        member.set_f_uid(int(userId));
        const auto user = users.find(userId);
        if (user != users.end()) {
            member.set_f_name(user->second.card.f_name());
            member.set_f_phone(user->second.card.f_phone());
            member.set_f_job_type(user->second.card.f_job_type());
        }
        return member;
    }

    // "f-<project>-<n>" with the first n no file of the project has.
    static QString newFileId(const Project& project)
    {
        const QString id = qtext(project.info.f_prj_id());
        for (int n = 1;; ++n) {
            const std::string candidate = text(QStringLiteral("f-%1-%2").arg(id).arg(n));
            if (std::none_of(project.files.begin(), project.files.end(),
                             [&](const pb_prj_t_base_file& file) { return file.f_fid() == candidate; }))
                return QString::fromStdString(candidate);
        }
    }

    // The next number above every numbered project.
    QString newProjectId() const
    {
        // toLongLong gives 0 for ids that are not numbers, so an empty board or one with only such
        // ids starts at "1".
        qint64 highest = 0;
        for (const auto& [id, project] : projects)
            highest = std::max(highest, id.toLongLong());
        return QString::number(highest + 1);
    }

    Clock now;
    // Mutable so the const inspection methods can lock it.
    mutable std::mutex mutex;
    std::map<unsigned, User> users;
    std::map<QString, Project> projects;
    // Only create and addProject append here, and only for new ids; nothing removes an entry.
    std::vector<QString> order;  // the projects in the order they came
    pb_prj_t_recommend_prj recommended;
};

ProjectBoard::ProjectBoard(Clock now) : m_state(std::make_unique<State>(std::move(now)))
{
}

ProjectBoard::~ProjectBoard() = default;

std::optional<Reply> ProjectBoard::answer(const Request& request)
{
    // Holds the lock for the whole handler, so requests from the backend thread run one at a time
    // and never overlap a test's reads.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    switch (request.command) {
    case CmdUserData:
        return m_state->userData(request);
    case CmdSaveCard:
        return m_state->saveCard(request);
    case CmdFriendCard:
        return m_state->friendCard(request);
    case CmdCreateProject:
        return m_state->create(request);
    case CmdApplyJoin:
        return m_state->applyJoin(request);
    case CmdProjectDetails:
        return m_state->details(request);
    case CmdChangeMemberJobs:
        return m_state->changeJobs(request);
    case CmdRemoveMembers:
        return m_state->removeMembers(request);
    case CmdProjectMembers:
        return m_state->membersOf(request);
    case CmdExitProject:
        return m_state->exit(request);
    case CmdRegisterFile:
        return m_state->registerFile(request);
    case CmdFileList:
        return m_state->fileList(request);
    case CmdUpdateProject:
        return m_state->update(request);
    case CmdAddMembers:
        return m_state->addMembers(request);
    case CmdDeleteFile:
        return m_state->deleteFile(request);
    case CmdSaveMilestones:
        return m_state->saveMilestones(request);
    default:
        return std::nullopt;
    }
}

void ProjectBoard::addUser(const pb_user_t_info& card, const pb_clt_t_friend& friends)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    // Replaces both the card and the friends, so omitting friends resets them to empty.
    m_state->users[card.f_uin()] = {card, friends};
}

void ProjectBoard::addProject(const pb_prj_t_info& info, const std::vector<pb_prj_t_user>& members,
                              const std::vector<pb_prj_t_milestore>& milestones,
                              const std::vector<pb_prj_t_base_file>& files)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const QString id = qtext(info.f_prj_id());
    // Re-adding an id keeps its place in order. Info, members, milestones and files are replaced,
    // but join requests already held are kept.
    if (!m_state->projects.count(id))
        m_state->order.push_back(id);
    Project& project = m_state->projects[id];
    project.info = info;
    project.members = members;
    project.milestones = milestones;
    project.files = files;
}

void ProjectBoard::setRecommended(const pb_prj_t_recommend_prj& projects)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->recommended = projects;
}

std::optional<pb_prj_t_info> ProjectBoard::project(const QString& projectId) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Project* project = m_state->find(projectId);
    if (!project)
        return std::nullopt;
    return project->info;
}

// Each accessor returns a copy taken under the lock. An unknown project gives an empty vector, the
// same as a project with nothing in that list.
std::vector<pb_prj_t_user> ProjectBoard::members(const QString& projectId) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Project* project = m_state->find(projectId);
    return project ? project->members : std::vector<pb_prj_t_user>();
}

std::vector<pb_prj_t_milestore> ProjectBoard::milestones(const QString& projectId) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Project* project = m_state->find(projectId);
    return project ? project->milestones : std::vector<pb_prj_t_milestore>();
}

std::vector<pb_prj_t_base_file> ProjectBoard::files(const QString& projectId) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Project* project = m_state->find(projectId);
    return project ? project->files : std::vector<pb_prj_t_base_file>();
}

std::vector<pb_prj_t_user> ProjectBoard::joinRequests(const QString& projectId) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    Project* project = m_state->find(projectId);
    return project ? project->joinRequests : std::vector<pb_prj_t_user>();
}

std::optional<pb_user_t_info> ProjectBoard::card(unsigned userId) const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    const auto user = m_state->users.find(userId);
    if (user == m_state->users.end())
        return std::nullopt;
    return user->second.card;
}

} // namespace fake
