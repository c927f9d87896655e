#pragma once

#include "CannedReplies.h"
#include "TaskBoard.h"

#include <QDateTime>
#include <QString>

namespace google {
namespace protobuf {
class Message;
} // namespace protobuf
} // namespace google

// Fills a task board from text files (protobuf text format), so that a demo
// backend starts with tasks and message groups whose dates follow the day it
// starts on.
namespace fake {
namespace seed {

// Dates a record of a sample folder: every time in it, at any depth (a
// task's begin and end, a report's time, a reader's time, a message's
// sending time), counts seconds from the start of startDay in local time and
// becomes seconds since the epoch. Times not set stay unset.
void dateFrom(const QDate& startDay, google::protobuf::Message& record);

// Every "*.txt" of folder, in name order, is one pb_prj_t_task_details, dated
// from startDay (dateFrom). False, with a message in error, on a file that
// is not such a record.
bool loadTasks(const QString& folder, const QDate& startDay, TaskBoard& board, QString* error);

// The projects' message groups of canned replies: each group that the groups
// reply (CmdProjectGroups) names joins the project whose entry in the sign-in
// synchronisation (CmdUserData) carries its id, with the messages of its page
// reply (CmdGroupMessages: "<command>-<group id>", or the command's own reply
// when that is of this group), dated from startDay (dateFrom). The replies
// the board answers from now on are taken out of replies.
void moveGroups(CannedReplies& replies, const QDate& startDay, TaskBoard& board);

} // namespace seed
} // namespace fake
