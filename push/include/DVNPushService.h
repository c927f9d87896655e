#pragma once

#include "DVNPushServiceGlobal.h"
#include "KxDataPushService.h"

#include <QString>

// A client of one kind of message group on the backend: it subscribes ids,
// learns the group's id from the backend, fetches the group's messages page by
// page and passes on the pushes that belong to its kind of group.

enum PushType {
    PushRelatedToMe = 1,  // messages addressed to the signed-in user
    PushProjectFeed = 2,  // a project's feed
};

// Implemented by the user of DVNPushService. The calls arrive on the backend
// connection's thread (only the error of a page request that could not be
// sent comes on the thread that asked); the arguments are valid only during
// the call.
class DVNPUSH_EXPORT IPushServiceSink : public KxDataPushServiceObserver
{
public:
    // A push of this kind of group, or the answer to a getMsgs page request.
    void onReceiveMessage(const MessageContext& context) override = 0;
    // The group's description, after a subscription (and, for a project feed,
    // after every periodic refresh of the subscribed groups).
    virtual void onGetGroupInfo(const pb_clt_t_group_item& group) = 0;
    // A request failed with this non-zero code.
    virtual void onError(int code) = 0;

protected:
    ~IPushServiceSink() = default;
};

class DVNPushServiceImpl;

class DVNPUSH_EXPORT DVNPushService
{
public:
    // Any type other than PushRelatedToMe makes a project-feed client.
    explicit DVNPushService(PushType type);
    // Closes the client; answers still on their way are dropped, and the sink
    // is not called once the destructor has returned. Waits for a callback in
    // progress, so it must not run inside one.
    ~DVNPushService();

    DVNPushService(const DVNPushService&) = delete;
    DVNPushService& operator=(const DVNPushService&) = delete;

    // Opens the client for the user with sink as the receiver of every
    // callback; false when the client cannot be opened.
    bool start(const QString& userId, IPushServiceSink* sink);
    void stop();
    // Adds the id to the subscribed set and asks the backend for the group;
    // false when the request could not be sent (the id stays subscribed).
    bool subscribe(const QString& id);
    // Removes the id from the set; nothing is sent.
    void unsubscribe(const QString& id);
    // Asks for count messages of the group from sequence number first. Before
    // the group's id is known (a project feed waits for the first group
    // information) the request is held and sent once the id arrives. A request
    // that cannot be sent reaches the sink's onError.
    void getMsgs(int first, int count);

private:
    DVNPushServiceImpl* m_impl;
};
