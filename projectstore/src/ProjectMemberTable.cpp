/*
 * Keeps a project's members in the project members table. save() replaces all of the project's
 * rows with one per member, load() reads them back into the project, and remove() deletes the
 * given members' rows within one project. Every statement runs under the session lock. Only
 * remove() catches a std::exception from its statement, and it only logs it.
 */
#include "details/ProjectMemberTable.h"

#include "details/LocalTables.h"
#include "details/ProjectStoreLog.h"
#include "details/SharedSession.h"

#include "IProjectInfo.h"
#include "ORMSession.h"
#include "TextColumns.h"

using localtables::kProjectMembers;

void ProjectMemberTable::save(const QString& projectId, const QList<ProjectMember>& members)
{
    SessionLock lock;
    // An empty list still deletes the project's rows and leaves the project with none.
    deleteProjectRows(kProjectMembers, projectId);
    // One insert statement is reused; all five columns are set before each execute.
    ostrel::InsertSQL insert(ostrel::SqlTable(kProjectMembers), false);
    for (const ProjectMember& member : members) {
        ostrel::SetLocalText(insert["project_id"], projectId);
        ostrel::SetLocalText(insert["f_uin"], member.uin);
        ostrel::SetLocalText(insert["f_phone"], member.phone);
        ostrel::SetLocalText(insert["f_name"], member.name);
        ostrel::SetLocalText(insert["f_job_type"], member.jobType);
        insert.Execute_e(m_session);
    }
}

void ProjectMemberTable::load(IProjectInfo& project)
{
    SessionLock lock;
    ostrel::DBRecord record;
    if (!selectProjectRows(kProjectMembers, project.projectId(), record))
        return;
    // A failed select returns before this, leaving the in-memory members as they were.
    project.clearMembers();
    for (; !record.IsEOF(); record.MoveNext()) {
        ProjectMember member;
        member.name = ostrel::LocalText(record.GetVal("f_name"));
        member.phone = ostrel::LocalText(record.GetVal("f_phone"));
        // The uin is decoded from the column's bytes as UTF-8 rather than through LocalText.
        member.uin = QString::fromUtf8(ostrel::TextBytes(record.GetVal("f_uin")));
        member.jobType = ostrel::LocalText(record.GetVal("f_job_type"));
        project.addMember(member);
    }
}

void ProjectMemberTable::remove(const QList<ProjectMember>& members, const QString& projectId)
{
    // With no members, no statement is built or run.
    if (members.isEmpty())
        return;
    ostrel::VarValueArray uins;
    for (const ProjectMember& member : members)
        uins.add(ostrel::VarValue(member.uin));
    ostrel::SqlFilter filter("f_uin");
    filter.in(uins);
    ostrel::SqlFilter project("project_id");
    project.equal(ostrel::VarValue(projectId));
    filter& project;
    ostrel::DeleteSql statement{ostrel::SqlTable(kProjectMembers)};
    statement.Where(filter);
    // The lock is taken only for executing; building the statement uses no session.
    SessionLock lock;
    try {
        statement.Execute_e(m_session);
    } catch (const std::exception& error) {
        // The failure is logged with the statement text and then swallowed, so the caller gets no
        // signal.
        qCDebug(lcProjectStore, "delMember failed , %s%s", error.what(), statement.ToString());
    }
}
