#include "details/ProjectRowsTable.h"

#include "details/ProjectStoreLog.h"

#include "ORMSession.h"

void ProjectRowsTable::deleteProjectRows(const char* table, const QString& projectId)
{
    ostrel::SqlFilter project("project_id");
    project.equal(ostrel::VarValue(projectId));
    ostrel::DeleteSql(ostrel::SqlTable(table)).Where(project).Execute_e(m_session);
}

bool ProjectRowsTable::selectProjectRows(const char* table, const QString& projectId, ostrel::DBRecord& record)
{
    ostrel::SqlFilter project("project_id");
    project.equal(ostrel::VarValue(projectId));
    ostrel::SelectSQL select;
    select.From(ostrel::SqlTable(table)).Where(project);
    if (select.Execute(record, *m_session) != 0) {
        qCDebug(lcProjectStore, "%s", m_session->GetLastErr());
        return false;
    }
    return true;
}
