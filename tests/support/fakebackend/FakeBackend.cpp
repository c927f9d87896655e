/*
 * Runs a one-client TCP server on a worker thread that reads framed requests, checks each against
 * the wire format, records it and queues an answer chosen by script. The public FakeBackend
 * methods change Server's fields under its mutex. Where something should be sent soon, they then
 * write to an eventfd so that the poll in loop returns. loop alternates flushDue, which sends each
 * due outbox entry that is not held, with a poll on the wake handle, the listening socket and the
 * client socket. readClient cuts whole frames from the stream, and handleFrame verifies, records
 * and answers them.
 */
#include "FakeBackend.h"

#include "FakeWire.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace fake {

using Clock = std::chrono::steady_clock;

QStringList Request::args() const
{
    QStringList list;
    for (const std::string& arg : message.f_s_args())
        list << QString::fromStdString(arg);
    return list;
}

Reply Reply::message(const google::protobuf::MessageLite& reply, int result)
{
    Reply r;
    r.body = QByteArray::fromStdString(reply.SerializeAsString());
    r.result = result;
    return r;
}

Reply Reply::code(int result)
{
    Reply r;
    r.result = result;
    return r;
}

Reply Reply::of(Kind kind)
{
    Reply r;
    r.kind = kind;
    return r;
}

class FakeBackend::Server
{
public:
    struct Outgoing
    {
        Clock::time_point due;
        QByteArray bytes;
        // When set, the client is closed once these bytes are sent; empty bytes with closeAfter
        // set make a bare close.
        bool closeAfter;
        // The connectionId at queueing time; flushDue drops an entry whose connection has since
        // been replaced.
        int connection;
        int answers = -1;  // the command of the request answered, -1 for other frames
    };

    // The fixed seed gives encipher the same random bytes on every run, so enciphered replies
    // repeat from run to run.
    explicit Server(Settings s) : settings(std::move(s)), random(20240611u) {}

    ~Server() { stop(); }

