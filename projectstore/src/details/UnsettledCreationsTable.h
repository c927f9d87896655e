#pragma once

#include "ProjectStoreGlobal.h"

#include "CreatingRequest.h"

// The requests whose outcome is unknown (CreatingRequest.h), kept in the
// signed-in user's database (tb_unsettled_creations) on the shared connection
// while it is open: ProjectManager installs one at each sign-in. A failing
// read gives nothing and a failing write keeps nothing, each with its line in
// the debug log: the request is then remembered for the run alone. Only the
// newest kMostKept are kept (one kept again is the newest): one left unsettled
// behind as many others is not sent again.
class PROJECTSTORE_TEST_EXPORT UnsettledCreationsTable : public UnsettledCreations
{
public:
    static constexpr int kMostKept = 100;

    std::vector<UnsettledCreation> load() override;
    void keep(const UnsettledCreation& creation) override;
    void forget(const std::string& request) override;
};
