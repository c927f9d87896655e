#pragma once

#include "HXRClient.h"
#include "IBase.h"

#include <memory>

class IHXRClientImpl : public IBase
{
public:
    virtual bool open(const QString& uid, INetResponseReceiver* receiver) = 0;
    virtual void close() = 0;
    virtual bool post(const pb_req_t_req& request, INetResponseReceiver* receiver) = 0;
    virtual bool send(const pb_req_t_req& request, NetResponse& response, int timeoutMs) = 0;
};

namespace hxr {

// Turns the transport's replies and pushes into NetResponses for an
// INetResponseReceiver. A one-shot adaptor serves one post and releases itself
// after delivering.
class HXRDataReceiverAdaptor : public IHXRDataReceiver, public IBase
{
public:
    HXRDataReceiverAdaptor(INetResponseReceiver* receiver, bool oneShot);
    void onData(const __HXRNetArg& arg) override;

private:
    INetResponseReceiver* m_receiver;
    bool m_oneShot;
};

class OnlineClientImpl : public IHXRClientImpl
{
public:
    ~OnlineClientImpl() override;
    bool open(const QString& uid, INetResponseReceiver* receiver) override;
    void close() override;
    bool post(const pb_req_t_req& request, INetResponseReceiver* receiver) override;
    bool send(const pb_req_t_req& request, NetResponse& response, int timeoutMs) override;

private:
    std::shared_ptr<IDVNClient> m_client;
    IHXRTransport* m_transport = nullptr;  // owned by m_client
    std::shared_ptr<HXRDataReceiverAdaptor> m_adaptor;
};

class OfflineClientImpl : public IHXRClientImpl
{
public:
    bool open(const QString& uid, INetResponseReceiver* receiver) override;
    void close() override {}
    bool post(const pb_req_t_req& request, INetResponseReceiver* receiver) override;
    bool send(const pb_req_t_req& request, NetResponse& response, int timeoutMs) override;

private:
    INetResponseReceiver* m_receiver = nullptr;
};

} // namespace hxr