    bool start(std::uint16_t wanted)
    {
        listenHandle = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listenHandle < 0)
            return false;
        // SO_REUSEADDR lets a fixed port be bound again while an earlier run's connection is still
        // in TIME_WAIT.
        const int yes = 1;
        ::setsockopt(listenHandle, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(wanted);
        socklen_t size = sizeof address;
        if (::bind(listenHandle, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listenHandle, 8) != 0
            || ::getsockname(listenHandle, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            ::close(listenHandle);
            listenHandle = -1;
            return false;
        }
        // With wanted 0 the kernel picks an ephemeral port; getsockname read back the port
        // actually bound.
        boundPort = ntohs(address.sin_port);
        wakeHandle = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        running = true;
        worker = std::thread([this] { loop(); });
        return true;
    }

    void stop()
    {
        // exchange lets only the first call after a successful start get past here, so the
        // destructor's call after an explicit stop does nothing.
        if (!running.exchange(false))
            return;
        // The wake ends the worker's poll at once; joining before the handles close keeps them
        // valid while the thread may still use them.
        wake();
        worker.join();
        // Listening ends before the client sees its connection close: a
        // client that reconnects at once must find the port shut, not have its
        // connection taken into the backlog and reset a moment later.
        ::close(listenHandle);
        closeClient();
        ::close(wakeHandle);
        listenHandle = wakeHandle = -1;
    }

    // Adds 1 to the eventfd counter; a failed write only delays the worker until its poll times
    // out, at most 200 ms.
    void wake()
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakeHandle, &one, sizeof one);
    }

    // Queues bytes for the current connection (under the mutex), answering
    // a request of the command `answers` (-1: none). Nothing overtakes a
    // frame that is being trickled: a server writes frames whole.
    void schedule(QByteArray bytes, int delayMs, bool closeAfter, int answers = -1)
    {
        Clock::time_point due = Clock::now() + std::chrono::milliseconds(delayMs);
        // Example: bytes are trickled until trickleEnd = now + 50 ms, and a frame scheduled with
        // delay 0 gets due time trickleEnd + 1 µs, so it is sent after the last trickled byte.
        // This applies only on the trickling connection.
        if (trickleConnection == connectionId && due <= trickleEnd)
            due = trickleEnd + std::chrono::microseconds(1);
        outbox.push_back({due, std::move(bytes), closeAfter, connectionId, answers});
    }

    std::uint8_t nextRandom() { return std::uint8_t(random() & 0xFF); }

    // Builds one complete reply frame that carries to's uin and channel. The result is narrowed to
    // a byte, so 300 goes out as 44. Plain bodies go unenciphered with kPlainMarker in the check
    // field; Undecipherable sends a fixed 24-byte filler instead of cipher text.
    QByteArray replyFrame(std::uint16_t command, const Request& to, std::uint32_t sequence, int result,
                          const QByteArray& body, Reply::Body form)
    {
        WireHeader header;
        header.command = command;
        header.uin = to.uin;
        header.sequence = sequence;
        header.channel = to.channel;
        header.result = std::uint8_t(result);
        QByteArray payload;
        switch (form) {
        case Reply::Body::Plain:
            header.check = kPlainMarker;
            payload = body;
            break;
        case Reply::Body::Enciphered:
            header.check = 0x1BADB002u;
            payload = encipher(body, settings.key, [this] { return nextRandom(); });
            break;
        case Reply::Body::Undecipherable:
            header.check = 0x1BADB002u;
            payload = QByteArray(24, '\x5a');
            break;
        }
        return buildFrame(header, payload);
    }

    // Turns a chosen Reply into outbox entries, all tagged with the request's command so that
    // holdReplies can keep them back. The malformed kinds alter a finished frame: BadStart its
    // first byte, BadEnd its last, and BadLength bytes 1..4, the big-endian length that readClient
    // reads with beWord at offset 1, set to 65.
    void answer(const Request& request, const Reply& reply)
    {
        if (reply.kind == Reply::Kind::Silence)
            return;
        const int answers = request.command;
        if (reply.kind == Reply::Kind::Close) {
            schedule(QByteArray(), reply.delayMs, true, answers);
            return;
        }
        // A Reply with a command of 0 or more answers under that command instead; the frame still
        // echoes the request's sequence.
        const auto command = std::uint16_t(reply.command >= 0 ? reply.command : request.command);
        QByteArray frame = replyFrame(command, request, request.sequence, reply.result, reply.body, reply.form);
        switch (reply.kind) {
        case Reply::Kind::BadStart:
            frame[0] = char(0x7F);
            break;
        case Reply::Kind::BadEnd:
            frame[frame.size() - 1] = char(0x04);
            break;
        case Reply::Kind::BadLength:
            frame.replace(1, 4, QByteArray("\x00\x00\x00\x41", 4));
            break;
        case Reply::Kind::CloseMidFrame:
            // Sends at least 30 bytes, else half the frame: a 100-byte frame sends 50, a 40-byte
            // frame 30, and then the connection closes.
            schedule(frame.left(qMax(30, frame.size() / 2)), reply.delayMs, true, answers);
            return;
        case Reply::Kind::Trickle:
            // Each byte is an entry of its own, due at delayMs + i·byteIntervalMs; with 5 ms steps
            // the last byte of a 60-byte frame is due 295 ms after the first.
            for (int i = 0; i < frame.size(); ++i)
                schedule(frame.mid(i, 1), reply.delayMs + i * reply.byteIntervalMs, false, answers);
            // The last byte's due time is kept, so schedule puts later frames for this connection
            // behind the trickle.
            trickleConnection = connectionId;
            trickleEnd = outbox.back().due;
            return;
        default:
            break;
        }
        schedule(frame, reply.delayMs, false, answers);
        // Pushes carry sequence 0 and the request's channel, and share the answer's due time, so
        // flushDue sends them after it in outbox order.
        Request pushTo;
        pushTo.channel = request.channel;
        for (const QByteArray& body : reply.pushes)
            schedule(replyFrame(CmdServerPush, pushTo, 0, 0, body, Reply::Body::Enciphered), reply.delayMs, false,
                     answers);
    }

    // A queued reply is used once and removed; a standing reply serves every request; then comes
    // the handler, then fallback. This runs under the mutex, so a handler that calls into
    // FakeBackend would block on that same mutex.
    Reply choose(const Request& request)
    {
        auto queuedFor = queued.find(request.command);
        if (queuedFor != queued.end() && !queuedFor->second.empty()) {
            Reply reply = queuedFor->second.front();
            queuedFor->second.pop_front();
            return reply;
        }
        auto standingFor = standing.find(request.command);
        if (standingFor != standing.end())
            return standingFor->second;
        if (handler)
            return handler(request);
        return fallback;
    }

    // Collects every mismatch instead of stopping at the first one. The check value is a CRC from
    // settings.checkStart over the whole frame with bytes 19..22 zeroed, and bytes 24..43 and
    // 48..64 must be zero.
    void verify(const QByteArray& frame, const WireHeader& h, QStringList& problems) const
    {
        if (h.word != 4)
            problems << QStringLiteral("fixed word %1").arg(h.word);
        if (h.result != 0)
            problems << QStringLiteral("result byte %1").arg(h.result);
        if (frame.mid(24, 20) != QByteArray(20, '\0') || frame.mid(48, 17) != QByteArray(17, '\0'))
            problems << QStringLiteral("reserved bytes not zero");
        if (frame.at(frame.size() - 1) != '\x03')
            problems << QStringLiteral("end byte");
        QByteArray zeroed = frame;
        zeroed.replace(19, 4, QByteArray(4, '\0'));
        if (crc32From(settings.checkStart, zeroed) != h.check)
            problems << QStringLiteral("check value");
        // A negative Settings field turns that check off.
        if (settings.channel >= 0 && h.channel != settings.channel)
            problems << QStringLiteral("channel %1").arg(h.channel);
        if (settings.version >= 0 && h.version != settings.version)
            problems << QStringLiteral("version %1").arg(h.version);
    }

    // Parses and verifies outside the lock, then records the request even when it broke the
    // format, so a test sees both the request and its errors.
    void handleFrame(const QByteArray& frame)
    {
        const WireHeader h = parseHeader(frame);
        QStringList problems;
        verify(frame, h, problems);

        Request request;
        request.command = h.command;
        request.uin = h.uin;
        request.sequence = h.sequence;
        request.channel = h.channel;
        request.version = h.version;
        // The cipher text is everything between the fixed header and the one end byte.
        const QByteArray cipher = frame.mid(kHead, frame.size() - kHead - 1);
        if (!decipher(cipher, settings.key, request.body))
            problems << QStringLiteral("body does not decipher");
        if (request.isHeartbeat() && !cipher.isEmpty())
            problems << QStringLiteral("heartbeat with a body");
        if (!request.isHeartbeat() && !request.message.ParseFromArray(request.body.constData(), request.body.size()))
            problems << QStringLiteral("body is no request message");

        std::lock_guard<std::mutex> lock(mutex);
        for (const QString& problem : problems)
            errors << QStringLiteral("sequence %1 command %2: %3").arg(h.sequence).arg(h.command).arg(problem);
        records << request;
        changed.notify_all();
        // A heartbeat answer is queued with answers -1, so holding a command does not keep it
        // back, and the request scripts and delays never apply to it.
        if (request.isHeartbeat()) {
            if (heartbeats)
                schedule(replyFrame(CmdHeartbeat, request, request.sequence, 0, QByteArray(), Reply::Body::Enciphered),
                         0, false);
            return;
        }
        Reply reply = choose(request);
        // reply is a copy, so the stored script keeps its own delay; a reply with delayMs 100
        // under delayAnswers(command, 400) waits 500 ms.
        const auto delay = delays.find(request.command);
        if (delay != delays.end())
            reply.delayMs += delay->second;
        answer(request, reply);
    }

    void readClient()
    {
        char buffer[65536];
        const ssize_t got = ::recv(clientHandle, buffer, sizeof buffer, 0);
        // recv returns 0 when the peer closed and -1 on an error; both end the connection.
        if (got <= 0) {
            closeClient();
            return;
        }
        inbox.append(buffer, int(got));
        // Frames may arrive split or several to a read; each complete frame is cut off, and a
        // partial one stays in inbox for the next read.
        while (inbox.size() >= kHead) {
            const std::uint32_t length = beWord(inbox, 1);
            // A wrong start byte, or a length below the header plus end byte or above 8 MiB, makes
            // the server give up on the stream and drop the connection; it does not search for a
            // new start.
            if (inbox.at(0) != '\x02' || length < std::uint32_t(kHead + 1) || length > 8u * 1024 * 1024) {
                std::lock_guard<std::mutex> lock(mutex);
                errors << QStringLiteral("unreadable frame start (length %1)").arg(length);
                closeClient();
                return;
            }
            if (std::uint32_t(inbox.size()) < length)
                return;
            const QByteArray frame = inbox.left(int(length));
            inbox.remove(0, int(length));
            handleFrame(frame);
        }
    }

    void closeClient()
    {
        if (clientHandle >= 0)
            ::close(clientHandle);
        clientHandle = -1;
        // Clearing inbox keeps a partial frame of the old connection from running into the next
        // connection's bytes.
        inbox.clear();
    }

    // Sends what is due; returns the wait until the next entry (ms, -1 none).
    int flushDue()
    {
        std::vector<Outgoing> due;
        int next = -1;
        {
            std::lock_guard<std::mutex> lock(mutex);
            const auto now = Clock::now();
            for (auto it = outbox.begin(); it != outbox.end();) {
                // Held entries keep their place and due time; after release, those already due go
                // out at the next flush in their original order.
                if (held.count(it->answers)) {
                    ++it;
                } else if (it->due <= now) {
                    due.push_back(std::move(*it));
                    it = outbox.erase(it);
                } else {
                    // The + 1 rounds up after duration_cast truncates: 0.4 ms left gives a wait of
                    // 1 ms, not a 0 ms poll that returns before the entry is due.
                    const int wait = int(std::chrono::duration_cast<std::chrono::milliseconds>(it->due - now).count()) + 1;
                    next = next < 0 ? wait : qMin(next, wait);
                    ++it;
                }
            }
        }
        for (const Outgoing& out : due) {
            // Entries of an older connection, or entries that come due while there is no client,
            // are dropped here; they have already been erased from outbox.
            if (out.connection != connectionId || clientHandle < 0)
                continue;
            int done = 0;
            // A partial send continues from done and EINTR retries; any other failure gives up the
            // rest of this entry.
            while (done < out.bytes.size()) {
                const ssize_t sent = ::send(clientHandle, out.bytes.constData() + done, size_t(out.bytes.size() - done),
                                            MSG_NOSIGNAL);
                if (sent <= 0) {
                    if (sent < 0 && errno == EINTR)
                        continue;
                    break;
                }
                done += int(sent);
            }
            if (out.closeAfter)
                closeClient();
        }
        return next;
    }

    void loop()
    {
        while (running) {
            const int wait = flushDue();
            pollfd entries[3] = {{wakeHandle, POLLIN, 0}, {listenHandle, POLLIN, 0}, {clientHandle, POLLIN, 0}};
            const nfds_t count = clientHandle >= 0 ? 3 : 2;
            // The timeout is the next due time, capped at 200 ms so that a cleared running flag is
            // seen even without a wake; the client entry is left out of poll while there is no
            // client.
            if (::poll(entries, count, wait < 0 ? 200 : qMin(wait, 200)) <= 0)
                continue;
            if (entries[0].revents & POLLIN) {
                std::uint64_t drained;
                [[maybe_unused]] const ssize_t ignored = ::read(wakeHandle, &drained, sizeof drained);
            }
            if (entries[1].revents & POLLIN) {
                // Coalescing stays on (no TCP_NODELAY), as on many servers: a
                // transport test relies on it.
                const int accepted = ::accept4(listenHandle, nullptr, nullptr, SOCK_CLOEXEC);
                if (accepted >= 0) {
                    // A new connection replaces the old one: the old socket closes, and the higher
                    // connectionId makes the old connection's pending entries unsendable.
                    closeClient();
                    clientHandle = accepted;
                    std::lock_guard<std::mutex> lock(mutex);
                    ++connectionId;
                    ++connections;
                    changed.notify_all();
                }
            }
            // POLLHUP and POLLERR also go to readClient, whose recv then returns 0 or -1 and
            // closes the connection.
            if (count == 3 && clientHandle >= 0 && (entries[2].revents & (POLLIN | POLLHUP | POLLERR)))
                readClient();
        }
    }

    Settings settings;
    std::mt19937 random;
    int listenHandle = -1;
    int clientHandle = -1;  // backend thread only
    int wakeHandle = -1;
    std::uint16_t boundPort = 0;
    std::atomic<bool> running{false};
    std::thread worker;
    // Received bytes that do not yet make a whole frame; touched by the worker thread only.
    QByteArray inbox;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::vector<Outgoing> outbox;
    // The current connection's id, 0 before the first accept; connections counts accepts for
    // connectionCount.
    int connectionId = 0;
    int connections = 0;
    // The connection and due time of the last trickled byte, read by schedule.
    int trickleConnection = -1;
    Clock::time_point trickleEnd{};
    std::map<int, std::deque<Reply>> queued;
    std::map<int, Reply> standing;
    std::map<int, int> delays; // extra wait of every answer, by command
    // Commands whose tagged outbox entries flushDue keeps back.
    std::set<int> held;
    std::function<Reply(const Request&)> handler;
    Reply fallback;
    bool heartbeats = true;
    // Every request received, heartbeats included, until clear().
    QList<Request> records;
    QStringList errors;
};

