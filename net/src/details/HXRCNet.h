#pragma once

#include "DVNCommunication.h"
#include "DVNCommunicationGlobal.h"
#include "details/FrameCodec.h"
#include "details/ReconnectBackoff.h"

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace hxr {

class TcpSocket;

using NetCallback = std::function<void(__HXRNetArg)>;

// One queued or pending request. Deleted once its callback ran or it was dropped.
struct RequestRecord
{
    Packet packet;
    NetCallback callback;
    int timeoutSeconds = 0;
    std::int64_t stamp = 0; // when it was queued, in whole seconds of the steady clock
};

// The one socket transport of the process: a worker thread that connects and
// reconnects, sends queued requests and heartbeats, reads replies and pushes,
// matches replies by sequence, ends requests that time out, and runs every
// callback. Created on first use; it lives until the process ends (at exit the
// worker is stopped after its current pass, without further callbacks).
// Time-outs and the heartbeat interval are measured on the steady clock, in
// whole seconds: setting the wall clock neither holds nor hurries them.
class DVNCOMM_TEST_EXPORT HXRCNet
{
public:
    static HXRCNet& instance();

    // Starts the worker for host:port; version goes into every frame header.
    // A second call does nothing.
    void open(const std::string& host, int port, std::uint32_t version);

    // Queues a request; returns its sequence number. Before open the callback
    // gets -2345 at once on the caller's thread and nothing is queued.
    int Request(std::uint32_t uin, int cmd, int timeoutSeconds, const QByteArray& body, NetCallback callback);
    int Request(Packet packet, int timeoutSeconds, NetCallback callback);

    void setPushCallback(NetCallback callback);
    void setChannel(std::uint16_t channel);
    // The shared body key and check start value (from the client configuration).
    void setCipher(const QByteArray& key, std::uint32_t checkStart);
    void StartHeartBeat(int uin);
    bool isConnected() const { return m_disconnected.load() == 0; }
    bool isOpened() const { return m_opened.load(); }
    bool isWorkerThread() const;

    // Seconds between idle heartbeats (120 by default; tests shorten it).
    void setHeartbeatInterval(int seconds) { m_heartbeatInterval.store(seconds); }
    // The most one reply or push frame may take to arrive whole; past it the
    // connection is dropped and made again (10 s by default; tests shorten it).
    void setFrameDeadline(int ms) { m_frameDeadlineMs.store(ms); }
    // The pause before the next connect attempt while the server is away: the
    // first, doubling to the ceiling (200 ms to 5 s by default; tests shorten it).
    void setReconnectDelays(int firstMs, int ceilingMs);

    // What the worker has done since it started (tests watch them): the waits
    // that a queued request ended early, and the connect attempts it made
    // while the server was away.
    unsigned wakeUps() const { return m_wakeUps.load(); }
    unsigned reconnectAttempts() const { return m_reconnectAttempts.load(); }

private:
    HXRCNet();
    ~HXRCNet() = delete;  // never destroyed: the worker may run until the process ends

    void Loop();
    void runPass();
    int pollSocket(int& error);
    void waitForWake(int ms);
    void queueHeartbeat(std::int64_t now);
    void sendQueued();
    int HandleResponse(ReplyFrame& frame);
    void handleFrame(const ReplyFrame& frame);
    void expirePending(std::int64_t now);
    void clearHeartbeatMark(std::uint32_t sequence);
    void wakeWorker();
    void stopWorker();
    static void stopAtExit();

    std::unique_ptr<TcpSocket> m_socket;
    std::string m_host;
    int m_port = 0;
    std::atomic<bool> m_running{false};
    std::thread m_worker;
    std::atomic<std::thread::id> m_workerId{};

    std::mutex m_mutex;  // send list, pending map, stamps, host, push callback, cipher
    std::deque<std::unique_ptr<RequestRecord>> m_sendList;
    std::map<std::uint32_t, std::unique_ptr<RequestRecord>> m_pending;
    NetCallback m_pushCallback;
    QByteArray m_key;
    std::uint32_t m_checkStart = 0;

    std::atomic<int> m_disconnected{1};
    std::atomic<int> m_heartbeatOn{0};
    std::atomic<std::uint32_t> m_heartbeatSequence{0};
    std::atomic<bool> m_heartbeatOutstanding{false};
    std::int64_t m_lastHeartbeat = 0;  // worker only, steady seconds
    bool m_heartbeatSent = false;      // worker only
    std::atomic<int> m_heartbeatUin{0};
    std::atomic<int> m_heartbeatInterval{120};
    std::atomic<int> m_frameDeadlineMs{10000};
    ReconnectBackoff m_backoff;
    bool m_outageLogged = false;  // worker only
    std::atomic<bool> m_opened{false};

    std::atomic<std::uint32_t> m_sequence{0};
    std::atomic<std::uint16_t> m_channel{0};
    std::atomic<std::uint32_t> m_version{0};
    int m_wakeHandle = -1;  // eventfd: a queued request ends the idle wait
    std::atomic<unsigned> m_wakeUps{0};
    std::atomic<unsigned> m_reconnectAttempts{0};
};

} // namespace hxr
