#pragma once

#include "HXRClient.h"

#include <condition_variable>
#include <memory>
#include <mutex>


// A request sent ahead of the moment its reply is needed. The transport ends
// every request it accepted with exactly one answer (the reply, a failure or
// a time-out), which this keeps until take() asks for it.
// post() and take() on the thread that owns the client; the answer arrives
// on the transport's thread.
class PendingReply
{
public:
    // Sends the request; null when the transport refused it.
    static std::shared_ptr<PendingReply> post(HXRClient& client, const pb_req_t_req& request);

    // Waits for the answer and moves it into reply. False when the request
    // failed (a non-zero code), as HXRClient::send reports it.
    bool take(NetResponse& reply);
    // Whether the answer has come, so that take() returns at once; any thread.
    bool arrived();

private:
    class Receiver;

    void complete(NetResponse& answer);

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    bool m_done = false;
    int m_code = 0;
    int m_cmd = 0;
    pb_clt_t_user m_message;
};
