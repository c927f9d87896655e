#pragma once

#include "CannedReplies.h"
#include "ProjectBoard.h"
#include "TaskBoard.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

// The demo's backend: a sample folder's world kept for one run. Its users,
// projects and cloud files live on a project board, its tasks and message
// groups on a task board, and the rest of its replies stay canned:
//   backend/  the sign-in synchronisation (CmdUserData: the user's card and
//             friends, the user's projects, the recommended projects), per
//             project "<command>-<id>.txt" of CmdProjectDetails (details,
//             milestones), CmdProjectMembers (members) and CmdFileList
//             (files), and per person "<command>-<uin>.txt" of CmdFriendCard
//             (the card anyone may ask for), besides any other canned reply;
//   feed/     the groups of the projects (CmdProjectGroups) and their pages
//             (CmdGroupMessages, or "<command>-<group id>.txt" of it), their
//             times counted as the tasks' (see seed::moveGroups);
//   tasks/    the task records (see seed::loadTasks).
// A project of the user's list without members of its own has the user
// alone. Seeded tasks leave their history in the own groups of the users
// they concern; a project created during the run gets a message group.
// Thread-safe as its boards are.
namespace fake {

class SampleBackend
{
public:
    using Clock = std::function<QDateTime()>;

    explicit SampleBackend(Clock now = &QDateTime::currentDateTime);

    // Loads the sample folder, its task and feed times counted from startDay; false,
    // with the cause in error, on a missing folder or a bad file.
    bool load(const QString& folder, const QDate& startDay, QString* error);

    // The answer to any request: the project board's, the task board's, the
    // canned reply, or an empty answer.
    Reply answer(const Request& request);
    void install(FakeBackend& backend);

    ProjectBoard& projects() { return m_projects; }
    TaskBoard& tasks() { return m_tasks; }

private:
    ProjectBoard m_projects;
    TaskBoard m_tasks;
    CannedReplies m_replies;
};

namespace seed {

// The users and projects of canned replies (see SampleBackend) onto the
// board; the replies the board answers from now on are taken out.
void moveProjects(CannedReplies& replies, ProjectBoard& board);

} // namespace seed
} // namespace fake
