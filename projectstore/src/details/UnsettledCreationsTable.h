#pragma once

#include "ProjectStoreGlobal.h"

#include "CreatingRequest.h"

#include <QString>

#include <string>
#include <vector>

// The requests whose outcome is unknown (CreatingRequest.h), kept in the
// signed-in user's database (tb_unsettled_creations) on the shared connection
// while it is open: ProjectManager installs one at each sign-in. It is one
// user's: while another user's database is open (or none), it reads nothing
// and writes nothing, with its line in the debug log. A failing
// read gives nothing and a failing write keeps nothing, each with its line in
// the debug log: the request is then remembered for the run alone. Only the
// newest kMostKept are kept (one kept again is the newest): one left unsettled
// behind as many others is not sent again.
class PROJECTSTORE_TEST_EXPORT UnsettledCreationsTable : public UnsettledCreations
{
public:
    static constexpr int kMostKept = 100;

    explicit UnsettledCreationsTable(const QString& userId);

    std::string user() const override;
    std::vector<UnsettledCreation> load() override;
    void keep(const UnsettledCreation& creation) override;
    void forget(const std::string& request) override;

private:
    // Whether its user's database is open (under a SessionLock).
    bool isOpen(const char* what) const;

    const QString m_user;
};
