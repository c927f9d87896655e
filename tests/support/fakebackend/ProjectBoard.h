#pragma once

#include "FakeBackend.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The backend's side of users, projects and the projects' cloud files, kept
// in memory for one run (the demo's backend). Each request is answered for
// the user whose number its header carries:
//   CmdUserData that user's card, friends and projects, and the recommended
//       projects; CmdSaveCard stores the user's card (its keyword and value
//       pairs); CmdFriendCard the card of the user its "uin" names;
//   CmdCreateProject creates a project with the user as its creator and one of
//       its members; CmdApplyJoin keeps the user's request to join a project
//       (one per user and project);
//   CmdProjectDetails a project's details with its milestones (for its creator
//       also the requests to join), CmdProjectMembers its members;
//   CmdAddMembers adds members, CmdRemoveMembers removes members (the creator
//       alone), CmdChangeMemberJobs changes members' jobs (to the job the
//       request names where an entry has none);
//   CmdExitProject the user leaves a project (a creator hands it to the member
//       named); CmdUpdateProject changes a project's information,
//       CmdSaveMilestones replaces its milestones;
//   CmdRegisterFile registers a file uploaded to the object store, CmdFileList
//       lists a project's files newest first, CmdDeleteFile deletes a file (its
//       uploader alone).
// An unknown project, a user who is not a member where one must be, or a
// request that lacks what it needs is answered with result 1; a file deleted
// by another than its uploader with 2. Every other command is not the
// board's (answer() gives nothing). Thread-safe: the backend asks on its own
// thread, tests read from theirs.
namespace fake {

class ProjectBoard
{
public:
    using Clock = std::function<QDateTime()>;

    explicit ProjectBoard(Clock now = &QDateTime::currentDateTime);
    ~ProjectBoard();

    ProjectBoard(const ProjectBoard&) = delete;
    ProjectBoard& operator=(const ProjectBoard&) = delete;

    // The board's answer to a request, or nothing when the command is not its own.
    std::optional<Reply> answer(const Request& request);

    // Seeding. A user's card and friends (the card replaces one the board
    // holds, and so do the friends); a project with its members,
    // milestones and files (newest first); the recommended projects.
    void addUser(const pb_user_t_info& card, const pb_clt_t_friend& friends = pb_clt_t_friend());
    void addProject(const pb_prj_t_info& info, const std::vector<pb_prj_t_user>& members = {},
                    const std::vector<pb_prj_t_milestore>& milestones = {},
                    const std::vector<pb_prj_t_base_file>& files = {});
    void setRecommended(const pb_prj_t_recommend_prj& projects);

    // What the board holds now.
    std::optional<pb_prj_t_info> project(const QString& projectId) const;
    std::vector<pb_prj_t_user> members(const QString& projectId) const;
    std::vector<pb_prj_t_milestore> milestones(const QString& projectId) const;
    std::vector<pb_prj_t_base_file> files(const QString& projectId) const;
    std::vector<pb_prj_t_user> joinRequests(const QString& projectId) const;
    std::optional<pb_user_t_info> card(unsigned userId) const;

private:
    class State;
    std::unique_ptr<State> m_state;
};

} // namespace fake
