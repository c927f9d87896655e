#pragma once

#include "HXRClient.h"
#include "IBase.h"

#include <memory>
#include <vector>

// One backend request of a sync activity.
class IServerRequest : public IBase
{
public:
    virtual pb_hxr_req_helper& request() = 0;
};

using ServerRequestPtr = std::unique_ptr<IServerRequest, IBaseReleaser>;
using ServerRequestList = std::vector<ServerRequestPtr>;

// Holds the request built for one command number.
class ServerRequestBase : public IServerRequest
{
public:
    explicit ServerRequestBase(int command) : m_request(command) {}
    pb_hxr_req_helper& request() override { return m_request; }

private:
    pb_hxr_req_helper m_request;
};
