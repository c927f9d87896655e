#pragma once

#include "HXRClient.h"

#include <atomic>
#include <mutex>

class DVNPushServiceImpl;
class IPushServiceSink;

// Receives the answers to a subscription client's page requests: failures go
// to the sink's onError, the rest through the client's response filter.
//
// An answer can arrive after its client is gone, so the proxy outlives the
// client by as long as answers are on their way: every post that names the
// proxy counts one answer, and once the client has detached, the proxy drops
// what arrives and deletes itself with the last counted answer.
class DVNPushServiceProxy final : public INetResponseReceiver
{
public:
    explicit DVNPushServiceProxy(DVNPushServiceImpl* impl);

    DVNPushServiceProxy(const DVNPushServiceProxy&) = delete;
    DVNPushServiceProxy& operator=(const DVNPushServiceProxy&) = delete;

    void setSink(IPushServiceSink* sink);
    // Before each post that names the proxy as its receiver.
    void expectAnswer();
    // After such a post was refused: no answer will come.
    void cancelAnswer();
    // The client goes: waits for an answer being handed on, drops later ones.
    // The proxy must not be used by the client afterwards.
    void detach();

    void onResponse(NetResponse& response) override;

private:
    ~DVNPushServiceProxy();
    void unref();

    // Held while an answer is handed on; recursive because the sink may post
    // another page request from inside its callback, and a request the
    // transport refuses at once is answered on the posting thread.
    std::recursive_mutex m_mutex;
    DVNPushServiceImpl* m_impl;
    IPushServiceSink* m_sink = nullptr;
    // One for the client, one per answer on its way.
    std::atomic<int> m_references{1};
};
