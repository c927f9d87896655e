/*
 * The local-store side of the project storager: it loads one project by id, lists every project
 * ordered by add time, deletes projects by id, and saves project lists from the backend through
 * saveServerRows. Each query holds the session lock while it runs.
 */
#include "details/PrjLocalStorage.h"

#include "details/LocalTables.h"
#include "details/ProjectInfoImpl.h"
#include "details/ServerRows.h"

#include "pb_hxr.pb.h"

IProjectInfo* PrjLocalStorage::loadProject(const QString& projectId)
{
    IProjectInfo* project = newProjectRecord();
    ostrel::SqlFilter filter("project_id");
    filter.equal(ostrel::VarValue(projectId));
    SessionLock lock;
    // A non-zero result means no row or an error; either way the record is released and null is
    // returned.
    if (session()->querySingle(*project->ormObject(), std::move(filter)) != 0) {
        project->release();
        return nullptr;
    }
    return project;
}

bool PrjLocalStorage::listProjects(QList<IProjectInfo*>& out)
{
    ostrel::SelectSQL select;
    select.OrderBy(ostrel::DBStringArray("f_add_time"), false);
    QList<IProjectInfo*> projects;
    SessionLock lock;
    const int result = session()->queryEach<IProjectInfo>(
        select, &newProjectRecord, [&projects](IProjectInfo* project) { projects.append(project); });
    if (result != 0) {
        // On failure every record made so far is released.
        for (IProjectInfo* project : projects)
            project->release();
        return false;
    }
    // Appends, so whatever out held before is kept.
    out.append(projects);
    return true;
}

void PrjLocalStorage::removeProjects(const QStringList& projectIds)
{
    // An empty id list returns at once, so an IN filter with no values is never built.
    if (projectIds.isEmpty())
        return;
    ostrel::VarValueArray ids;
    for (const QString& id : projectIds)
        ids.add(ostrel::VarValue(id));
    ostrel::SqlFilter filter("project_id");
    filter.in(ids);
    ostrel::DeleteSql statement{ostrel::SqlTable(localtables::projects().name)};
    statement.Where(filter);
    SessionLock lock;
    try {
        statement.Execute_e(session().get());
    } catch (const std::exception& error) {
        // A failed delete is only logged; the caller is not told of it.
        qCDebug(lcProjectStore, "removeProjects failed , %s", error.what());
    }
}

bool PrjLocalStorage::saveServerProjects(const google::protobuf::RepeatedPtrField<pb_prj_t_info>& projects)
{
    return saveServerRows<ServerProjectRows>(session(), projects, "saveServerProjects");
}
