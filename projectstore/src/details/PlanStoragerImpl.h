#pragma once

#include "details/DataStoragerBase.h"

#include "IPlanDataStorager.h"

// The plans of every project in tb_project_plans; local only.
class PlanStoragerImpl : public DataStoragerBase<IPlanInfo, IPlanDataStorager>
{
public:
    using DataStoragerBase::DataStoragerBase;

    IPlanInfo* getPlan(const QString& planId) override;
    Iterator<IPlanInfo*>* enumPlans(const QString& projectId) override;
};
