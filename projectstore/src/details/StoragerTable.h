#pragma once

#include "ProjectStoreGlobal.h"
#include "details/SharedSession.h"

#include "ProjectManager.h"

#include <array>
#include <memory>

// The five storagers of the process, indexed by StoragerType. Built on first
// use and kept until the process ends, whatever initialize() and
// unInitialize() do.
class PROJECTSTORE_TEST_EXPORT StoragerTable
{
public:
    static constexpr int kKinds = 5;

    static StoragerTable& instance();

    // The entry of that kind; a value outside the kinds gives a storager that
    // implements nothing.
    IVestigialStorager& entry(StoragerType type);

    // Initialises the entries in kind order; false at the first that fails
    // (the entries after it are not initialised).
    bool initializeAll(const QString& userId, ProgramState state);
    void unInitializeAll();

    // Puts a storager in the place of a plan or task kind (1-3); the project
    // kinds (0 and 4) belong together and are never replaced.
    bool replace(StoragerType type, std::shared_ptr<IVestigialStorager> storager);

private:
    StoragerTable();

    std::array<std::shared_ptr<IVestigialStorager>, kKinds> m_entries;
};

// The storagers of plans, plan tasks and project tasks (kinds 1, 2 and 3, in
// that order), made for the table over the shared connection.
PROJECTSTORE_TEST_EXPORT std::array<std::shared_ptr<IVestigialStorager>, 3> makePlanAndTaskStoragers(const SharedSession& session);

// A storager that implements no record interface: where a kind has no
// storager of its own, and what an unknown kind gives.
class NoStorager final : public IVestigialStorager
{
};
