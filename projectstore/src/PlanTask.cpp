/*
 * Maps a plan task onto the plan-task table through the shared task column names, with its dates
 * stored as packed-date integers. newPlanTaskRecord() makes an empty record. createPlanTask()
 * fills a new one for saving, and planTaskFromColumns() wraps columns already read.
 */
#include "details/PlanTask.h"

#include "details/LocalTables.h"
#include "details/PackedDateColumn.h"

#include <QUuid>

const char* PlanTask::relativeTable() const
{
    return localtables::planTasks().name;
}

const QStringList& PlanTask::primaryKeys() const
{
    return localtables::planTasks().keys;
}

const QStringList& PlanTask::queryFields() const
{
    return localtables::planTasks().columns;
}

QString PlanTask::sponsorId() const
{
    return getValue_T<QString>(taskcolumn::sponsor, QString());
}

QString PlanTask::wps() const
{
    return getValue_T<QString>(taskcolumn::wps, QString());
}

void PlanTask::setWps(const QString& wps)
{
    setValue(taskcolumn::wps, wps);
}

PackedDate PlanTask::beginDate() const
{
    return packedDateColumn(*this, taskcolumn::begin);
}

void PlanTask::setBeginDate(PackedDate date)
{
    setPackedDateColumn(*this, taskcolumn::begin, date);
}

PackedDate PlanTask::endDate() const
{
    return packedDateColumn(*this, taskcolumn::end);
}

void PlanTask::setEndDate(PackedDate date)
{
    setPackedDateColumn(*this, taskcolumn::end, date);
}

IDVNPlanTask* newPlanTaskRecord()
{
    return new BaseImpl<PlanTask>();
}

IDVNPlanTask* createPlanTask(const QString& sponsor, const QString& desc, const PackedDate& begin,
                             const PackedDate& end, const QString& planId)
{
    IDVNPlanTask* task = newPlanTaskRecord();
    ostrel::IORMObejct& row = *task->ormObject();
    row.setValue(taskcolumn::sponsor, sponsor);
    // The description and the dates go through the task's own setters, so the dates are stored in
    // their packed integer form.
    task->setTaskDesc(desc);
    // The creation time is the local time at this moment, as a QDateTime.
    row.setValue(taskcolumn::createTime, QDateTime::currentDateTime());
    // A fresh UUID in text form is the task's key, so two new tasks never share a row.
    row.setValue(taskcolumn::taskId, QUuid::createUuid().toString());
    task->setBeginDate(begin);
    task->setEndDate(end);
    row.setValue(taskcolumn::planId, planId);
    return task;
}

IDVNPlanTask* planTaskFromColumns(const ostrel::ORMColumnMap& columns)
{
    IDVNPlanTask* task = newPlanTaskRecord();
    // The given columns replace the record's column map whole; nothing checks that they belong to
    // this table.
    task->ormObject()->rMetaData() = columns;
    return task;
}
