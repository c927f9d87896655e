#pragma once

#include "DVNCommunicationGlobal.h"
#include "details/FrameCodec.h"

#include <chrono>
#include <string>

// The transport's one connection to the backend socket server: a non-blocking
// IPv4 TCP socket on which every wait is bounded. Only the transport worker uses
// it; it has no lock of its own. Negative results are the codes below.
namespace hxr {

constexpr int kSockNonBlockingFailed = -1;
constexpr int kSockCreateFailed = -11;
constexpr int kSockNoDelayFailed = -12;
constexpr int kSockConnectFailed = -15;
constexpr int kSockConnectWaitFailed = -16;
constexpr int kSockConnectTimedOut = -17;
constexpr int kSockPendingErrorUnreadable = -18;
constexpr int kSockConnectRefused = -19;
constexpr int kSockSendWaitFailed = -21;
constexpr int kSockSendTimedOut = -22;
constexpr int kSockSendFailed = -23;
constexpr int kSockRecvWaitFailed = -31;
constexpr int kSockRecvTimedOut = -32;
constexpr int kSockRecvFailed = -33;
constexpr int kSockPeerClosed = -34;

class DVNCOMM_TEST_EXPORT TcpSocket final : public ByteSource
{
public:
    TcpSocket(std::string host, int port);
    ~TcpSocket();

    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Connects within timeoutSeconds; returns the handle or a negative code. A
    // host that is not a dotted IPv4 address never connects (kSockConnectFailed).
    int connect(int timeoutSeconds);
    void close();
    bool isConnected() const { return m_handle != -1; }

    // 1 readable, 0 nothing within waitMs (or wakeHandle signalled), -1 not
    // connected (then one connect attempt of up to a second is made). A
    // wakeHandle >= 0 is an eventfd that ends the wait early when written;
    // woken (when given) says whether it did.
    int poll(int wakeHandle = -1, int waitMs = 10, bool* woken = nullptr);

    // Sends all bytes, reconnecting once when that fails; returns the count or a code.
    int send(const char* data, int length, int timeoutSeconds);
    int sendAll(const char* data, int length, int timeoutSeconds);
    // Receives exactly n bytes, asking for each read to be acknowledged at once
    // (best effort); a closed socket gives kSockPeerClosed. Past the receive deadline (when one is set) it
    // gives kSockRecvTimedOut, however steadily the bytes trickle in.
    int recvAll(char* buffer, int n, int timeoutSeconds) override;

    using Deadline = std::chrono::steady_clock::time_point;
    // Bounds every receive until cleared: no wait reaches past it.
    void setReceiveDeadline(Deadline deadline) { m_deadline = deadline; }
    void clearReceiveDeadline() { m_deadline = Deadline::max(); }

private:
    int m_handle = -1;
    Deadline m_deadline = Deadline::max();
    std::string m_host;
    int m_port = 0;
};

} // namespace hxr
