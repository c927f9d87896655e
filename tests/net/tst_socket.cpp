// The POSIX socket layer against listeners on 127.0.0.1.
#include "details/ReconnectBackoff.h"
#include "details/TcpSocket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace hxr;
using namespace std::chrono_literals;

namespace {

// A listening socket on an ephemeral loopback port.
class Listener
{
public:
    // Binds to port 0 on the loopback address, so the kernel picks a free port; getsockname then
    // reads back the port it chose.
    Listener()
    {
        m_handle = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_handle, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_handle, 8);
        socklen_t size = sizeof address;
        ::getsockname(m_handle, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
    }
    // Closes every accepted peer, and the listening socket too unless stop() has already closed it
    // and set the handle to -1.
    ~Listener()
    {
        for (int peer : m_peers)
            ::close(peer);
        if (m_handle >= 0)
            ::close(m_handle);
    }
    int port() const { return m_port; }
    // Blocks until a client connects. Each peer is kept so the destructor closes it.
    int accept()
    {
        const int peer = ::accept(m_handle, nullptr, nullptr);
        m_peers.push_back(peer);
        return peer;
    }
    // Closes the listening socket early, so later connects to this port find nobody listening; the
    // -1 keeps the destructor from closing it again.
    void stop()
    {
        ::close(m_handle);
        m_handle = -1;
    }

private:
    int m_handle = -1;
    int m_port = 0;
    std::vector<int> m_peers;
};

TEST(TcpSocket, ConnectsAndReconnectsOnlyWhenClosed)
{
    Listener listener;
    TcpSocket socket("127.0.0.1", listener.port());
    // A second connect on a live socket returns the same handle instead of opening another
    // connection.
    const int handle = socket.connect(1);
    ASSERT_GE(handle, 0);
    EXPECT_TRUE(socket.isConnected());
    EXPECT_EQ(socket.connect(1), handle);
    socket.close();
    EXPECT_FALSE(socket.isConnected());
}

TEST(TcpSocket, ConnectFailures)
{
    int closedPort;
    {
        // The listener is destroyed at the end of this block, so its port is freed and nothing
        // listens there any more.
        Listener gone;
        closedPort = gone.port();
    }
    TcpSocket refused("127.0.0.1", closedPort);
    const int code = refused.connect(1);
    EXPECT_TRUE(code == kSockConnectRefused || code == kSockConnectFailed) << code;
    EXPECT_FALSE(refused.isConnected());

    // Names are not resolved: a host that is not a dotted IPv4 address never connects.
    TcpSocket named("localhost", closedPort);
    EXPECT_EQ(named.connect(1), kSockConnectFailed);
    EXPECT_FALSE(named.isConnected());
}

TEST(TcpSocket, PollOnClosedSocketConnectsButReportsDown)
{
    Listener listener;
    TcpSocket socket("127.0.0.1", listener.port());
    // The first poll on an unconnected socket connects but reports -1. The second reports 0
    // because nothing is readable yet. After the peer sends one byte, the last poll reports 1.
    EXPECT_EQ(socket.poll(), -1);
    EXPECT_TRUE(socket.isConnected());
    EXPECT_EQ(socket.poll(), 0);
    const int peer = listener.accept();
    ASSERT_EQ(::send(peer, "x", 1, 0), 1);
    EXPECT_EQ(socket.poll(-1, 1000), 1);
}

TEST(TcpSocket, ReceiveCodes)
{
    Listener listener;
    TcpSocket socket("127.0.0.1", listener.port());
    char buffer[16];
    // A closed socket fails instead of reporting success.
    EXPECT_EQ(socket.recvAll(buffer, 4, 0), kSockPeerClosed);

    ASSERT_GE(socket.connect(1), 0);
    const int peer = listener.accept();
    // With no data and a zero timeout, recvAll returns the time-out code.
    EXPECT_EQ(socket.recvAll(buffer, 4, 0), kSockRecvTimedOut);
    ASSERT_EQ(::send(peer, "abcdef", 6, 0), 6);
    // Six bytes were sent and four are taken, so two stay unread. The next recvAll for four gets
    // those two and then end of stream, which gives kSockPeerClosed and marks the socket
    // disconnected.
    EXPECT_EQ(socket.recvAll(buffer, 4, 1), 4);
    // The peer closes in the middle of what is expected.
    ::shutdown(peer, SHUT_RDWR);
    EXPECT_EQ(socket.recvAll(buffer, 4, 1), kSockPeerClosed);
    EXPECT_FALSE(socket.isConnected());
}

TEST(TcpSocket, SendWithZeroTimeoutFailsOnFullBuffer)
{
    Listener listener;
    TcpSocket socket("127.0.0.1", listener.port());
    ASSERT_GE(socket.connect(1), 0);
    listener.accept();  // never read from
    // Each chunk is 1 MiB, up to 64 MiB in all. The peer never reads, so the kernel buffers fill
    // and a zero-timeout send fails. The loop stops at the first negative result.
    const std::vector<char> chunk(1 << 20, 'z');
    int result = 0;
    for (int i = 0; i < 64 && result >= 0; ++i)
        result = socket.sendAll(chunk.data(), int(chunk.size()), 0);
    EXPECT_EQ(result, kSockSendTimedOut);
}

TEST(TcpSocket, SendConnectsFirstAndFailsWithoutSignalWhenPeerIsGone)
{
    Listener listener;
    TcpSocket socket("127.0.0.1", listener.port());
    // Not connected yet: send connects first.
    EXPECT_EQ(socket.send("hello", 5, 1), 5);
    const int first = listener.accept();
    char buffer[8];
    ASSERT_EQ(::recv(first, buffer, 5, MSG_WAITALL), 5);

    listener.stop();
    ::shutdown(first, SHUT_RDWR);
    // The peer is gone and nobody listens any more: writing fails (without
    // SIGPIPE), the one reconnect fails too, and the code comes back.
    int code = 0;
    // Writes made just after the peer's shutdown can still land in the local buffer, so several
    // sends may succeed before an error shows.
    for (int i = 0; i < 20 && code >= 0; ++i)
        code = socket.send("again", 5, 1);
    EXPECT_LT(code, 0);
}

TEST(TcpSocket, ReceiveDeadlineEndsATrickle)
{
    Listener listener;
    TcpSocket socket("127.0.0.1", listener.port());
    ASSERT_GE(socket.connect(1), 0);
    const int peer = listener.accept();
    // One byte every 50 ms: each wait is short, the whole would take 2.5 s.
    std::atomic<bool> stop{false};
    std::atomic<int> sent{0};
    // Fifty bytes at 50 ms each take about 2.5 s. The stop flag lets the join below end early.
    std::thread trickle([&] {
        for (int i = 0; i < 50 && !stop; ++i) {
            ::send(peer, "x", 1, MSG_NOSIGNAL);
            ++sent;
            std::this_thread::sleep_for(50ms);
        }
    });
    char buffer[50];
    const auto started = std::chrono::steady_clock::now();
    socket.setReceiveDeadline(started + 300ms);
    // The 300 ms deadline ends the receive although each 50 ms gap is within the per-wait timeout.
    EXPECT_EQ(socket.recvAll(buffer, 50, 3), kSockRecvTimedOut);
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, 290ms);
    EXPECT_LT(sent.load(), 50) << "the deadline ended the receive while the bytes still came";

