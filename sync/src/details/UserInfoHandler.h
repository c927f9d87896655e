#pragma once

#include "details/ICmdHandler.h"

// The reply to the user-data request: the friend merge, the project merge and
// the own card, in that order; nothing at all without a friend list.
class UserInfoHandler : public ICmdHandler
{
public:
    void handle(pb_clt_t_user* reply, const ReplyScope& scope, DBCommandList& out) override;
};
