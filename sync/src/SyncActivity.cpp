#include "details/SyncActivity.h"

#include "details/CmdHandlerRegistry.h"
#include "details/PendingReply.h"

#include "HXRClient.h"
#include "ISyncService.h"

#include <utility>

namespace {
const QString kReady = QStringLiteral("ready to sync");
const QString kSyncing = QStringLiteral("syncing...");
const QString kFailed = QStringLiteral("sync failed");
const QString kFinished = QStringLiteral("sync finished");

// Stands in for a missing observer, so that a sync call without one still runs.
class SilentObserver final : public ISyncResultObserver
{
public:
    void onProgress(int, const QString&) override {}
    void onFinished() override {}
};

ISyncResultObserver* silentObserver()
{
    static SilentObserver silent;
    return &silent;
}

} // namespace

SyncActivity::SyncActivity(std::shared_ptr<const CmdHandlerRegistry> handlers, ISyncResultObserver* observer,
                           std::shared_ptr<HXRClient> client, ServerRequestList requests, ReplyScope scope)
    : m_handlers(std::move(handlers))
    , m_observer(observer ? observer : silentObserver())
    , m_client(std::move(client))
    , m_requests(std::move(requests))
    , m_scope(std::move(scope))
{
}

void SyncActivity::execute(ostrel::ORMSession& database)
{
    m_observer->onProgress(0, kReady);
    const int step = m_requests.empty() ? 100 : 100 / int(m_requests.size());
    int progress = 0;
    bool failed = false;
    for (ServerRequestPtr& request : m_requests) {
        if (!runRequest(*request, database, step, progress)) {
            m_observer->onProgress(99, kFailed);
            failed = true;
            break;
        }
    }
    if (!failed)
        m_observer->onProgress(100, kFinished);
    m_observer->onFinished();
}

void SyncActivity::prepare()
{
    if (std::exchange(m_prepared, true) || m_requests.empty())
        return;
    // Refused (no connection): execute() sends it as usual.
    m_firstReply = PendingReply::post(*m_client, m_requests.front()->request());
}

bool SyncActivity::fetch(IServerRequest& request, NetResponse& reply)
{
    if (m_firstReply && &request == m_requests.front().get())
        return std::exchange(m_firstReply, nullptr)->take(reply);
    return m_client->send(request.request(), reply, kTimeoutMs);
}

bool SyncActivity::runRequest(IServerRequest& request, ostrel::ORMSession& database, int step, int& progress)
{
    NetResponse reply;
    if (!fetch(request, reply))
        return false;

    DBCommandList commands;
    m_handlers->dispatch(reply, m_scope, commands);
    const int n = int(commands.size());
    if (n == 0) {
        progress += step;
        m_observer->onProgress(progress, kSyncing);
        return true;
    }
    for (DBCommandPtr& command : commands) {
        runDBCommand(*command, database);  // counted even when it fails
        command.reset();
        progress += step / n;
        m_observer->onProgress(progress, kSyncing);
    }
    progress += step % n;
    m_observer->onProgress(progress, kSyncing);
    return true;
}
