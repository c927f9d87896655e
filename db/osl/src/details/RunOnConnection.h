#pragma once

#include "DBConnection.h"

#include <functional>

namespace ostrel {

// Runs a statement on the connection's body: DB_ConnectionNotOpen when the
// connection is not open. Without a connection the statement borrows a pooled
// one (DB_NoDriverConnection when there is none to borrow).
int RunOnConnection(DBConnection* connection, const std::function<int(const DBConnectionImpl&)>& statement);

} // namespace ostrel
