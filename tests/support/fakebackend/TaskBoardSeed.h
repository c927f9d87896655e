#pragma once

#include "CannedReplies.h"
#include "TaskBoard.h"

#include <QDateTime>
#include <QString>

// Fills a task board from text files (protobuf text format), so that a demo
// backend starts with tasks whose dates follow the day it starts on.
namespace fake {
namespace seed {

// Every "*.txt" of folder, in name order, is one pb_prj_t_task_details whose
// times (the task's begin and end, each report's time, each reader's time) are
// seconds from the start of startDay in local time. False, with a message in
// error, on a file that is not such a record.
bool loadTasks(const QString& folder, const QDate& startDay, TaskBoard& board, QString* error);

// The projects' message groups of canned replies: each group that the groups
// reply (CmdProjectGroups) names joins the project whose entry in the sign-in
// synchronisation (CmdUserData) carries its id, with the messages of its page
// reply (CmdGroupMessages: "<command>-<group id>", or the command's own reply
// when that is of this group). The replies
// the board answers from now on are taken out of replies.
void moveGroups(CannedReplies& replies, TaskBoard& board);

} // namespace seed
} // namespace fake
