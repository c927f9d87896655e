#pragma once

#include "IDVNTask.h"
#include "IDataStorager.h"
#include "IPlanInfo.h"
#include "Iterator.h"
#include "ProjectStoreGlobal.h"

#include <QList>
#include <QString>

// The plans of every project, kept only locally (ProjectManager's ST_PLAN).
// create() inserts, update() writes the whole row, remove() deletes it.
class PROJECTSTORE_EXPORT IPlanDataStorager : public IDataStorager<IPlanInfo>
{
public:
    // The stored plan with that id, or null. The caller releases it.
    virtual IPlanInfo* getPlan(const QString& planId) = 0;
    // Every plan of the project; null when the table cannot be read. The
    // iterator owns the plans: releasing it releases them.
    virtual Iterator<IPlanInfo*>* enumPlans(const QString& projectId) = 0;
};

// The tasks of every plan, kept only locally (ProjectManager's ST_PLAN_TASK).
// create() and update() write the task's members, then its row, all or
// nothing; remove() deletes the row, then its members; saveList() writes rows
// only.
class PROJECTSTORE_EXPORT IDVNPlanTaskStorager : public IDataStorager<IDVNPlanTask>
{
public:
    // Appends the plan's tasks with their members after what the list holds;
    // false (nothing appended) when the table cannot be read. The caller
    // releases every task appended.
    virtual bool enumTasks(const QString& planId, QList<IDVNPlanTask*>& tasks) = 0;
    // Replaces every task of the plan by these, with their members, in one
    // transaction: false leaves the plan's tasks as they were.
    virtual bool saveTasks(const QString& planId, const QList<IDVNPlanTask*>& tasks) = 0;
};
