#include "details/SharedSession.h"

#include "details/ProjectStoreLog.h"

namespace {

std::recursive_mutex& sessionMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Whose database the shared connection has open (empty when closed).
QString& openUser()
{
    static QString user;
    return user;
}

// Whom the last sign-in set the data layer up for (empty: nobody yet).
QString& setUpUser()
{
    static QString user;
    return user;
}

// Whether a sign-out or a sign-in has begun since the last sign-in was done.
bool& handingOver()
{
    static bool between = false;
    return between;
}

// How a log names a user, or none.
QString userOrNone(const QString& user)
{
    return user.isEmpty() ? QStringLiteral("none") : QStringLiteral("user ") + user;
}

} // namespace

const SharedSession& sharedSession()
{
    static const SharedSession session = std::make_shared<ostrel::ORMSession>();
    return session;
}

SessionLock::SessionLock() : m_lock(sessionMutex()) {}

SessionLock::~SessionLock() = default;

bool openDatabase(const QString& userId)
{
    SessionLock lock;
    ostrel::ORMSession& session = *sharedSession();
    // An open connection keeps its database whatever name it is given; another
    // user's rows must never land in the previous user's file.
    if (!openUser().isEmpty() && openUser() != userId) {
        session.Close();
        openUser().clear();
    }
    const int result = session.Open(QString::fromUtf8(userId.toUtf8()));
    if (result != 0) {
        qCDebug(lcProjectStore, "open database failed , code is %d, %s", result, session.GetLastErr());
        return false;
    }
    openUser() = userId;
    // A database made from an older template lacks the index by project of
    // the project tasks (schema.sql): without it each read or merge of one
    // project's tasks reads them all.
    if (session.ExecuteSQL("CREATE INDEX IF NOT EXISTS tb_project_tasks_by_project ON tb_project_tasks (f_prj_id)") != 0)
        qCDebug(lcProjectStore, "index of the project tasks not made , %s", session.GetLastErr());
    return true;
}

bool databaseOpenFor(const QString& userId)
{
    SessionLock lock;
    return !userId.isEmpty() && openUser() == userId;
}

void dataLayerSetUpFor(const QString& userId)
{
    SessionLock lock;
    setUpUser() = userId;
    handingOver() = false;
}

void dataLayerHandedOver()
{
    SessionLock lock;
    handingOver() = true;
}

bool databaseOpenForRead(const QString& readFor, const char* caller)
{
    SessionLock lock;
    const QString& setUp = setUpUser();
    if (databaseOpenFor(readFor) && !handingOver() && (setUp.isEmpty() || setUp == readFor))
        return true;
    qCInfo(lcProjectStore).nospace().noquote()
        << caller << ": what a read for user " << readFor << " showed is dropped, the database open is "
        << userOrNone(openUser()) << ", the data layer was set up last for " << userOrNone(setUp)
        << (handingOver() ? ", a sign-out or sign-in has begun since" : "");
    return false;
}

void closeDatabase()
{
    SessionLock lock;
    sharedSession()->Close();
    openUser().clear();
}
