#pragma once

#include "details/IServerRequest.h"

#include <QString>

// The user's own card, friends and projects in one reply (command 257).
class UserInfoRequest : public ServerRequestBase
{
public:
    static constexpr int kCommand = 257;

    explicit UserInfoRequest(const QString& phone);
};
