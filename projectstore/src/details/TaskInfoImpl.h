#pragma once

#include "details/TaskColumns.h"

#include "IDVNTask.h"

// What plan tasks and project tasks implement alike (T is IDVNPrjTask or
// IDVNPlanTask): the id, description and creation time columns, and the
// member list beside the columns.
template <class T>
class TaskInfoImpl : public KXDataBaseImpl<T>
{
public:
    QString taskId() const override { return this->template getValue_T<QString>(taskcolumn::taskId, QString()); }
    QDateTime createTime() const override
    {
        return this->template getValue_T<QDateTime>(taskcolumn::createTime, QDateTime());
    }
    QString taskDesc() const override { return this->template getValue_T<QString>(taskcolumn::desc, QString()); }
    void setTaskDesc(const QString& desc) override { this->setValue(taskcolumn::desc, desc); }

    void addMember(const ProjectMember& member) override { m_members.append(member); }
    const QList<ProjectMember>& members() const override { return m_members; }
    void clearMembers() override { m_members.clear(); }

private:
    QList<ProjectMember> m_members;
};
