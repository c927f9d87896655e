/*
 * Talks to another running instance over a Unix stream socket in the user's runtime folder, named
 * by the server name. Each query opens a fresh Connection, which connects with a 500 ms send
 * timeout and keeps the socket only when LocalPeer says the peer runs as the same user.
 * isRunning() sends "live_check" and requestClose() reads the peer's process id, then sends
 * "close" and returns that id, or 0 on any failure.
 */
#include "RunningInstance.h"

#include "LocalPeer.h"
#include "UserRuntimeFolder.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcRunningInstance, "kx.platform.instance")

// A connect to a listener whose queue is full waits at most this long.
constexpr int kConnectWaitMs = 500;

// A connected socket, closed when it goes out of scope.
class Connection
{
public:
    explicit Connection(const QString& serverName)
    {
        const QByteArray path = QFile::encodeName(UserRuntimeFolder::socketPath(serverName));
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // sun_path needs room for the terminating zero, which the value-initialised address
        // supplies: a path whose length equals the buffer size is refused.
        if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return;
        // 500 ms splits into 0 seconds and 500000 microseconds.
        const timeval wait {kConnectWaitMs / 1000, (kConnectWaitMs % 1000) * 1000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof(wait));
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
            || !LocalPeer::isSameUser(m_fd)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    ~Connection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }

    bool send(const char* command)
    {
        const size_t length = std::strlen(command);
        ssize_t sent = -1;
        do {
            // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of SIGPIPE; a send
            // cut short by a signal is retried.
            sent = ::send(m_fd, command, length, MSG_NOSIGNAL);
        } while (sent < 0 && errno == EINTR);
        // A partial send counts as a failure.
        return sent == ssize_t(length);
    }

private:
    int m_fd = -1;
};

} // namespace

RunningInstance::RunningInstance(const QString& serverName)
    : m_serverName(serverName)
{
}

bool RunningInstance::isRunning() const
{
    Connection connection(m_serverName);
    return connection.isOpen() && connection.send("live_check");
}

qint64 RunningInstance::requestClose() const
{
    Connection connection(m_serverName);
    if (!connection.isOpen())
        return 0;
    // The peer's id is read while the connection is still open, before "close" is sent.
    const qint64 pid = LocalPeer::processId(connection.descriptor());
    if (pid <= 0 || !connection.send("close")) {
        qCDebug(lcRunningInstance) << "could not ask" << m_serverName << "to close";
        return 0;
    }
    return pid;
}
