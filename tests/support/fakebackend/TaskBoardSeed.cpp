/*
 * Turns sample text files and canned replies into task-board contents, with every time moved from
 * an offset within a day to seconds since the epoch. addToTimes walks a protobuf record by
 * reflection and adds a base to its named time fields at any depth; dateFrom supplies the start of
 * a given day as that base. loadTasks parses, dates and adds one task per file. moveGroups takes
 * the project groups and their message pages out of the canned replies into the board, then drops
 * the board's commands from the replies so that the board answers them from then on.
 */
#include "TaskBoardSeed.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>

#include <QDir>
#include <QFile>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace fake {
namespace seed {
namespace {

// Commands whose answers come from the board once it holds the groups.
constexpr int kBoardCommands[] = {CmdGroupMessages, CmdRelatedGroup, CmdProjectGroups, CmdCreateTask,
                                  CmdUpdateTask,    CmdListTasks,    CmdGetTask,       CmdAddReport,
                                  CmdGetReports,    CmdGetViews,     CmdRemoveTask};

// The fields of sample records that hold a time: a task's begin and end
// (pb_prj_t_task, pb_im_t_msg_task), a report's time, a reader's time and a
// message's sending time.
const std::set<std::string> kSampleTimeFields = {"f_task_begin", "f_task_end", "f_report_time", "f_time",
                                                 "f_send_time"};

// ListFields yields only the fields that are set, so a time field that is not set is never shifted
// and stays unset.
void addToTimes(qint64 base, google::protobuf::Message& record)
{
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Reflection* reflection = record.GetReflection();
    std::vector<const FieldDescriptor*> fields;
    reflection->ListFields(record, &fields); // the fields that are set
    for (const FieldDescriptor* field : fields) {
        // Singular message fields recurse through MutableMessage, repeated ones element by
        // element, so times nested in reports, readers or messages are reached too.
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (!field->is_repeated()) {
                addToTimes(base, *reflection->MutableMessage(&record, field));
                continue;
            }
            for (int i = 0; i < reflection->FieldSize(record, field); ++i)
                addToTimes(base, *reflection->MutableRepeatedMessage(&record, field, i));
        } else if (field->cpp_type() == FieldDescriptor::CPPTYPE_INT32 && !field->is_repeated()
                   && kSampleTimeFields.count(field->name())) {
            // A stored 3600 with base B becomes B + 3600, one hour after the start of the day.
            reflection->SetInt32(&record, field, int(base + reflection->GetInt32(record, field)));
        }
    }
}

} // namespace

void dateFrom(const QDate& startDay, google::protobuf::Message& record)
{
    // QDate::startOfDay works in local time, so a sample time of 0 means local midnight of
    // startDay.
    addToTimes(startDay.startOfDay().toSecsSinceEpoch(), record);
}

bool loadTasks(const QString& folder, const QDate& startDay, TaskBoard& board, QString* error)
{
    const QDir dir(folder);
    // Only a missing folder is an error here; an existing folder without "*.txt" files loads
    // nothing and still returns true.
    if (!dir.exists()) {
        *error = QStringLiteral("no such folder: %1").arg(folder);
        return false;
    }
    // Name order fixes the order in which tasks reach the board, whatever order the file system
    // lists them in.
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile input(file.filePath());
        pb_prj_t_task_details details;
        // A file that cannot be opened, does not parse, or has an empty task id ends the load;
        // tasks taken from earlier files stay on the board.
        if (!input.open(QIODevice::ReadOnly)
            || !google::protobuf::TextFormat::ParseFromString(input.readAll().toStdString(), &details)
            || details.f_task().f_task_id().empty()) {
            *error = QStringLiteral("%1 is no task record in text format").arg(file.filePath());
            return false;
        }
        // Dated before it is added, so the board only ever holds epoch times.
        dateFrom(startDay, details);
        board.addTask(details);
    }
    return true;
}

void moveGroups(CannedReplies& replies, const QDate& startDay, TaskBoard& board)
{
    // A reply that is missing gives an empty pb_clt_t_user, so without a sign-in or a groups reply
    // no group is moved.
    const auto canned = [&replies](int command, const QString& key = QString()) {
        const CannedReply* found = replies.find(command, key);
        return found ? found->message : pb_clt_t_user();
    };
    const pb_clt_t_user signIn = canned(CmdUserData);
    const pb_clt_t_user groups = canned(CmdProjectGroups);
    std::map<std::string, QString> projectOfGroup;
    // Maps each group id to the project that carries it in the sign-in reply's project list.
    for (const pb_prj_t_info& project : signIn.f_prj_list().f_prjs())
        projectOfGroup[project.f_group_id()] = QString::fromStdString(project.f_prj_id());
    for (const pb_clt_t_group_item& group : groups.f_prj_record_group().f_im_group()) {
        const auto project = projectOfGroup.find(group.f_group_id());
        // Groups that no project carries are skipped.
        if (project == projectOfGroup.end())
            continue;
        const QString groupId = QString::fromStdString(group.f_group_id());
        pb_im_t_msg page = canned(CmdGroupMessages, groupId).f_im_msg();
        // The reply keyed by the group id is preferred; when it names another group, or none, the
        // command's unkeyed reply is tried.
        if (page.f_group_id() != group.f_group_id())
            page = canned(CmdGroupMessages).f_im_msg();
        dateFrom(startDay, page);
        std::vector<pb_im_t_msg_item> messages;
        // If neither page names this group, the group still joins the board, but with no messages.
        if (page.f_group_id() == group.f_group_id())
            messages.assign(page.f_msg().begin(), page.f_msg().end());
        board.addGroup(project->second, group, messages);
    }
    // Removed even when no group was moved, so every board command is then answered by the board
    // and not by a canned file.
    for (int command : kBoardCommands)
        replies.remove(command);
}

} // namespace seed
} // namespace fake
