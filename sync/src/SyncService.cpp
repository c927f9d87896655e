/*
 * Implements the sync service: it owns one backend client and the handler registry, and queues
 * each sync call as a SyncActivity on the data-store thread. The sync calls read m_userId and
 * m_phone, which start sets. Replies the server sends unasked arrive in onResponse and become
 * commands for that user. The registry is shared with every activity, so it is filled in the
 * constructor and only read afterwards.
 */
#include "details/SyncService.h"

#include "details/CmdHandlerRegistry.h"
#include "details/DataStoreThread.h"
#include "details/SyncActivity.h"
#include "details/SyncLog.h"
#include "details/TaskHandler.h"
#include "details/TaskListRequest.h"
#include "details/UserInfoHandler.h"
#include "details/UserInfoRequest.h"

#include "IBase.h"

namespace {

std::shared_ptr<const CmdHandlerRegistry> makeHandlers()
{
    auto handlers = std::make_shared<CmdHandlerRegistry>();
    // Only replies tagged with one of these two command numbers produce commands.
    handlers->add(UserInfoRequest::kCommand, std::make_unique<UserInfoHandler>());
    handlers->add(TaskListRequest::kCommand, std::make_unique<TaskHandler>(SyncService::kTaskPageSize));
    return handlers;
}

ServerRequestList oneRequest(IServerRequest* request)
{
    ServerRequestList requests;
    // The list takes ownership of the raw request through ServerRequestPtr.
    requests.emplace_back(request);
    return requests;
}

} // namespace

SyncService::SyncService()
    : m_client(std::make_shared<HXRClient>(ProgramOnline))
    , m_handlers(makeHandlers())
{
}

SyncService::~SyncService()
{
    // Released without stop(): no reply may reach this service once it is
    // gone, even while a queued activity still holds the client.
    m_client->close();
}

bool SyncService::start(const QString& userId, const QString& phone)
{
    DataStoreThread& thread = DataStoreThread::instance();
    // On failure the client stays closed and the user fields keep their values.
    if (!thread.start(userId)) {
        qCDebug(lcSync).nospace().noquote() << "start data store thread failed , uid " << userId;
        return false;
    }
    // Set before the client opens: the replies it hands over unasked are read
    // as this user's.
    m_userId = userId;
    m_phone = phone;
    if (!m_client->open(userId, this)) {
        qCDebug(lcSync).nospace().noquote() << "open client failed , userId " << userId;
        return false;
    }
    // Called only once the client has opened, as endWithApplication requires.
    thread.endWithApplication();
    return true;
}

void SyncService::stop()
{
    // The client closes first, so no further unasked reply queues commands while the thread stops.
    m_client->close();
    DataStoreThread::instance().stop();
}

void SyncService::syncUserInfo(ISyncResultObserver* observer)
{
    // The scope is fixed at queue time, so the reply is read for the user signed in when the call
    // was made.
    DataStoreThread::instance().addCommand(makeDBCommand<SyncActivity>(
        m_handlers, observer, m_client, oneRequest(new BaseImpl<UserInfoRequest>(m_phone)), ReplyScope{m_userId, {}}));
}

void SyncService::syncTasks(const QString& projectId, ISyncResultObserver* observer)
{
    // Only page 0 is asked for; TaskHandler treats a reply shorter than kTaskPageSize as the
    // project's whole list. The trailing true lets the activity group.
    DataStoreThread::instance().addCommand(makeDBCommand<SyncActivity>(
        m_handlers, observer, m_client,
        oneRequest(new BaseImpl<TaskListRequest>(m_userId, projectId, 0, kTaskPageSize)),
        ReplyScope{m_userId, projectId}, true));  // its task merge writes through the task storager
}

void SyncService::onResponse(NetResponse& response)
{
    DBCommandList commands;
    // An unasked reply gets no project id, so TaskHandler never treats its task list as whole.
    m_handlers->dispatch(response, ReplyScope{m_userId, {}}, commands);
    if (!commands.empty())
        DataStoreThread::instance().addCommands(std::move(commands));
}

ISyncService* createSyncService()
{
    return new BaseImpl<SyncService>();
}
