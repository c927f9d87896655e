#pragma once

#include "details/TaskInfoImpl.h"

#include "ORMObject.h"

// The plan task over tb_plan_tasks: whole-day dates and the sponsor's user id.
// Factories create BaseImpl<PlanTask>.
class PlanTask : public TaskInfoImpl<IDVNPlanTask>
{
public:
    const char* relativeTable() const override;
    const QStringList& primaryKeys() const override;
    const QStringList& queryFields() const override;

    QString sponsorId() const override;
    QString wps() const override;
    void setWps(const QString& wps) override;
    PackedDate beginDate() const override;
    void setBeginDate(PackedDate date) override;
    PackedDate endDate() const override;
    void setEndDate(PackedDate date) override;
};

// A new, empty plan task; the caller releases it.
IDVNPlanTask* newPlanTaskRecord();
// A new task of the plan by sponsor with that description and those days,
// made now, with a braced id. Stored nowhere yet.
IDVNPlanTask* createPlanTask(const QString& sponsor, const QString& desc, const PackedDate& begin,
                             const PackedDate& end, const QString& planId);
// A new plan task holding a copy of those columns and nothing else.
IDVNPlanTask* planTaskFromColumns(const ostrel::ORMColumnMap& columns);
