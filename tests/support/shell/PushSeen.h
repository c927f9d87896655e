#pragma once

#include "KxDataPushService.h"

// Attached after the page under test: it sees a push once the page has
// handled it.
class PushSeen : public KxDataPushServiceObserver
{
public:
    PushSeen() { kx_data_push_service_attach(this); }
    ~PushSeen() { kx_data_push_service_detach(this); }
    PushSeen(const PushSeen&) = delete;
    PushSeen& operator=(const PushSeen&) = delete;

    void onReceiveMessage(const MessageContext&) override { ++count; }
    int count = 0;
};
