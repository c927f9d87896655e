#pragma once

#include "IPlanInfo.h"

// The plan over tb_project_plans. Factories create BaseImpl<PlanInfoImpl>.
class PlanInfoImpl : public KXDataBaseImpl<IPlanInfo>
{
public:
    const char* relativeTable() const override;
    const QStringList& primaryKeys() const override;
    const QStringList& queryFields() const override;

    QString planId() const override;
    void setPlanName(const QString& name) override;
    void setEnableEdit(bool enable) override;
    void setEnableComment(bool enable) override;
    QString planName() const override;
    int planType() const override;
    PackedDate beginDate() const override;
    PackedDate endDate() const override;
    bool enableEdit() const override;
    bool enableComment() const override;
    QString creator() const override;
    PackedDate createDate() const override;

    IDVNPlanTask* createTask(const QString& sponsor, const QString& desc, const PackedDate& begin,
                             const PackedDate& end) override;

private:
    bool flag(const QString& column) const;
};

// A new, empty plan; the caller releases it.
IPlanInfo* newPlanRecord();
// A new plan of the project made today by creator, with a braced id. Stored
// nowhere yet.
IPlanInfo* createPlan(const QString& projectId, const QString& creator, int planType, PackedDate begin,
                      PackedDate end);
