#pragma once

#include "details/ICmdHandler.h"

// The reply to the user-data request: the friend merge, the project merge and
// the own card, in that order; nothing at all without a friend list. The own
// row is the signed-in user's whatever the reply says. The own card is stored
// (and sent back) only when the reply carries the signed-in user's profile: a
// reply without it, or with another user's, must not overwrite the user's row
// nor the profile on the server (logged instead).
class UserInfoHandler : public ICmdHandler
{
public:
    void handle(pb_clt_t_user* reply, const ReplyScope& scope, DBCommandList& out) override;
};
