#pragma once

#include "ProjectStoreGlobal.h"
#include "details/ProjectRowsTable.h"

#include "Iterator.h"
#include "ProjectValues.h"

class IProjectInfo;

// The calendar entries of each project in tb_project_calendars.
class PROJECTSTORE_TEST_EXPORT ProjectCalendarTable : public ProjectRowsTable
{
public:
    using ProjectRowsTable::ProjectRowsTable;

    // As ProjectMilestoneTable::save, for calendar entries.
    void save(const QString& projectId, Iterator<ProjectCalendarInfo>* entries);
    void load(IProjectInfo& project);
};
