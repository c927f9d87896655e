#pragma once

#include "details/DataStoragerBase.h"

#include "IPrjDataStorager.h"

// The user's projects in tb_projects; shared by the project storager and
// ProjectManager's ST_PROJECT_LOCAL entry.
class PrjLocalStorage : public DataStoragerBase<IProjectInfo, PrjLocalDataStorager>
{
public:
    using DataStoragerBase::DataStoragerBase;

    IProjectInfo* loadProject(const QString& projectId) override;
    bool listProjects(QList<IProjectInfo*>& out) override;

    // Deletes the rows of those projects; a failure is logged.
    void removeProjects(const QStringList& projectIds);
    // See IPrjDataStorager::saveServerProjects(); false when they were not stored.
    bool saveServerProjects(const google::protobuf::RepeatedPtrField<pb_prj_t_info>& projects);
};
