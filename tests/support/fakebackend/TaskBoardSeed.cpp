#include "TaskBoardSeed.h"

#include <google/protobuf/text_format.h>

#include <QDir>
#include <QFile>

#include <map>
#include <vector>

namespace fake {
namespace seed {
namespace {

// Commands whose answers come from the board once it holds the groups.
constexpr int kBoardCommands[] = {CmdGroupMessages, CmdRelatedGroup, CmdProjectGroups, CmdCreateTask,
                                  CmdUpdateTask,    CmdListTasks,    CmdGetTask,       CmdAddReport,
                                  CmdGetReports,    CmdGetViews,     CmdRemoveTask};

void shift(pb_prj_t_task_details& details, qint64 base)
{
    pb_prj_t_task& task = *details.mutable_f_task();
    if (task.has_f_task_begin())
        task.set_f_task_begin(int(base + task.f_task_begin()));
    if (task.has_f_task_end())
        task.set_f_task_end(int(base + task.f_task_end()));
    for (pb_prj_t_task_report& report : *details.mutable_f_report_list())
        report.set_f_report_time(int(base + report.f_report_time()));
    for (pb_prj_t_task_view& view : *details.mutable_f_view_list())
        view.set_f_time(int(base + view.f_time()));
}

} // namespace

bool loadTasks(const QString& folder, const QDate& startDay, TaskBoard& board, QString* error)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        *error = QStringLiteral("no such folder: %1").arg(folder);
        return false;
    }
    const qint64 base = startDay.startOfDay().toSecsSinceEpoch();
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile input(file.filePath());
        pb_prj_t_task_details details;
        if (!input.open(QIODevice::ReadOnly)
            || !google::protobuf::TextFormat::ParseFromString(input.readAll().toStdString(), &details)
            || details.f_task().f_task_id().empty()) {
            *error = QStringLiteral("%1 is no task record in text format").arg(file.filePath());
            return false;
        }
        shift(details, base);
        board.addTask(details);
    }
    return true;
}

void moveGroups(CannedReplies& replies, TaskBoard& board)
{
    const auto canned = [&replies](int command, const QString& key = QString()) {
        const CannedReply* found = replies.find(command, key);
        return found ? found->message : pb_clt_t_user();
    };
    const pb_clt_t_user signIn = canned(CmdUserData);
    const pb_clt_t_user groups = canned(CmdProjectGroups);
    std::map<std::string, QString> projectOfGroup;
    for (const pb_prj_t_info& project : signIn.f_prj_list().f_prjs())
        projectOfGroup[project.f_group_id()] = QString::fromStdString(project.f_prj_id());
    for (const pb_clt_t_group_item& group : groups.f_prj_record_group().f_im_group()) {
        const auto project = projectOfGroup.find(group.f_group_id());
        if (project == projectOfGroup.end())
            continue;
        const QString groupId = QString::fromStdString(group.f_group_id());
        pb_im_t_msg page = canned(CmdGroupMessages, groupId).f_im_msg();
        if (page.f_group_id() != group.f_group_id())
            page = canned(CmdGroupMessages).f_im_msg();
        std::vector<pb_im_t_msg_item> messages;
        if (page.f_group_id() == group.f_group_id())
            messages.assign(page.f_msg().begin(), page.f_msg().end());
        board.addGroup(project->second, group, messages);
    }
    for (int command : kBoardCommands)
        replies.remove(command);
}

} // namespace seed
} // namespace fake
