/*
 * Builds the plan, plan-task and project-task storagers, in that order, all sharing the one
 * session passed in.
 */
#include "details/StoragerTable.h"

#include "details/PlanStoragerImpl.h"
#include "details/PlanTaskStorager.h"
#include "details/PrjTaskStorager.h"

std::array<std::shared_ptr<IVestigialStorager>, 3> makePlanAndTaskStoragers(const SharedSession& session)
{
    return {std::make_shared<PlanStoragerImpl>(session), std::make_shared<PlanTaskStorager>(session),
            std::make_shared<PrjTaskStorager>(session)};
}
