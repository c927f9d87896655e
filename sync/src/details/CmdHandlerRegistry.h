#pragma once

#include "details/ICmdHandler.h"

#include <map>
#include <memory>

class NetResponse;

// The handlers by command number. Filled once, then only read, from the
// data-store thread and the transport thread alike.
class CmdHandlerRegistry
{
public:
    void add(int command, std::unique_ptr<ICmdHandler> handler);

    // Appends the commands the reply's handler makes of it within scope. A
    // reply with a non-zero code is logged and makes none; a command without a
    // handler makes none either.
    void dispatch(NetResponse& reply, const ReplyScope& scope, DBCommandList& out) const;

private:
    std::map<int, std::unique_ptr<ICmdHandler>> m_handlers;
};
