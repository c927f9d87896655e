#pragma once

#include "FakeBackend.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The backend's side of tasks and work reports, kept in memory, together with
// the projects' message groups the feed reads and each user's group of the
// records that concern that user (its id "<a>_<b>" of the user's number and
// 10000, the smaller first):
//   CmdCreateTask stores a new task (ids and begin time given here) and
//       answers with it; CmdUpdateTask changes the fields a request carries,
//       CmdRemoveTask removes the task;
//   CmdListTasks lists a project's tasks, CmdGetTask answers one task (2: no
//       such task), CmdGetReports a task's reports newest first, CmdGetViews
//       its readers (positions from 1); CmdAddReport stores a report under
//       an id that no other report has had, seeded or made by an earlier run
//       of the backend (whose reports the program keeps);
//   CmdProjectGroups answers the groups of project ids, CmdRelatedGroup the
//       requesting user's own group, CmdGroupMessages a range of a group's
//       messages.
// After CmdCreateTask and CmdAddReport a task or report record joins the
// project's group, and one joins the own group of each user it concerns: a new
// task its sponsor's (who may remind the receivers) and its receivers' (who
// may acknowledge it), a report the sponsor's and the receivers' but the
// reporter's. The records
// of the project's group and of the requesting user's own group are pushed.
// Every other command is not the board's (answer() gives nothing).
// Thread-safe: the backend asks on its own thread, tests read from theirs.
namespace fake {

class TaskBoard
{
public:
    using Clock = std::function<QDateTime()>;

    explicit TaskBoard(Clock now = &QDateTime::currentDateTime);
    ~TaskBoard();

    TaskBoard(const TaskBoard&) = delete;
    TaskBoard& operator=(const TaskBoard&) = delete;

    // The board's answer to a request, or nothing when the command is not its own.
    std::optional<Reply> answer(const Request& request);
    // Answers the backend's requests: the board's commands from the board,
    // every other one with an empty answer.
    void install(FakeBackend& backend);

    // Seeding. A task keeps the reports and readers of its details.
    void addTask(const pb_prj_t_task_details& details);
    // A project's message group: its information (id, latest and initial
    // sequence) and the messages it holds.
    void addGroup(const QString& projectId, const pb_clt_t_group_item& group,
                  const std::vector<pb_im_t_msg_item>& messages = {});

    // Adds the records of the tasks held so far (their creation, their
    // reports), oldest first, to the own groups of the users they concern, as
    // if the tasks had come through the board: seeded tasks get their history.
    void relateTasks();

    // The id of a user's own group.
    static QString relatedGroupId(const QString& userId);

    // What the board holds now.
    std::optional<pb_prj_t_task> task(const QString& taskId) const;
    std::vector<pb_prj_t_task> tasks(const QString& projectId) const;
    std::vector<pb_prj_t_task_report> reports(const QString& taskId) const;  // newest first
    std::vector<pb_im_t_msg_item> messages(const QString& groupId) const;

private:
    class State;
    std::unique_ptr<State> m_state;
};

} // namespace fake
