/*
 * Maps a plan record onto the project-plan table. The getters read named columns and fall back to
 * a default, dates go through the packed-date column helpers, and flags are stored as integers.
 * newPlanRecord() makes an empty record for queries to fill. createPlan() fills a new one with a
 * fresh id and today's date, ready to be saved. createTask() makes a task bound to this plan's id.
 */
#include "details/PlanInfoImpl.h"

#include "details/LocalTables.h"
#include "details/PackedDateColumn.h"
#include "details/PlanTask.h"

#include <QUuid>

namespace {

namespace plancolumn {
const QString planId = QStringLiteral("plan_id");
const QString projectId = QStringLiteral("project_id");
const QString name = QStringLiteral("plan_name");
const QString type = QStringLiteral("plan_type");
const QString begin = QStringLiteral("begin_date");
const QString end = QStringLiteral("end_date");
const QString creator = QStringLiteral("creator");
const QString enableEdit = QStringLiteral("enable_edit");
const QString enableComment = QStringLiteral("enable_comment");
const QString createDate = QStringLiteral("create_date");
} // namespace plancolumn

} // namespace

const char* PlanInfoImpl::relativeTable() const
{
    return localtables::projectPlans().name;
}

const QStringList& PlanInfoImpl::primaryKeys() const
{
    return localtables::projectPlans().keys;
}

const QStringList& PlanInfoImpl::queryFields() const
{
    return localtables::projectPlans().columns;
}

QString PlanInfoImpl::planId() const
{
    // Empty text when the record holds no plan id.
    return getValue_T<QString>(plancolumn::planId, QString());
}

void PlanInfoImpl::setPlanName(const QString& name)
{
    setValue(plancolumn::name, name);
}

void PlanInfoImpl::setEnableEdit(bool enable)
{
    setValue(plancolumn::enableEdit, enable);
}

void PlanInfoImpl::setEnableComment(bool enable)
{
    setValue(plancolumn::enableComment, enable);
}

QString PlanInfoImpl::planName() const
{
    return getValue_T<QString>(plancolumn::name, QString());
}

int PlanInfoImpl::planType() const
{
    // -1 when the column holds nothing, so a missing type is told apart from type 0.
    return getValue_T<int>(plancolumn::type, -1);
}

PackedDate PlanInfoImpl::beginDate() const
{
    return packedDateColumn(*this, plancolumn::begin);
}

PackedDate PlanInfoImpl::endDate() const
{
    return packedDateColumn(*this, plancolumn::end);
}

bool PlanInfoImpl::enableEdit() const
{
    return flag(plancolumn::enableEdit);
}

bool PlanInfoImpl::enableComment() const
{
    return flag(plancolumn::enableComment);
}

QString PlanInfoImpl::creator() const
{
    return getValue_T<QString>(plancolumn::creator, QString());
}

PackedDate PlanInfoImpl::createDate() const
{
    return packedDateColumn(*this, plancolumn::createDate);
}

IDVNPlanTask* PlanInfoImpl::createTask(const QString& sponsor, const QString& desc, const PackedDate& begin,
                                       const PackedDate& end)
{
    // The task takes the plan id that this record holds at the time of the call, so a plan read
    // back from the store should be used rather than an unfilled record.
    return createPlanTask(sponsor, desc, begin, end, planId());
}

// Flags are booleans in memory and integers in the table.
bool PlanInfoImpl::flag(const QString& column) const
{
    QVariant value;
    // False both when the column is missing and when it holds 0; any non-zero integer, for example
    // 2, counts as true.
    return getValue(column, value) && value.toInt() != 0;
}

IPlanInfo* newPlanRecord()
{
    return new BaseImpl<PlanInfoImpl>();
}

IPlanInfo* createPlan(const QString& projectId, const QString& creator, int planType, PackedDate begin,
                      PackedDate end)
{
    IPlanInfo* plan = newPlanRecord();
    ostrel::IORMObejct& row = *plan->ormObject();
    row.setValue(plancolumn::projectId, projectId);
    row.setValue(plancolumn::creator, creator);
    row.setValue(plancolumn::type, planType);
    setPackedDateColumn(row, plancolumn::begin, begin);
    setPackedDateColumn(row, plancolumn::end, end);
    // The key is a new UUID in text form, so a plan made on this machine gets a unique id without
    // asking the backend.
    row.setValue(plancolumn::planId, QUuid::createUuid().toString());
    // The create date is today's local date as a whole date, stored as marker 3 in the packed
    // integer.
    setPackedDateColumn(row, plancolumn::createDate, PackedDate::fromDate(QDate::currentDate()));
    return plan;
}
