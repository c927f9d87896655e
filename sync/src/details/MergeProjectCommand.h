#pragma once

#include "DVNSyncServiceGlobal.h"
#include "details/MergeCommand.h"

#include "pb_hxr.pb.h"

// The user's projects into tb_projects, keyed by project id, through the
// project storager of the project data layer.
class DVNSYNC_TEST_EXPORT MergeProjectCommand : public MergeCommand<pb_prj_t_info, &pb_prj_t_info::f_prj_id>
{
public:
    explicit MergeProjectCommand(Items* projects);

protected:
    void removeVanished(ostrel::ORMSession& database, const ItemRefs& vanished) override;
    void saveAll(ostrel::ORMSession& database, const Items& items) override;
    bool loadLocal(ostrel::ORMSession& database, Items& local) override;
};
