#include "details/StoragerTable.h"

// Plans, plan tasks and project tasks have no storager yet: their kinds answer
// every typed request with StoragerBadCast.
std::array<std::shared_ptr<IVestigialStorager>, 3> makePlanAndTaskStoragers(const SharedSession&)
{
    return {};
}