FakeBackend::FakeBackend(Settings settings)
    : m_server(std::make_unique<Server>(std::move(settings)))
{
}

FakeBackend::~FakeBackend() = default;

bool FakeBackend::start(std::uint16_t port)
{
    return m_server->start(port);
}

void FakeBackend::stop()
{
    m_server->stop();
}

std::uint16_t FakeBackend::port() const
{
    return m_server->boundPort;
}

// kexon starts from serverKeys, so its own hosts and version replace any same-named keys a test
// passes. config is written only when key or checkStart differ from the Settings defaults; a
// different channel alone writes no config.
bool FakeBackend::writeClientConfig(const QString& programFolder, int version, const QJsonObject& serverKeys) const
{
    const QString folder = QDir(programFolder).filePath(QStringLiteral("config"));
    QDir().mkpath(folder);
    QJsonObject host{{"ip", "127.0.0.1"}, {"port", int(port())}};
    QJsonObject kexon = serverKeys;
    kexon.insert("hosts", QJsonArray{host});
    kexon.insert("version", QString::number(version));
    QFile server(folder + "/kexon");
    if (!server.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || server.write(QJsonDocument(kexon).toJson()) < 0)
        return false;
    server.close();

    const Settings defaults;
    const Settings& mine = m_server->settings;
    if (mine.key == defaults.key && mine.checkStart == defaults.checkStart)
        return true;
    // checkStart goes into JSON as a double, which holds every 32-bit value exactly.
    QJsonObject local{{"body_key", QString::fromLatin1(mine.key)}, {"check_start", double(mine.checkStart)}};
    if (mine.channel >= 0)
        local.insert("channel", int(mine.channel));
    QFile client(folder + "/config");
    return client.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && client.write(QJsonDocument(local).toJson()) >= 0;
}

