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
// runs them, reporting the progress to the observer once they have run. The
// replies are read within the scope of the sync call (whose data, which
// project). The client and the handlers are shared with the service, so a
// service released while the activity waits in the queue leaves them usable.
//
// An activity of one request whose commands all write through the project
// data layer (made with groupable) may run grouped: it then reports its
// commands' progress and the end only after the commit that holds them.
class SyncActivity : public IDBCommand, private IGroupedCommand
{
public:
    SyncActivity(std::shared_ptr<const CmdHandlerRegistry> handlers, ISyncResultObserver* observer,
                 std::shared_ptr<HXRClient> client, ServerRequestList requests, ReplyScope scope,
                 bool groupable = false);

    void execute(ostrel::ORMSession& database) override;
    // Sends the first request, so that its reply is on its way while the
    // commands before this one run.
    void prepare() override;
    IGroupedCommand* grouped() override;

    static constexpr int kTimeoutMs = 5000;

private:
    bool received() const override;
    void receive() override;
    void write(ostrel::ORMSession& database) override;
    void finish(bool committed) override;

    // Fetches the reply of a request and turns it into m_commands; false when
    // the request failed.
    bool receiveReply(IServerRequest& request);
    // Runs m_commands (each reports its own failure) and releases them.
    void runCommands(ostrel::ORMSession& database);
    // Reports the progress of the commands of the reply, a share of step.
    void reportCommands(int step, int& progress);
    // The reply of a request: the one asked for ahead when there is one.
    bool fetch(IServerRequest& request, NetResponse& reply);
    void reportFailed();
    void reportFinished();

    std::shared_ptr<const CmdHandlerRegistry> m_handlers;
    ISyncResultObserver* m_observer;
    std::shared_ptr<HXRClient> m_client;
    ServerRequestList m_requests;
    bool m_groupable;
    bool m_prepared = false;
    std::shared_ptr<PendingReply> m_firstReply;  // of the first request, asked for ahead
    ReplyScope m_scope;
    DBCommandList m_commands;  // of the reply in hand
    int m_commandCount = 0;    // of the reply in hand
    bool m_receiveFailed = false;
};
