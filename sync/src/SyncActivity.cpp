/*
 * Runs one sync call: sends its requests one after another, turns each reply into database
 * commands through the handler registry, and reports progress to the observer. execute does
 * everything in one go. As a grouped command the same work splits into receive, write and finish,
 * which handle only the first request. prepare may post the first request early, and fetch then
 * takes that reply instead of sending again. m_commands and m_commandCount carry one reply's
 * commands into runCommands and reportCommands.
 */
#include "details/SyncActivity.h"

#include "details/CmdHandlerRegistry.h"
#include "details/PendingReply.h"
#include "details/SyncLog.h"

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

// The handler of a reply is chosen by the command the server tagged it with,
// so a reply tagged with another command than the request's is not merged.
bool answers(IServerRequest& request, const NetResponse& reply)
{
    const int asked = request.request()->f_cmd();
    if (reply.cmd() == asked)
        return true;
    qCDebug(lcSync).nospace() << "reply refused , cmd " << reply.cmd() << " answers request cmd " << asked;
    return false;
}

} // namespace

SyncActivity::SyncActivity(std::shared_ptr<const CmdHandlerRegistry> handlers, ISyncResultObserver* observer,
                           std::shared_ptr<HXRClient> client, ServerRequestList requests, ReplyScope scope,
                           bool groupable)
    : m_handlers(std::move(handlers))
    , m_observer(observer ? observer : silentObserver())
    , m_client(std::move(client))
    , m_requests(std::move(requests))
    , m_groupable(groupable && m_requests.size() == 1)
    , m_scope(std::move(scope))
{
}

void SyncActivity::execute(ostrel::ORMSession& database)
{
    m_observer->onProgress(0, kReady);
    // Progress is split evenly between requests; for example, 3 requests give a step of 33 each.
    const int step = m_requests.empty() ? 100 : 100 / int(m_requests.size());
    int progress = 0;
    for (ServerRequestPtr& request : m_requests) {
        if (!receiveReply(*request)) {
            reportFailed();
            return;
        }
        runCommands(database);
        reportCommands(step, progress);
    }
    reportFinished();
}

void SyncActivity::prepare()
{
    // exchange marks the activity prepared on the first call, so a later call posts nothing.
    if (std::exchange(m_prepared, true) || m_requests.empty())
        return;
    // Refused (no connection): execute() sends it as usual.
    m_firstReply = PendingReply::post(*m_client, m_requests.front()->request());
}

IGroupedCommand* SyncActivity::grouped()
{
    return m_groupable ? this : nullptr;
}

bool SyncActivity::received() const
{
    return m_firstReply && m_firstReply->arrived();
}

void SyncActivity::receive()
{
    m_observer->onProgress(0, kReady);
    m_receiveFailed = !receiveReply(*m_requests.front());
}

void SyncActivity::write(ostrel::ORMSession& database)
{
    runCommands(database);
}

void SyncActivity::finish(bool committed)
{
    // Commands that ran but whose commit failed left nothing behind.
    if (m_receiveFailed || (!committed && m_commandCount > 0)) {
        reportFailed();
        return;
    }
    int progress = 0;
    // A grouped activity has one request, so its commands share the full 100.
    reportCommands(100, progress);
    reportFinished();
}

bool SyncActivity::fetch(IServerRequest& request, NetResponse& reply)
{
    if (m_firstReply && &request == m_requests.front().get())
        return std::exchange(m_firstReply, nullptr)->take(reply);
    return m_client->send(request.request(), reply, kTimeoutMs);
}

bool SyncActivity::receiveReply(IServerRequest& request)
{
    NetResponse reply;
    if (!fetch(request, reply) || !answers(request, reply))
        return false;
    // Commands left from an earlier reply are dropped unrun.
    m_commands.clear();
    m_handlers->dispatch(reply, m_scope, m_commands);
    // The count is kept separately because runCommands empties m_commands before reportCommands
    // reads the count.
    m_commandCount = int(m_commands.size());
    return true;
}

void SyncActivity::runCommands(ostrel::ORMSession& database)
{
    for (DBCommandPtr& command : m_commands) {
        runDBCommand(*command, database);  // counted even when it fails
        // Each command is released right after it runs.
        command.reset();
    }
    m_commands.clear();
}

// Splits step among the reply's commands. For example, step 33 over 4 commands adds 8 four times
// and then the remainder 1, ending 33 higher. With no commands the whole step is added at once.
void SyncActivity::reportCommands(int step, int& progress)
{
    const int n = m_commandCount;
    if (n == 0) {
        progress += step;
        m_observer->onProgress(progress, kSyncing);
        return;
    }
    for (int i = 0; i < n; ++i) {
        progress += step / n;
        m_observer->onProgress(progress, kSyncing);
    }
    progress += step % n;
    m_observer->onProgress(progress, kSyncing);
}

void SyncActivity::reportFailed()
{
    // Failure is reported at 99, never at 100.
    m_observer->onProgress(99, kFailed);
    m_observer->onFinished();
}

void SyncActivity::reportFinished()
{
    m_observer->onProgress(100, kFinished);
    m_observer->onFinished();
}
