#pragma once

#include "DVNCommunicationGlobal.h"
#include "IBase.h"
#include "WaitableObject.h"

#include <QByteArray>
#include <QString>

// The socket transport to the backend: one connection per process, shared by
// every client. Replies, failures and pushes arrive on the transport's worker
// thread.

// What a request ends with, or what a push carries.
struct __HXRNetArg
{
    int code = 0;      // 0, the server's result 1..255, or a negative local code
    int sequence = 0;  // the request's (or push's) sequence number
    int cmd = 0;       // the reply frame's command; CmdServerPush for a push
    QByteArray data;   // the deciphered body; empty when there is none
};

// Local result codes (besides the server's 1..255).
enum HXRNetCode {
    HXR_OK = 0,
    HXR_ENCIPHER_BAD_KEY = -1000,
    HXR_DECIPHER_BAD_KEY = -2000,
    HXR_DECIPHER_MALFORMED = -3000,
    HXR_TIMEOUT = -1234,
    HXR_NOT_OPENED = -2345,
    // A synchronous request made on the transport's own thread (it would never end).
    HXR_ON_WORKER_THREAD = -2346,
};

// Listener of replies and pushes; called on the transport worker thread.
class DVNCOMM_EXPORT IHXRDataReceiver
{
public:
    virtual void onData(const __HXRNetArg& arg) = 0;

protected:
    ~IHXRDataReceiver() = default;
};

// One user's way onto the shared connection; owned by its client handle.
class DVNCOMM_EXPORT IHXRTransport : public IBase
{
public:
    // Queues cmd with body; the reply (or failure) goes to receiver, or to the
    // receiver the handle was opened with (dropped when the handle has been
    // released meanwhile). False, with nothing queued, while the connection is
    // down or when there is no receiver at all.
    virtual bool post(int cmd, const QByteArray& body, IHXRDataReceiver* receiver) = 0;
    // Sends and waits (at most timeoutMs, in whole seconds, plus one) on the
    // process wait object. False, with result untouched, while the connection is
    // down; false with code HXR_ON_WORKER_THREAD when called on the transport's
    // own thread; otherwise true with result filled.
    virtual bool send(int cmd, const QByteArray& body, __HXRNetArg& result, int timeoutMs) = 0;
};

class DVNCOMM_EXPORT IDVNClient : public IBase
{
public:
    // Opens the shared transport (once per process) and returns this user's
    // handle; the handle stays the client's (do not release it).
    virtual IHXRTransport* open(const QString& uid, IHXRDataReceiver* receiver) = 0;
    virtual void close() = 0;
};

extern "C" {
// A new client handle; release it with release().
DVNCOMM_EXPORT IDVNClient* createDVNClient();
// Makes object the process wait object for synchronous sends made on the
// calling thread (the main program's waiting dialog). The caller keeps it
// alive while installed.
DVNCOMM_EXPORT void hxr_install_sync_object(WaitableObject* object);
// Back to the built-in wait.
DVNCOMM_EXPORT void hxr_clear_sync_object();
}
