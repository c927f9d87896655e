/*
 * Lets a backend request be posted ahead and its reply picked up later on another thread. post
 * gives the client a Receiver that holds the PendingReply by shared pointer, so the reply state
 * lives while the transport still owes an answer. complete stores the answer under the mutex and
 * wakes take. take blocks until then and swaps the message out. arrived checks without waiting.
 */
#include "details/PendingReply.h"

#include "details/SyncLog.h"

#include "HXRClient.h"

// Hands the answer on and deletes itself: the transport calls it once.
class PendingReply::Receiver final : public INetResponseReceiver
{
public:
    explicit Receiver(std::shared_ptr<PendingReply> pending)
        : m_pending(std::move(pending))
    {
    }

    void onResponse(NetResponse& answer) override
    {
        m_pending->complete(answer);
        // This is the receiver's only release; its shared pointer then drops its share of the
        // PendingReply.
        delete this;
    }

private:
    std::shared_ptr<PendingReply> m_pending;
};

std::shared_ptr<PendingReply> PendingReply::post(HXRClient& client, const pb_req_t_req& request)
{
    auto pending = std::make_shared<PendingReply>();
    auto* receiver = new Receiver(pending);
    if (!client.post(request, receiver)) {
        // A refused post leaves no one to call the receiver, so it is freed here and the caller
        // gets null.
        delete receiver;
        return nullptr;
    }
    return pending;
}

void PendingReply::complete(NetResponse& answer)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_code = answer.code();
        m_cmd = answer.cmd();
        // Swapping moves the message out of the answer without copying it.
        m_message.Swap(answer.get());
        m_done = true;
    }
    // Notified after the lock is released, so the woken take does not block again on the mutex.
    m_arrived.notify_one();
}

bool PendingReply::arrived()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done;
}

bool PendingReply::take(NetResponse& reply)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate also covers a complete that ran before the wait began.
    m_arrived.wait(lock, [this] { return m_done; });
    __HXRNetArg arg;
    arg.code = m_code;
    arg.cmd = m_cmd;
    reply.fromNetArgs(arg);  // no data: the message is left for the swap
    reply.get()->Swap(&m_message);
    // The reply is filled even for a non-zero code; false only tells the caller that the server
    // reported an error.
    if (m_code != 0) {
        qCDebug(lcSync).nospace() << "send data error , code is " << m_code << ",cmd is " << m_cmd;
        return false;
    }
    return true;
}
