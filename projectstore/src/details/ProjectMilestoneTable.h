#pragma once

#include "ProjectStoreGlobal.h"
#include "details/ProjectRowsTable.h"

#include "Iterator.h"
#include "ProjectValues.h"

class IProjectInfo;

// The milestones of each project in tb_project_milestones.
class PROJECTSTORE_TEST_EXPORT ProjectMilestoneTable : public ProjectRowsTable
{
public:
    using ProjectRowsTable::ProjectRowsTable;

    // Replaces the project's rows by the milestones, in walk order; takes the
    // iterator over and releases it, also when a statement throws
    // (std::exception; what was written before it stays).
    void save(const QString& projectId, Iterator<ProjectMilestone>* milestones);
    // Replaces the project's milestones by its rows; a failed read is logged
    // and leaves them as they were.
    void load(IProjectInfo& project);
};
