#pragma once

#include "ProjectStoreGlobal.h"
#include "details/ProjectRowsTable.h"

#include "ProjectValues.h"

#include <QList>

class IProjectInfo;

// The members of each project in tb_project_members.
class PROJECTSTORE_TEST_EXPORT ProjectMemberTable : public ProjectRowsTable
{
public:
    using ProjectRowsTable::ProjectRowsTable;

    // Replaces the project's rows by the members, in list order. No
    // transaction: a failing statement throws std::exception and leaves what
    // was deleted or inserted before it.
    void save(const QString& projectId, const QList<ProjectMember>& members);
    // Replaces the project's member list by its rows; a failed read is logged
    // and leaves the list as it was.
    void load(IProjectInfo& project);
    // Deletes the rows of those members (by user id) in that project only. A
    // failure is logged, not reported.
    void remove(const QList<ProjectMember>& members, const QString& projectId);
};
