#include "details/ProjectMemberTable.h"

#include "details/LocalTables.h"
#include "details/ProjectStoreLog.h"
#include "details/SharedSession.h"

#include "IProjectInfo.h"
#include "ORMSession.h"

using localtables::kProjectMembers;

void ProjectMemberTable::save(const QString& projectId, const QList<ProjectMember>& members)
{
    SessionLock lock;
    deleteProjectRows(kProjectMembers, projectId);
    ostrel::InsertSQL insert(ostrel::SqlTable(kProjectMembers), false);
    for (const ProjectMember& member : members) {
        insert["project_id"].Set(toLocal8(projectId).constData());
        insert["f_uin"].Set(toLocal8(member.uin).constData());
        insert["f_phone"].Set(toLocal8(member.phone).constData());
        insert["f_name"].Set(toLocal8(member.name).constData());
        insert["f_job_type"].Set(toLocal8(member.jobType).constData());
        insert.Execute_e(m_session);
    }
}

void ProjectMemberTable::load(IProjectInfo& project)
{
    SessionLock lock;
    ostrel::DBRecord record;
    if (!selectProjectRows(kProjectMembers, project.projectId(), record))
        return;
    project.clearMembers();
    for (; !record.IsEOF(); record.MoveNext()) {
        ProjectMember member;
        member.name = fromLocal8(record.GetVal("f_name").GetString());
        member.phone = fromLocal8(record.GetVal("f_phone").GetString());
        const char* uin = record.GetVal("f_uin").GetString();
        member.uin = QString::fromUtf8(uin ? uin : "");
        member.jobType = fromLocal8(record.GetVal("f_job_type").GetString());
        project.addMember(member);
    }
}

void ProjectMemberTable::remove(const QList<ProjectMember>& members, const QString& projectId)
{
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
    SessionLock lock;
    try {
        statement.Execute_e(m_session);
    } catch (const std::exception& error) {
        qCDebug(lcProjectStore, "delMember failed , %s%s", error.what(), statement.ToString());
    }
}
