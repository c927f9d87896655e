#pragma once

#include "DVNPushServiceGlobal.h"
#include "details/DVNPushServiceImpl.h"

// The client of the messages addressed to the signed-in user: its group id
// follows from the user id, so pages can be asked for right after start.
class DVNPUSH_TEST_EXPORT RelatedToMeImpl : public DVNPushServiceImpl
{
public:
    RelatedToMeImpl();
    ~RelatedToMeImpl() override;

    // The group of a user: the user id and 10000 joined by "_", the smaller first.
    static QString groupIdOf(const QString& userId);

protected:
    void handleResponse(NetResponse& response) override;
    void buildSubscribeRequest(const QString& id, pb_hxr_req_helper& request) override;
    void onStarted(const QString& userId) override;

private:
    QString m_userId;  // caller's thread
};
