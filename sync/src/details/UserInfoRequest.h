#pragma once

#include "details/IServerRequest.h"

#include "BackendCommands.h"

#include <QString>

// The user's own card, friends and projects in one reply.
class UserInfoRequest : public ServerRequestBase
{
public:
    static constexpr int kCommand = CmdUserData;

    explicit UserInfoRequest(const QString& phone);
};
