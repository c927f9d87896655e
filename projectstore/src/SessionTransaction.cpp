#include "details/SessionTransaction.h"

#include "details/ProjectStoreLog.h"

#include <stdexcept>
#include <string>

namespace {

// Transactions open on the shared connection; only read or changed under the
// session lock.
int g_depth = 0;

std::string savepointName(int depth)
{
    return "kx_nested_" + std::to_string(depth);
}

int execute(ostrel::ORMSession& session, const std::string& sql)
{
    return session.ExecuteSQL(sql.c_str());
}

} // namespace

SessionTransaction::SessionTransaction()
{
    ostrel::ORMSession& session = *sharedSession();
    if (g_depth == 0) {
        session.BeginTrans();
    } else if (execute(session, "SAVEPOINT " + savepointName(g_depth + 1)) != 0) {
        throw std::runtime_error(session.GetLastErr());
    }
    m_depth = ++g_depth;
    m_open = true;
}

SessionTransaction::~SessionTransaction()
{
    if (!m_open)
        return;
    ostrel::ORMSession& session = *sharedSession();
    if (m_depth == 1) {
        session.RollBack();
    } else {
        const std::string name = savepointName(m_depth);
        if (execute(session, "ROLLBACK TO " + name) != 0 || execute(session, "RELEASE " + name) != 0)
            qCDebug(lcProjectStore, "rollback to savepoint failed , %s", session.GetLastErr());
    }
    --g_depth;
}

void SessionTransaction::commit()
{
    if (!m_open)
        return;
    ostrel::ORMSession& session = *sharedSession();
    if (m_depth == 1)
        session.CommitTrans();
    else if (execute(session, "RELEASE " + savepointName(m_depth)) != 0)
        throw std::runtime_error(session.GetLastErr());
    m_open = false;
    --g_depth;
}