void FakeBackend::queueReply(int command, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    m_server->queued[command].push_back(reply);
}

void FakeBackend::setReply(int command, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    m_server->standing[command] = reply;
}

// Zero or a negative delay removes the command's entry.
void FakeBackend::delayAnswers(int command, int delayMs)
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    if (delayMs > 0)
        m_server->delays[command] = delayMs;
    else
        m_server->delays.erase(command);
}

void FakeBackend::clearReply(int command)
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    m_server->standing.erase(command);
}

void FakeBackend::setHandler(std::function<Reply(const Request&)> handler)
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    m_server->handler = std::move(handler);
}

void FakeBackend::setDefaultReply(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    m_server->fallback = reply;
}

void FakeBackend::answerHeartbeats(bool answer)
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    m_server->heartbeats = answer;
}

void FakeBackend::holdReplies(int command)
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    m_server->held.insert(command);
}

void FakeBackend::releaseReplies(int command)
{
    {
        std::lock_guard<std::mutex> lock(m_server->mutex);
        m_server->held.erase(command);
    }
    // The wake comes after unlocking so that flushDue sends the released entries at once rather
    // than after a poll timeout.
    m_server->wake();
}

bool FakeBackend::push(const QByteArray& body, int result, Reply::Body form, std::uint32_t sequence)
{
    {
        std::lock_guard<std::mutex> lock(m_server->mutex);
        // Only 0 means nothing has connected yet. After a drop the push is still queued under the
        // old id, and flushDue discards it because there is no client.
        if (m_server->connectionId == 0)
            return false;
        Request to;
        // Pushes made here carry channel 1000 whatever Settings.channel is.
        to.channel = 1000;
        m_server->schedule(m_server->replyFrame(CmdServerPush, to, sequence, result, body, form), 0, false);
    }
    m_server->wake();
    return true;
}

