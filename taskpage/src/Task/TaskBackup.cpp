/*
 * Copies a project task's columns into a private task object it owns and releases, and keeps
 * copies of the task's receivers, sponsor and attachments; restoreInto writes all of them back.
 */
#include "Task/TaskBackup.h"

#include "IDVNTask.h"

TaskBackup::TaskBackup(IDVNPrjTask* task)
    : m_columns(createPrjTaskFromPb(pb_prj_t_task()))
    , m_receivers(task->members())
    , m_sponsor(task->sponsor())
    , m_attachments(task->attachments())
{
    m_columns->copyFrom(task);
}

TaskBackup::~TaskBackup()
{
    m_columns->release();
}

void TaskBackup::restoreInto(IDVNPrjTask* task) const
{
    task->copyFrom(m_columns);
    task->clearMembers();
    for (const ProjectMember& member : m_receivers)
        task->addMember(member);
    task->setSponsor(m_sponsor);
    task->setAttachments(m_attachments);
}
