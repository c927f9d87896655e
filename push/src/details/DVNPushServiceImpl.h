#pragma once

#include "DVNPushService.h"
#include "DVNPushServiceGlobal.h"
#include "HXRClient.h"

#include <QMutex>
#include <QString>

#include <memory>

class DVNPushServiceProxy;
class MessageContextDecoder;
class PrjIdSubscribeMgr;

// What both kinds of subscription client share: the client, the sink, the
// subscribed ids, the filter that keeps the answers and pushes of its kind of
// group, and page requests. The kinds differ in how they subscribe and how
// they learn the group's id.
//
// The caller's thread starts, stops, subscribes and asks for pages; the
// transport's thread runs onResponse and so every sink callback. The group id,
// the sink and the decoders are guarded by the state lock, which is never held
// while the sink runs.
class DVNPUSH_TEST_EXPORT DVNPushServiceImpl : public INetResponseReceiver
{
public:
    explicit DVNPushServiceImpl(int pushType);

    // Keeps the answers and pushes of this kind of group (transport's thread).
    void onResponse(NetResponse& response) override;
    virtual ~DVNPushServiceImpl();
    virtual void getMsgs(int first, int count);

    bool start(const QString& userId, IPushServiceSink* sink);
    void stop();
    bool subscribe(const QString& id);
    void unsubscribe(const QString& id);
    // Closes the client and lets go of the proxy, so that no answer reaches a
    // half-deleted object: the destructor of each concrete kind calls it first.
    void shutdown();

    QString groupId() const;

protected:
    virtual void handleResponse(NetResponse& response) = 0;
    virtual void buildSubscribeRequest(const QString& id, pb_hxr_req_helper& request) = 0;
    virtual void onStarted(const QString& userId);
    virtual void onStopped();
    virtual bool handlesCommand(int cmd) const;
    virtual bool reportsErrorFor(int cmd) const;

    IPushServiceSink* sink() const;
    HXRClient& client() { return m_client; }
    PrjIdSubscribeMgr& subscriptions() { return *m_subscriptions; }
    // Hands an accepted answer or push to the sink as a MessageContext.
    void deliverMessage(NetResponse& response);
    // Posts a page request for the group (caller holds no lock).
    void postPageRequest(int first, int count, const QString& groupId);

    // Under stateLock.
    void setGroupIdLocked(const QString& groupId) { m_groupId = groupId; }
    const QString& groupIdLocked() const { return m_groupId; }
    mutable QMutex m_stateLock;

private:
    QString m_groupId;
    IPushServiceSink* m_sink = nullptr;
    HXRClient m_client;
    const int m_pushType;
    std::shared_ptr<PrjIdSubscribeMgr> m_subscriptions;
    std::shared_ptr<MessageContextDecoder> m_decoders;
    DVNPushServiceProxy* m_proxy;
    bool m_started = false;  // the client is open (caller's thread only)
};
