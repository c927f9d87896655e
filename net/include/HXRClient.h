#pragma once

#include "DVNCommunication.h"

#include "HXRClientGlobal.h"
#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <QString>

// The protocol client every service library opens on the one backend connection:
// build a request with pb_hxr_req_helper, then send() it and read the reply from
// a NetResponse, execute() it for a success flag, or post() it and get the reply
// later in an INetResponseReceiver (which also receives the pushes).

// Chooses the implementation: online talks to the backend, offline answers every
// request at once with code 0 and an empty reply.
enum ProgramState {
    ProgramOnline = 0,
    ProgramOffline = 1,
};

// Local code of a reply whose body is not a pb_clt_t_user (besides those of
// DVNCommunication.h).
constexpr int HXR_REPLY_UNPARSABLE = -4000;

// One reply or push: the command, the result code (0 success, 1..255 the
// server's, negative a local failure) and the parsed reply message.
class HXRCLIENT_EXPORT NetResponse
{
public:
    // Not yet filled: code HXR_NOT_OPENED, command 0.
    NetResponse();
    ~NetResponse();

    NetResponse(const NetResponse&) = delete;
    NetResponse& operator=(const NetResponse&) = delete;

    // Takes command and code; with code 0 and a body, parses the body into the
    // message (a body that does not parse gives HXR_REPLY_UNPARSABLE and an
    // empty message). Otherwise the message is left as it was.
    void fromNetArgs(const __HXRNetArg& arg);

    int cmd() const;
    int code() const;

    pb_clt_t_user* get() const;
    pb_clt_t_user* operator->();
    const pb_clt_t_user* operator->() const;
    operator pb_clt_t_user&();
    operator const pb_clt_t_user&() const;

private:
    struct Record;
    Record* m_record;
};

// Listener of a client's asynchronous replies and pushes. Online clients call it
// on the transport's thread: it must not send synchronously from there.
class HXRCLIENT_EXPORT INetResponseReceiver
{
public:
    virtual void onResponse(NetResponse& response) = 0;

protected:
    ~INetResponseReceiver() = default;
};

// Builds one request: the command number and its arguments in order.
class HXRCLIENT_EXPORT pb_hxr_req_helper
{
public:
    pb_hxr_req_helper();
    explicit pb_hxr_req_helper(int cmd);
    ~pb_hxr_req_helper();

    pb_hxr_req_helper(const pb_hxr_req_helper&) = delete;
    pb_hxr_req_helper& operator=(const pb_hxr_req_helper&) = delete;

    void setCmd(int cmd);
    // Appends text (as UTF-8) to the string arguments.
    void addArgs_s(const QString& text);
    // Appends the decimal text of number to the string arguments.
    void addArgs_s(int number);

    operator pb_req_t_req&();
    operator const pb_req_t_req&() const;
    pb_req_t_req* operator->();

private:
    pb_req_t_req* m_request;
};

class IHXRClientImpl;

class HXRCLIENT_EXPORT HXRClient
{
public:
    explicit HXRClient(ProgramState state = ProgramOnline);
    ~HXRClient();

    HXRClient(const HXRClient&) = delete;
    HXRClient& operator=(const HXRClient&) = delete;

    // Opens the client for the user; receiver (may be null) gets the replies of
    // posts without a receiver of their own, and every push.
    bool open(const QString& uid, INetResponseReceiver* receiver = nullptr);
    void close();
    // Queues request; the reply or failure reaches receiver (or the open
    // receiver) later. False, with nothing queued, when the client is not open,
    // the connection is down, or there is no receiver at all.
    bool post(const pb_req_t_req& request, INetResponseReceiver* receiver = nullptr);
    // Sends request and waits at most timeoutMs (applied in whole seconds). True
    // exactly when the reply came with code 0; response tells the rest.
    bool send(const pb_req_t_req& request, NetResponse& response, int timeoutMs);
    // send() into a temporary response.
    bool execute(const pb_req_t_req& request, int timeoutMs);

private:
    IHXRClientImpl* m_impl;
};
