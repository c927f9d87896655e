/*
 * Maps command numbers to handlers and passes each successful backend reply to its command's
 * handler, which appends database commands to out.
 */
#include "details/CmdHandlerRegistry.h"

#include "details/SyncLog.h"

#include "HXRClient.h"

void CmdHandlerRegistry::add(int command, std::unique_ptr<ICmdHandler> handler)
{
    // Adding a handler for a command that already has one replaces it.
    m_handlers[command] = std::move(handler);
}

void CmdHandlerRegistry::dispatch(NetResponse& reply, const ReplyScope& scope, DBCommandList& out) const
{
    if (reply.code() != 0) {
        qCDebug(lcSync).nospace() << "response failed , cmd " << reply.cmd() << ",code" << reply.code();
        return;
    }
    const auto found = m_handlers.find(reply.cmd());
    // A reply whose command has no handler is dropped silently.
    if (found == m_handlers.end())
        return;
    found->second->handle(reply.get(), scope, out);
}
