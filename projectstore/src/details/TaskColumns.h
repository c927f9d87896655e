#pragma once

#include <QString>

// Column names of the task tables (tb_project_tasks, tb_plan_tasks,
// tb_task_members), which are also the keys of a task's column map.
namespace taskcolumn {

inline const QString taskId = QStringLiteral("f_task_id");
inline const QString projectId = QStringLiteral("f_prj_id");
inline const QString planId = QStringLiteral("plan_id");
inline const QString desc = QStringLiteral("f_task_desc");
inline const QString descType = QStringLiteral("f_task_desc_type");
inline const QString type = QStringLiteral("f_task_type");
inline const QString status = QStringLiteral("f_task_status");
inline const QString begin = QStringLiteral("f_task_begin");
inline const QString end = QStringLiteral("f_task_end");
inline const QString sponsor = QStringLiteral("f_sponsor");
inline const QString createTime = QStringLiteral("create_time");
inline const QString position = QStringLiteral("f_position");
inline const QString wps = QStringLiteral("wps");
inline const QString userId = QStringLiteral("user_id");

} // namespace taskcolumn
