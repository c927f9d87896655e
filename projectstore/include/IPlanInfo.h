#pragma once

#include "IDVNData.h"
#include "PackedDate.h"
#include "ProjectStoreGlobal.h"

#include <QString>

class IDVNPlanTask;

// A plan of a project over a span of days, kept only locally
// (tb_project_plans). Getters of absent columns give "", -1 (type), false or
// the zero date. The project, type, dates, creator and creation day are set
// when the plan is made. A plan cannot be restored: restore() and snapshot()
// throw std::exception ("un implement restore").
class PROJECTSTORE_EXPORT IPlanInfo : public IDVNData
{
public:
    virtual QString planId() const = 0;
    virtual void setPlanName(const QString& name) = 0;
    virtual void setEnableEdit(bool enable) = 0;
    virtual void setEnableComment(bool enable) = 0;
    virtual QString planName() const = 0;
    virtual int planType() const = 0;
    virtual PackedDate beginDate() const = 0;
    virtual PackedDate endDate() const = 0;
    virtual bool enableEdit() const = 0;
    virtual bool enableComment() const = 0;
    virtual QString creator() const = 0;
    virtual PackedDate createDate() const = 0;

    // A new task of this plan (a braced id, made now), stored nowhere yet.
    // The caller releases it.
    virtual IDVNPlanTask* createTask(const QString& sponsor, const QString& desc, const PackedDate& begin,
                                     const PackedDate& end) = 0;
};
