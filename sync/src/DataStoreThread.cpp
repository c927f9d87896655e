#include "details/DataStoreThread.h"

#include "details/SyncLog.h"

#include "LocalWriteGroup.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>
#include <exception>
#include <utility>

DataStoreThread& DataStoreThread::instance()
{
    static DataStoreThread thread;
    return thread;
}

DataStoreThread::DataStoreThread()
{
    setObjectName(QStringLiteral("DataStoreThread"));
}

DataStoreThread::~DataStoreThread()
{
    // The loop may be inside a command that uses the connection: let it end
    // before the connection and the queue go.
    if (currentThread() != this)
        endLoop();
    std::deque<DBCommandPtr> unrun;
    {
        QMutexLocker lock(&m_mutex);
        unrun.swap(m_commands);
    }
    unrun.clear();
    m_database.reset();
}

bool DataStoreThread::start(const QString& userId)
{
    if (currentThread() == this) {
        // Called from inside a command: the loop is between the command and
        // its next look at the flag, so clearing the flag keeps it running.
        // Another user's database cannot replace the one that command uses.
        // (Connection and user change only while no loop runs, so they are
        // read here without the lock that a waiting start() may hold.)
        if (!(m_database && m_userId == userId)) {
            qCDebug(lcSync).nospace().noquote()
                << "data store thread cannot switch to user " << userId << " from inside a command";
            return false;
        }
        m_stopRequested.store(false);
        return true;
    }

    QMutexLocker control(&m_control);
    const bool sameUser = m_database && m_userId == userId;
    // A loop started again before it was told to end goes on with its
    // connection. Otherwise the database is opened anew: the sign-in may have
    // made it afresh meanwhile (a damaged one is set aside), and the old
    // connection would still write to the file set aside.
    const bool keepConnection =
        sameUser && isRunning() && !m_stopRequested.load() && m_database->State() == ostrel::ConnOpen;
    std::unique_ptr<ostrel::ORMSession> opened;
    if (!keepConnection) {
        opened = std::make_unique<ostrel::ORMSession>();
        if (opened->Open(userId) != 0)
            return false;
    }

    // A loop that was told to end may already be past its last look at the
    // flag; let it finish and start a fresh one. The running command has to
    // end before its connection is replaced.
    if (isRunning() && !keepConnection)
        endLoop();

    if (!sameUser) {
        std::deque<DBCommandPtr> stale;
        {
            QMutexLocker lock(&m_mutex);
            stale.swap(m_commands);
        }
        if (!stale.empty()) {
            qCDebug(lcSync).nospace().noquote() << "dropped " << stale.size()
                                                << " commands queued for user " << m_userId;
        }
        stale.clear();
    }
    if (opened) {
        m_database = std::move(opened);
        m_userId = userId;
    }

    m_stopRequested.store(false);
    QThread::start();
    return true;
}

void DataStoreThread::stop()
{
    m_stopRequested.store(true);
    QMutexLocker lock(&m_mutex);
    m_wake.wakeAll();
}

void DataStoreThread::endLoop()
{
    stop();
    wait();
}

void DataStoreThread::addCommand(DBCommandPtr command)
{
    if (!command)
        return;
    QMutexLocker lock(&m_mutex);
    m_commands.push_back(std::move(command));
    m_wake.wakeAll();
}

void DataStoreThread::addCommands(DBCommandList commands)
{
    QMutexLocker lock(&m_mutex);
    for (DBCommandPtr& command : commands) {
        if (command)
            m_commands.push_back(std::move(command));
    }
    m_wake.wakeAll();
}

DBCommandPtr DataStoreThread::takeCommand()
{
    QMutexLocker lock(&m_mutex);
    if (m_commands.empty())
        return nullptr;
    DBCommandPtr command = std::move(m_commands.front());
    m_commands.pop_front();
    return command;
}

void DataStoreThread::endWithApplication()
{
    // Post routines run newest first: moving ours to the front puts it before
    // the backend connection's own, which was added when it first opened.
    qRemovePostRoutine(&DataStoreThread::endAtApplicationEnd);
    qAddPostRoutine(&DataStoreThread::endAtApplicationEnd);
}

void DataStoreThread::endAtApplicationEnd()
{
    DataStoreThread& thread = instance();
    if (currentThread() != &thread)
        thread.endLoop();
}

void DataStoreThread::setIdleInterval(std::chrono::milliseconds interval)
{
    m_idleMs.store(interval.count());
}

QString DataStoreThread::userId() const
{
    QMutexLocker control(&m_control);
    return m_userId;
}

int DataStoreThread::queuedCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_commands.size());
}

void DataStoreThread::prepareQueued()
{
    // Under the lock: nobody can take and release a command meanwhile.
    QMutexLocker lock(&m_mutex);
    const size_t ahead = std::min(m_commands.size(), kPreparedAhead);
    for (size_t i = 0; i < ahead; ++i)
        m_commands[i]->prepare();
}

DBCommandPtr DataStoreThread::takeReceived()
{
    QMutexLocker lock(&m_mutex);
    if (m_commands.empty())
        return nullptr;
    IGroupedCommand* next = m_commands.front()->grouped();
    if (!next || !next->received())
        return nullptr;
    DBCommandPtr command = std::move(m_commands.front());
    m_commands.pop_front();
    return command;
}

void DataStoreThread::runGroup(DBCommandPtr first)
{
    // Every reply is in hand before the transaction begins: nothing waits on
    // the backend while the data layer's lock is held.
    DBCommandList group;
    first->grouped()->receive();
    group.push_back(std::move(first));
    while (group.size() < kGroupLimit) {
        DBCommandPtr next = takeReceived();
        if (!next)
            break;
        prepareQueued();  // keeps the requests ahead under way
        next->grouped()->receive();
        group.push_back(std::move(next));
    }

    bool committed = false;
    try {
        LocalWriteGroup transaction;
        for (DBCommandPtr& command : group)
            command->grouped()->write(*m_database);
        committed = transaction.commit();
    } catch (const std::exception& error) {
        qCDebug(lcSync, "write group failed , %s", error.what());
    }
    for (DBCommandPtr& command : group)
        command->grouped()->finish(committed);
}

void DataStoreThread::run()
{
    while (!m_stopRequested.load()) {
        if (DBCommandPtr command = takeCommand()) {
            // Its own request first, then those of the commands behind it,
            // so that the backend gets them in the queue's order.
            command->prepare();
            prepareQueued();
            if (command->grouped())
                runGroup(std::move(command));
            else
                runDBCommand(*command, *m_database);
            continue;  // the commands are released here
        }
        QMutexLocker lock(&m_mutex);
        if (m_commands.empty() && !m_stopRequested.load())
            m_wake.wait(&m_mutex, static_cast<unsigned long>(m_idleMs.load()));
    }
}