    // Without a deadline only each wait is bounded.
    socket.clearReceiveDeadline();
    // After the deadline is cleared, three bytes arriving 50 ms apart fit within the per-wait
    // timeout.
    EXPECT_EQ(socket.recvAll(buffer, 3, 1), 3);
    stop = true;
    trickle.join();
}

TEST(ReconnectBackoff, DoublesToItsCeilingAndStartsOverAfterASuccess)
{
    ReconnectBackoff backoff(100ms, 700ms);
    const auto t0 = ReconnectBackoff::Clock::now();
    EXPECT_TRUE(backoff.isDue(t0)) << "the first attempt after a loss goes at once";
    // Each delay doubles from 100 ms: 100, 200, 400, then 800 is capped to 700 and stays there.
    const std::chrono::milliseconds expected[] = {100ms, 200ms, 400ms, 700ms, 700ms};
    for (const auto delay : expected)
        EXPECT_EQ(backoff.failed(t0), delay);
    EXPECT_FALSE(backoff.isDue(t0 + 699ms));
    // The last failure at t0 made the attempt due at t0 + 700 ms, so 100 ms remain at t0 + 600 ms.
    EXPECT_EQ(backoff.untilDue(t0 + 600ms), 100ms);
    EXPECT_TRUE(backoff.isDue(t0 + 700ms));

    // Success resets the backoff: the next attempt is due at once and the next failure starts
    // again at 100 ms.
    backoff.succeeded();
    EXPECT_TRUE(backoff.isDue(t0));
    EXPECT_EQ(backoff.failed(t0), 100ms);

    // Shortened while running: the next delay follows the new values.
    backoff.setDelays(10ms, 20ms);
    // The next delay equals the new 20 ms ceiling.
    EXPECT_EQ(backoff.failed(t0), 20ms);
}

} // namespace
