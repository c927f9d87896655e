#pragma once

#include <QStringList>

// The tables of the user's local database that records of the data layer are
// mapped onto: the table name, its key columns and the columns a query reads
// back (a record writes every column it holds, also those not read back).
struct LocalTable
{
    const char* name;
    QStringList keys;
    QStringList columns;
};

namespace localtables {

const LocalTable& projects();      // tb_projects: projects
const LocalTable& projectPlans();  // tb_project_plans: plans of a project
const LocalTable& planTasks();     // tb_plan_tasks: tasks of a plan
const LocalTable& projectTasks();  // tb_project_tasks: tasks of a project
const LocalTable& taskMembers();   // tb_task_members: the users of a task

// Tables written row by row with statements rather than through records: a
// project's rows are deleted and inserted again as a whole.
inline constexpr char kProjectMembers[] = "tb_project_members";
inline constexpr char kProjectMilestones[] = "tb_project_milestones";
inline constexpr char kProjectCalendars[] = "tb_project_calendars";

} // namespace localtables
