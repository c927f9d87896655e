#include "details/TcpSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hxr {
namespace {

bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINPROGRESS || error == EINTR;
}

// Waits for events on one handle; returns poll's result (EINTR retried).
int waitFor(int handle, short events, int timeoutMs)
{
    pollfd entry{handle, events, 0};
    int result;
    do {
        result = ::poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    return result;
}

int secondsToMs(int seconds)
{
    return seconds <= 0 ? 0 : (seconds > 2000000 ? 2000000000 : seconds * 1000);
}

// Asks the kernel to acknowledge what arrived now rather than 40 ms or more
// later (its delayed acknowledgement), when it hopes to carry the
// acknowledgement on a request. A server that holds a small reply until its
// last one is acknowledged (the usual coalescing) would otherwise keep the
// reply the client waits for, when no request follows. The kernel drops the
// mode by itself, so it is asked again after each read. Best effort: a
// failure costs only that delay.
void acknowledgeAtOnce(int handle)
{
    const int on = 1;
    (void)::setsockopt(handle, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

void trace(const char* tag, int code)
{
    std::printf("%s%d\n", tag, code);
    std::fflush(stdout);
}

} // namespace

TcpSocket::TcpSocket(std::string host, int port)
    : m_host(std::move(host))
    , m_port(port)
{
}

TcpSocket::~TcpSocket()
{
    close();
}

int TcpSocket::connect(int timeoutSeconds)
{
    if (m_handle != -1)
        return m_handle;

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(m_port));
    if (::inet_pton(AF_INET, m_host.c_str(), &address.sin_addr) != 1)
        return kSockConnectFailed;

    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return kSockCreateFailed;
    const auto fail = [handle](int code) {
        ::close(handle);
        return code;
    };
    const int noDelay = 0;  // keep Nagle's algorithm on
    if (::setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay) != 0)
        return fail(kSockNoDelayFailed);
    const int flags = ::fcntl(handle, F_GETFL, 0);
    if (flags < 0 || ::fcntl(handle, F_SETFL, flags | O_NONBLOCK) < 0)
        return fail(kSockNonBlockingFailed);

    if (::connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (!wouldBlock(errno))
            return fail(kSockConnectFailed);
        const int ready = waitFor(handle, POLLOUT, secondsToMs(timeoutSeconds));
        if (ready < 0)
            return fail(kSockConnectWaitFailed);
        if (ready == 0)
            return fail(kSockConnectTimedOut);
        int pending = 0;
        socklen_t size = sizeof pending;
        if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &pending, &size) != 0)
            return fail(kSockPendingErrorUnreadable);
        if (pending != 0)
            return fail(kSockConnectRefused);
    }
    m_handle = handle;
    return m_handle;
}

void TcpSocket::close()
{
    if (m_handle != -1) {
        ::close(m_handle);
        m_handle = -1;
    }
}

int TcpSocket::poll(int wakeHandle, int waitMs, bool* woken)
{
    if (woken)
        *woken = false;
    if (m_handle == -1) {
        connect(1);
        return -1;
    }
    pollfd entries[2] = {{m_handle, POLLIN, 0}, {wakeHandle, POLLIN, 0}};
    const nfds_t count = wakeHandle >= 0 ? 2 : 1;
    int result;
    do {
        result = ::poll(entries, count, waitMs);
    } while (result < 0 && errno == EINTR);
    if (result <= 0)
        return 0;
    if (count == 2 && (entries[1].revents & POLLIN)) {
        std::uint64_t drained;
        [[maybe_unused]] const ssize_t ignored = ::read(wakeHandle, &drained, sizeof drained);
        if (woken)
            *woken = true;
    }
    return (entries[0].revents & (POLLIN | POLLHUP | POLLERR)) ? 1 : 0;
}

int TcpSocket::send(const char* data, int length, int timeoutSeconds)
{
    if (m_handle == -1) {
        const int code = connect(timeoutSeconds);
        if (code < 0) {
            trace("[S1]", code);
            return code;
        }
    }
    const int sent = sendAll(data, length, timeoutSeconds);
    if (sent >= 0)
        return sent;
    close();
    const int code = connect(timeoutSeconds);
    if (code < 0) {
        trace("[S3]", code);
        return code;
    }
    return sendAll(data, length, timeoutSeconds);
}

int TcpSocket::sendAll(const char* data, int length, int timeoutSeconds)
{
    // Writes first and waits only when the socket cannot take more; every wait
    // is bounded by the time-out.
    int done = 0;
    while (done < length) {
        const ssize_t sent = ::send(m_handle, data + done, size_t(length - done), MSG_NOSIGNAL);
        if (sent >= 0) {
            done += int(sent);
            continue;
        }
        if (!wouldBlock(errno))
            return kSockSendFailed;
        const int ready = waitFor(m_handle, POLLOUT, secondsToMs(timeoutSeconds));
        if (ready < 0)
            return kSockSendWaitFailed;
        if (ready == 0)
            return kSockSendTimedOut;
    }
    return done;
}

int TcpSocket::recvAll(char* buffer, int n, int timeoutSeconds)
{
    if (m_handle == -1)
        return kSockPeerClosed;
    // Reads first and waits only when nothing is there; every wait is bounded,
    // and so is the whole receive when a deadline is set.
    const int waitMs = secondsToMs(timeoutSeconds);
    int done = 0;
    while (done < n) {
        int allowedMs = waitMs;
        if (m_deadline != Deadline::max()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                m_deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return kSockRecvTimedOut;
            if (left.count() < allowedMs)
                allowedMs = int(left.count());
        }
        const ssize_t got = ::recv(m_handle, buffer + done, size_t(n - done), 0);
        if (got > 0) {
            done += int(got);
            acknowledgeAtOnce(m_handle);
            continue;
        }
        if (got == 0) {
            close();
            return kSockPeerClosed;
        }
        if (!wouldBlock(errno))
            return kSockRecvFailed;
        const int ready = waitFor(m_handle, POLLIN, allowedMs);
        if (ready < 0)
            return kSockRecvWaitFailed;
        if (ready == 0)
            return kSockRecvTimedOut;
    }
    return done;
}

} // namespace hxr
