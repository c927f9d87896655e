#pragma once

#include "details/ICmdHandler.h"
#include "details/IDBCommand.h"
#include "details/IServerRequest.h"

#include <memory>

class CmdHandlerRegistry;
class HXRClient;
class NetResponse;
class PendingReply;
class ISyncResultObserver;

// One sync call on the data-store thread: sends its requests one after the
// other, turns each reply into database commands through the handlers and
// runs them at once, reporting the progress to the observer. The replies are
// read within the scope of the sync call (whose data, which project). The client and
// the handlers are shared with the service, so a service released while the
// activity waits in the queue leaves them usable.
class SyncActivity : public IDBCommand
{
public:
    SyncActivity(std::shared_ptr<const CmdHandlerRegistry> handlers, ISyncResultObserver* observer,
                 std::shared_ptr<HXRClient> client, ServerRequestList requests, ReplyScope scope);

    void execute(ostrel::ORMSession& database) override;
    // Sends the first request, so that its reply is on its way while the
    // commands before this one run.
    void prepare() override;

    static constexpr int kTimeoutMs = 5000;

private:
    // False when the request failed; progress is then the caller's to report.
    bool runRequest(IServerRequest& request, ostrel::ORMSession& database, int step, int& progress);
    // The reply of a request: the one asked for ahead when there is one.
    bool fetch(IServerRequest& request, NetResponse& reply);

    std::shared_ptr<const CmdHandlerRegistry> m_handlers;
    ISyncResultObserver* m_observer;
    std::shared_ptr<HXRClient> m_client;
    ServerRequestList m_requests;
    bool m_prepared = false;
    std::shared_ptr<PendingReply> m_firstReply;  // of the first request, asked for ahead
    ReplyScope m_scope;
};
