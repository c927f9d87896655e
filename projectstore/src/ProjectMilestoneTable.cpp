#include "details/ProjectMilestoneTable.h"

#include "details/IteratorHolder.h"
#include "details/LocalTables.h"
#include "details/SharedSession.h"

#include "IProjectInfo.h"
#include "ORMSession.h"
#include "TextColumns.h"

using localtables::kProjectMilestones;

void ProjectMilestoneTable::save(const QString& projectId, Iterator<ProjectMilestone>* milestones)
{
    IteratorHolder<Iterator<ProjectMilestone>> walk(milestones);
    SessionLock lock;
    deleteProjectRows(kProjectMilestones, projectId);
    if (!walk)
        return;
    ostrel::InsertSQL insert(ostrel::SqlTable(kProjectMilestones), false);
    for (ProjectMilestone* milestone = walk->current(); milestone; milestone = walk->next()) {
        ostrel::SetLocalText(insert["project_id"], projectId);
        ostrel::SetLocalText(insert["proejct_event"], milestone->event);
        insert["end_date"].Set(milestone->date.toInt());
        insert.Execute_e(m_session);
    }
}

void ProjectMilestoneTable::load(IProjectInfo& project)
{
    SessionLock lock;
    ostrel::DBRecord record;
    if (!selectProjectRows(kProjectMilestones, project.projectId(), record))
        return;
    project.clearMilestones();
    for (; !record.IsEOF(); record.MoveNext()) {
        ProjectMilestone milestone;
        milestone.event = ostrel::LocalText(record.GetVal("proejct_event"));
        milestone.date = PackedDate::fromInt(record.GetVal("end_date").GetInt());
        project.addMilestone(milestone);
    }
}