void FakeBackend::dropClient()
{
    {
        std::lock_guard<std::mutex> lock(m_server->mutex);
        // The close is queued in outbox order, so entries already due go out before it and
        // later-due ones are dropped with the connection; during a trickle schedule moves the
        // close behind the last byte.
        m_server->schedule(QByteArray(), 0, true);
    }
    m_server->wake();
}

QList<Request> FakeBackend::requests() const
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    return m_server->records;
}

QList<Request> FakeBackend::requests(int command) const
{
    QList<Request> matching;
    for (const Request& request : requests()) {
        if (request.command == command)
            matching << request;
    }
    return matching;
}

bool FakeBackend::waitForRequests(int count, int timeoutMs, int command) const
{
    std::unique_lock<std::mutex> lock(m_server->mutex);
    // wait_for with a predicate returns the predicate's last value, so it returns true at once
    // when enough requests were already recorded; each handleFrame notify makes it count again.
    return m_server->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        int seen = 0;
        for (const Request& request : m_server->records)
            seen += (command < 0 || request.command == command) ? 1 : 0;
        return seen >= count;
    });
}

QStringList FakeBackend::verificationErrors() const
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    return m_server->errors;
}

int FakeBackend::connectionCount() const
{
    std::lock_guard<std::mutex> lock(m_server->mutex);
    return m_server->connections;
}

void FakeBackend::clear()
{
    // Only records and errors are cleared; scripts, holds, delays and the connection count stay.
    std::lock_guard<std::mutex> lock(m_server->mutex);
    m_server->records.clear();
    m_server->errors.clear();
}

} // namespace fake
