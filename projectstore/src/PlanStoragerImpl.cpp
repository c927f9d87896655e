/*
 * Reads plans from the local store, each query under the session lock. getPlan() looks a plan up
 * by id and releases the record when the query fails; enumPlans() iterates over the plans of one
 * project.
 */
#include "details/PlanStoragerImpl.h"

#include "details/PlanInfoImpl.h"

IPlanInfo* PlanStoragerImpl::getPlan(const QString& planId)
{
    IPlanInfo* plan = newPlanRecord();
    plan->ormObject()->setValue(QStringLiteral("plan_id"), planId);
    SessionLock lock;
    // A non-zero result means no row or an error: the half-filled record is released and null is
    // returned.
    if (session()->querySingle(*plan->ormObject()) != 0) {
        plan->release();
        return nullptr;
    }
    return plan;
}

Iterator<IPlanInfo*>* PlanStoragerImpl::enumPlans(const QString& projectId)
{
    ostrel::SqlFilter filter("project_id");
    filter.equal(ostrel::VarValue(projectId));
    Iterator<IPlanInfo*>* plans = nullptr;
    SessionLock lock;
    // Any non-zero result gives null.
    if (session()->queryIterator<IPlanInfo, IPlanInfo>(&filter, &plans, &newPlanRecord) != 0)
        return nullptr;
    return plans;
}
