#pragma once

#include "DVNSyncServiceGlobal.h"
#include "details/MergeCommand.h"

#include "pb_hxr.pb.h"

#include <QString>

// The user's projects into tb_projects, keyed by project id, through the
// project storager of the project data layer. readFor is the user the list
// was read for (IPrjDataStorager::saveServerProjects()).
class DVNSYNC_TEST_EXPORT MergeProjectCommand : public MergeCommand<pb_prj_t_info, &pb_prj_t_info::f_prj_id>
{
public:
    MergeProjectCommand(Items* projects, const QString& readFor);

protected:
    void removeVanished(ostrel::ORMSession& database, const ItemRefs& vanished) override;
    void saveAll(ostrel::ORMSession& database, const Items& items) override;
    bool loadLocal(ostrel::ORMSession& database, Items& local) override;

private:
    QString m_readFor;
};
