/*
 * Keeps a sample folder's world in memory for one run and answers the client's requests from it.
 * load() reads the canned replies and the task records, then moves groups, users and projects out
 * of the canned replies onto the two boards and replays the task history into the users' own
 * groups. answer() asks the project board first, then the task board, then the canned replies, so
 * a board's live state shadows any canned copy. A project the board creates is handed to the task
 * board as a new message group.
 */
#include "SampleBackend.h"

#include "TaskBoardSeed.h"

#include <QDir>

#include <set>

namespace fake {
namespace {

// Commands the project board answers once it holds the users and projects.
constexpr int kBoardCommands[] = {CmdUserData,         CmdSaveCard,     CmdCreateProject, CmdApplyJoin,
                                  CmdProjectDetails,   CmdAddMembers,   CmdRemoveMembers, CmdProjectMembers,
                                  CmdExitProject,      CmdRegisterFile, CmdFileList,      CmdUpdateProject,
                                  CmdChangeMemberJobs, CmdDeleteFile,   CmdSaveMilestones, CmdFriendCard};

// Copies a protobuf repeated field into a vector, in the field's order.
template <class T>
std::vector<T> listOf(const google::protobuf::RepeatedPtrField<T>& items)
{
    return std::vector<T>(items.begin(), items.end());
}

} // namespace

// Both boards share the one clock, so project times and task or feed times agree.
SampleBackend::SampleBackend(Clock now)
    : m_projects(now)
    , m_tasks(now)
{
}

bool SampleBackend::load(const QString& folder, const QDate& startDay, QString* error)
{
    const QDir dir(folder);
    // The calls short-circuit: the first failure returns false with its own cause in error, and
    // nothing is moved onto the boards.
    if (!m_replies.load(dir.filePath(QStringLiteral("backend")), error)
        || !m_replies.load(dir.filePath(QStringLiteral("feed")), error)
        || !seed::loadTasks(dir.filePath(QStringLiteral("tasks")), startDay, m_tasks, error))
        return false;
    // Task history is related last because addGroup replaces a group's messages, so a seeded group
    // with the same id cannot wipe records appended by relateTasks.
    seed::moveGroups(m_replies, startDay, m_tasks);
    seed::moveProjects(m_replies, m_projects);
    m_tasks.relateTasks();
    return true;
}

Reply SampleBackend::answer(const Request& request)
{
    // A board answering returns an engaged optional; only then is the next source skipped.
    if (std::optional<Reply> answer = m_projects.answer(request)) {
        // A new project gets its message group.
        pb_clt_t_user created;
        // Only a successful creation whose body parses gets a group, keyed by the new project's
        // id, so tasks created in it later are announced there.
        if (request.command == CmdCreateProject && answer->result == 0
            && created.ParseFromArray(answer->body.constData(), answer->body.size())) {
            const pb_prj_t_info& project = created.f_prj_details().f_info();
            pb_clt_t_group_item group;
            group.set_f_group_id(project.f_group_id());
            group.set_f_group_name(project.f_prj_name());
            // A fresh group starts at sequence 0, so its first appended message gets sequence 1.
            group.set_f_seq(0);
            group.set_f_init_seqid(0);
            m_tasks.addGroup(QString::fromStdString(project.f_prj_id()), group);
        }
        return *answer;
    }
    if (std::optional<Reply> answer = m_tasks.answer(request))
        return *answer;
    // A request nobody answers gets a default-constructed Reply.
    return m_replies.answer(request).value_or(Reply());
}

void SampleBackend::install(FakeBackend& backend)
{
    backend.setHandler([this](const Request& request) { return answer(request); });
}

namespace seed {

void moveProjects(CannedReplies& replies, ProjectBoard& board)
{
    // A command without a canned reply yields an empty message, so every field read from it gives
    // protobuf defaults.
    const auto canned = [&replies](int command, const QString& key = QString()) {
        const CannedReply* found = replies.find(command, key);
        return found ? found->message : pb_clt_t_user();
    };
    // Everyone's card, then the user's own with the friends.
    for (const QString& uin : replies.keys(CmdFriendCard))
        board.addUser(canned(CmdFriendCard, uin).f_friend_info());
    const pb_clt_t_user signIn = canned(CmdUserData);
    const pb_user_t_info& user = signIn.f_info();
    board.addUser(user, signIn.f_friend_list());
    board.setRecommended(signIn.f_recommend_prj_list());

    // The user's projects first, in their order, then the others with details.
    std::vector<pb_prj_t_info> projects = listOf(signIn.f_prj_list().f_prjs());
    // Ids of the user's own projects; only these may get the user as their sole member.
    std::set<QString> listed;
    for (const pb_prj_t_info& project : projects)
        listed.insert(QString::fromStdString(project.f_prj_id()));
    // A project that has details but is missing from the user's list is added with only its id,
    // after the listed ones.
    for (const QString& id : replies.keys(CmdProjectDetails)) {
        if (!listed.count(id)) {
            pb_prj_t_info info;
            info.set_f_prj_id(id.toStdString());
            projects.push_back(info);
        }
    }
    for (pb_prj_t_info& info : projects) {
        const QString id = QString::fromStdString(info.f_prj_id());
        const pb_clt_t_user details = canned(CmdProjectDetails, id);
        // MergeFrom lets the set fields of the details overwrite those of the list entry and
        // appends repeated fields.
        info.MergeFrom(details.f_prj_details().f_info());
        std::vector<pb_prj_t_user> members = listOf(canned(CmdProjectMembers, id).f_prj_user());
        // A project outside the user's list with no canned members stays without members.
        if (members.empty() && listed.count(id)) {
            pb_prj_t_user self;
            self.set_f_uid(int(user.f_uin()));
            self.set_f_name(user.f_name());
            self.set_f_phone(user.f_phone());
            self.set_f_job_type(info.f_prj_my_job());
            members.push_back(self);
        }
        board.addProject(info, members, listOf(details.f_prj_details().f_milestore()),
                         listOf(canned(CmdFileList, id).f_prj_files().f_files()));
    }
    // Board commands lose their canned replies so that no stale copy of them is left.
    for (int command : kBoardCommands)
        replies.remove(command);
}

} // namespace seed
} // namespace fake
