/*
 * Describes each local table that the storagers read and write: its name, its key columns and the
 * columns a query reads. Each accessor builds its table once, on the first call, as a
 * function-local static, and returns a reference to that one object. Record classes such as
 * PlanInfoImpl and PlanTask return its name, keys and columns from relativeTable(), primaryKeys()
 * and queryFields().
 */
#include "details/LocalTables.h"

namespace localtables {

const LocalTable& projects()
{
    static const LocalTable table{
        "tb_projects",
        {"project_id"},
        {"project_id", "f_prj_name", "f_add_time", "f_creater_uin", "f_prj_type", "f_province", "f_city",
         "f_prj_address", "f_floor_area", "f_jianzhu_danwei", "f_shigong_danwei", "f_fenbao_danwei",
         "f_jianli_danwei", "f_prj_end", "f_prj_begin", "f_member_count"}};
    return table;
}

const LocalTable& projectPlans()
{
    static const LocalTable table{
        "tb_project_plans",
        {"plan_id"},
        {"project_id", "plan_id", "plan_name", "plan_type", "begin_date", "end_date", "creator", "enable_edit",
         "enable_comment", "create_date"}};
    return table;
}

const LocalTable& planTasks()
{
    static const LocalTable table{
        "tb_plan_tasks",
        {"f_task_id"},
        {"plan_id", "f_task_id", "f_task_desc", "f_task_begin", "f_task_end", "f_sponsor", "create_time", "wps"}};
    return table;
}

const LocalTable& projectTasks()
{
    static const LocalTable table{
        "tb_project_tasks",
        {"f_task_id"},
        {"f_prj_id", "f_task_id", "f_task_desc", "f_task_begin", "f_task_end", "f_sponsor", "create_time",
         "f_task_status", "f_task_desc_type", "f_task_type", "f_position"}};
    return table;
}

const LocalTable& taskMembers()
{
    // The key pairs the task with the user, but user_id is the only column that a query reads
    // back.
    static const LocalTable table{"tb_task_members", {"f_task_id", "user_id"}, {"user_id"}};
    return table;
}

} // namespace localtables
