#pragma once

#include "DVNSyncServiceGlobal.h"
#include "details/MergeCommand.h"

#include "pb_hxr.pb.h"

#include <QString>

// The user's projects into tb_projects, keyed by project id, through the
// project storager of the project data layer. readFor is the user the list
// was read for: its removals and writes go only to that user's database
// while that user is signed in (IPrjDataStorager::saveServerProjects()),
// each checked as it is made. The stored rows it compares the list with are
// listed unchecked: a removal is still only of a row that user's list lacks.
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
