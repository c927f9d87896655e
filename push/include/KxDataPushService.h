#pragma once

#include "BackendCommands.h"
#include "DVNPushServiceGlobal.h"
#include "pb_hxr.pb.h"

#include <QString>

// The process-wide receiver of server pushes: every push that reaches the
// signed-in user's connection is handed to the attached observers on the
// thread that owns the service (the user-interface thread).

// One push (or reply) as observers see it. The push service owns both the
// context and the message; they are valid only during the call.
struct MessageContext
{
    int cmd = 0;
    pb_clt_t_user* message = nullptr;
};

class DVNPUSH_EXPORT KxDataPushServiceObserver
{
public:
    virtual void onReceiveMessage(const MessageContext& context) = 0;

protected:
    ~KxDataPushServiceObserver() = default;
};

// Opens the service's backend client for the user; false when it cannot be opened.
DVNPUSH_EXPORT bool kx_data_push_service_start(const QString& userId);
// Closes that client. Pushes already received are still delivered.
DVNPUSH_EXPORT void kx_data_push_service_stop();
// Appends the observer (again, if it is already attached: it is then called
// once per entry). Observers may attach before start and stay across stop.
DVNPUSH_EXPORT void kx_data_push_service_attach(KxDataPushServiceObserver* observer);
// Removes every entry of the observer; it is not called again, even for a
// push that is being delivered. May be called from inside onReceiveMessage.
DVNPUSH_EXPORT void kx_data_push_service_detach(KxDataPushServiceObserver* observer);
