#pragma once

#include "details/TaskStoragerBase.h"

#include "IPlanDataStorager.h"

// The tasks of every plan in tb_plan_tasks, with their members; local only.
class PlanTaskStorager : public TaskStoragerBase<IDVNPlanTask, IDVNPlanTaskStorager>
{
public:
    using TaskStoragerBase::TaskStoragerBase;

    // Deletes the task's row, then its member rows; false when either fails
    // (a failed row delete keeps the members).
    bool remove(IDVNPlanTask* task) override;

    bool enumTasks(const QString& planId, QList<IDVNPlanTask*>& tasks) override;
    bool saveTasks(const QString& planId, const QList<IDVNPlanTask*>& tasks) override;
};
