/*
 * Runs the transport on one worker thread that owns the socket. Callers use Request to build a
 * record, stamp it and append it to m_sendList under m_mutex, then wake the worker through an
 * eventfd. Each worker pass queues a heartbeat when one is due and encrypts, frames and sends
 * every queued record, moving each into m_pending under its sequence number. It then polls the
 * socket or waits out a reconnect delay, reads at most one frame, and hands that frame to the
 * matching record's callback or to the push callback. Last, it ends pending records whose time-out
 * has run out. Callbacks run on the worker without the lock held, and requests are kept only after
 * open().
 */
#include "details/HXRCNet.h"

#include "details/BodyCipher.h"
#include "details/NetLog.h"
#include "details/TcpSocket.h"

#include <QCoreApplication>

#include <chrono>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace hxr {
namespace {

// Only the worker's very first connect waits this long; later attempts go through poll and the
// backoff.
constexpr int kFirstConnectSeconds = 3;
constexpr int kHeartbeatTimeoutSeconds = 3;
// While waiting to reconnect the worker still wakes this often, so requests
// keep ending on time.
constexpr int kOutageSliceMs = 250;

// Used only for the times printed in log lines; time-outs use steadySeconds, which clock changes
// cannot move.
double wallClock()
{
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// What time-outs and heartbeats count in.
std::int64_t steadySeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

__HXRNetArg makeArg(int code, std::uint32_t sequence, int cmd)
{
    __HXRNetArg arg;
    arg.code = code;
    // Sequences are unsigned 32-bit, so values above INT_MAX reach callbacks as negative numbers.
    arg.sequence = int(sequence);
    arg.cmd = cmd;
    return arg;
}

} // namespace

HXRCNet& HXRCNet::instance()
{
    // Created once, never freed: the worker thread may outlive every static.
    static HXRCNet* const transport = new HXRCNet();
    return *transport;
}

HXRCNet::HXRCNet()
    : m_backoff(std::chrono::milliseconds(200), std::chrono::milliseconds(5000))
{
    // Seeds std::rand, which gives the random starting sequence and, when no random source is
    // passed, the salt bytes in encryptBody.
    std::srand(unsigned(std::time(nullptr) % 7951));
    m_sequence.store(std::uint32_t(std::rand()));
    // If eventfd fails the handle stays negative; then wakeWorker does nothing and waitForWake
    // returns at once.
    m_wakeHandle = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

void HXRCNet::open(const std::string& host, int port, std::uint32_t version)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the first open takes effect; later calls keep the first host, port and version and
        // start no second worker.
        if (m_opened.load())
            return;
        m_host = host;
        m_port = port;
        m_version.store(version);
        if (!m_socket)
            m_socket = std::make_unique<TcpSocket>(host, port);
        // Requests queued before open count their time-out from now.
        const std::int64_t now = steadySeconds();
        for (auto& record : m_sendList)
            record->stamp = now;
        m_opened.store(true);
    }
    // The worker must stop before anything it uses is torn down at exit. With an
    // application object it stops while that object is destroyed (at the end of
    // main()); otherwise from an exit hook, which runs before the destructors of
    // everything made before it: so make the logging parts the worker uses first.
    lcNet();
    qFormatLogMessage(QtDebugMsg, QMessageLogContext(), QString());
    // The static runs the block once per process. Both hooks may fire, but stopWorker's exchange
    // makes the second call do nothing.
    static const bool hooked = [] {
        std::atexit(&HXRCNet::stopAtExit);
        if (QCoreApplication::instance())
            qAddPostRoutine(&HXRCNet::stopAtExit);
        return true;
    }();
    (void)hooked;
    // Set before the thread starts, so Loop's first test already sees it true.
    m_running.store(true);
    m_worker = std::thread(&HXRCNet::Loop, this);
    // The transport counts as connected from here on, until a failed poll sets the flag back to 1.
    m_disconnected.store(0);
}

int HXRCNet::Request(std::uint32_t uin, int cmd, int timeoutSeconds, const QByteArray& body, NetCallback callback)
{
    Packet packet;
    packet.command = std::uint16_t(cmd);
    packet.uin = uin;
    packet.version = m_version.load();
    packet.body = body;
    // Logs the command, time-out and body length, never the body itself.
    netLog("[%s:%d][HXRCNet] request cmd:%x timeout:%d msglen:%d", "HXRCNet::Request", 528, cmd,
           timeoutSeconds, int(body.size()));
    return Request(std::move(packet), timeoutSeconds, std::move(callback));
}

int HXRCNet::Request(Packet packet, int timeoutSeconds, NetCallback callback)
{
    // The same counter numbers heartbeats, so every frame sent gets a distinct sequence until the
    // 32-bit counter wraps.
    const std::uint32_t sequence = m_sequence.fetch_add(1);
    packet.sequence = sequence;
    // The channel is fixed when the request is made, so setChannel affects only later requests.
    packet.channel = m_channel.load();
    const int cmd = packet.command;

    auto record = std::make_unique<RequestRecord>();
    record->packet = std::move(packet);
    record->callback = std::move(callback);
    record->timeoutSeconds = timeoutSeconds;
    record->stamp = steadySeconds();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        netLog("[%s:%d][Request] UIN:%u CMD:%d %s:%d", "HXRCNet::Request", 501, record->packet.uin,
               int(std::int16_t(record->packet.command)), m_host.c_str(), m_port);
        // When the transport is not open, the record stays in the local pointer and is answered
        // below, outside the lock.
        if (m_opened.load()) {
            m_sendList.push_back(std::move(record));
            record.reset();
        }
    }
    if (record) {
        // Never opened: answered at once and not kept, so it cannot be answered twice.
        if (record->callback)
            record->callback(makeArg(HXR_NOT_OPENED, sequence, cmd));
        return int(sequence);
    }
    // Wakes the worker so the request goes out without waiting out the 10 ms poll or an outage
    // slice.
    wakeWorker();
    return int(sequence);
}

void HXRCNet::setPushCallback(NetCallback callback)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pushCallback = std::move(callback);
}

void HXRCNet::setChannel(std::uint16_t channel)
{
    m_channel.store(channel);
}

// sendQueued reads the key and check start again for each record it sends, so a change applies
// even to records queued before it.
void HXRCNet::setCipher(const QByteArray& key, std::uint32_t checkStart)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_key = key;
    m_checkStart = checkStart;
}

void HXRCNet::StartHeartBeat(int uin)
{
    netLog("[%s:%d][HXRCNet] [HEARTBEAT] StartHeartBeat uin:%d", "HXRCNet::StartHeartBeat", 558, uin);
    m_heartbeatUin.store(uin);
    m_heartbeatOn.store(1);
}

void HXRCNet::setReconnectDelays(int firstMs, int ceilingMs)
{
    m_backoff.setDelays(std::chrono::milliseconds(firstMs), std::chrono::milliseconds(ceilingMs));
}

// m_workerId is set only when Loop starts, so before that no thread matches it.
bool HXRCNet::isWorkerThread() const
{
    return m_workerId.load() == std::this_thread::get_id();
}

void HXRCNet::wakeWorker()
{
    if (m_wakeHandle < 0)
        return;
    const std::uint64_t one = 1;
    // The eventfd adds writes to its counter, so several wakes before the worker reads collapse
    // into one.
    [[maybe_unused]] const ssize_t ignored = ::write(m_wakeHandle, &one, sizeof one);
}

void HXRCNet::Loop()
{
    m_workerId.store(std::this_thread::get_id());
    // The result is ignored; if the connect fails, the socket stays unconnected and the first pass
    // goes through the backoff.
    m_socket->connect(kFirstConnectSeconds);
    while (m_running.load())
        runPass();

    // Leaving (only at process exit): refuse further requests (nobody would
    // answer them, and a synchronous one would wait for ever), close and drop
    // everything without callbacks.
    m_disconnected.store(1);
    m_socket->close();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sendList.clear();
    m_pending.clear();
}

void HXRCNet::runPass()
{
    // Read once per pass, so queueHeartbeat and expirePending compare against the time the pass
    // began.
    const std::int64_t now = steadySeconds();
    queueHeartbeat(now);
    sendQueued();
    // Checked between sending and polling, so a stop that arrives during sending skips the wait on
    // the socket.
    if (!m_running.load())
        return;

    int error = 0;
    const int state = pollSocket(error);
    if (state < 0) {
        m_disconnected.store(1);
        // One line per outage, not one per attempt.
        if (!m_outageLogged)
            netLog("[%s:%d][HXRNet] net work error:%s", "HXRCNet::Loop", 331, std::strerror(error));
        m_outageLogged = true;
    } else {
        m_disconnected.store(0);
        m_outageLogged = false;
        // At most one frame is read per pass, so time-outs are checked between frames even when
        // replies arrive steadily.
        if (state == 1) {
            ReplyFrame frame;
            if (HandleResponse(frame) == 0)
                handleFrame(frame);
        }
    }
    expirePending(now);
}

// Connected: resets the backoff and waits up to 10 ms for data or a wake. Not connected and not
// yet due: sleeps on the eventfd for the time left, at most 250 ms, and reports -1. Due: makes one
// connect attempt through the socket's poll and moves the backoff on by its outcome. With delays
// of 200 to 5000 ms, a 900 ms wait passes in slices of 250, 250, 250 and 150 ms, each slice a pass
// that still ends expired requests.
int HXRCNet::pollSocket(int& error)
{
    if (m_socket->isConnected()) {
        m_backoff.succeeded();
        bool woken = false;
        const int state = m_socket->poll(m_wakeHandle, 10, &woken);
        m_wakeUps += woken ? 1 : 0;
        return state;
    }
    const auto now = ReconnectBackoff::Clock::now();
    if (!m_backoff.isDue(now)) {
        waitForWake(int(std::min<long long>(m_backoff.untilDue(now).count(), kOutageSliceMs)));
        return -1;
    }
    // One connect attempt; -1 whatever its outcome (the next pass polls).
    ++m_reconnectAttempts;
    const int state = m_socket->poll(m_wakeHandle);
    // errno is read right after the attempt, before any other call can change it; it is used only
    // for the outage log line.
    error = errno;
    if (m_socket->isConnected())
        m_backoff.succeeded();
    else
        m_backoff.failed(now);
    return state;
}

void HXRCNet::waitForWake(int ms)
{
    pollfd entry{m_wakeHandle, POLLIN, 0};
    if (m_wakeHandle < 0 || ::poll(&entry, 1, ms) <= 0)
        return;
    // The eventfd is drained so the next poll does not return at once on an old wake.
    std::uint64_t drained;
    [[maybe_unused]] const ssize_t ignored = ::read(m_wakeHandle, &drained, sizeof drained);
    ++m_wakeUps;
}

// Queues one heartbeat at a time, and only while the send list is empty. The first goes out as
// soon as heartbeats are on, the rest once the interval has passed. For example, with an interval
// of 30, a last heartbeat at 100 and now = 125, nothing is sent; at 130 one is.
void HXRCNet::queueHeartbeat(std::int64_t now)
{
    if (!m_heartbeatOn.load() || m_heartbeatOutstanding.load())
        return;
    if (m_heartbeatSent && now - m_lastHeartbeat < m_heartbeatInterval.load())
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_sendList.empty())
            return;
    }
    m_lastHeartbeat = now;
    m_heartbeatSent = true;
    Packet packet;
    packet.command = kHeartbeatCommand;
    packet.uin = std::uint32_t(m_heartbeatUin.load());
    packet.version = m_version.load();
    packet.channel = m_channel.load();
    packet.sequence = m_sequence.fetch_add(1);
    const std::uint32_t sequence = packet.sequence;
    m_heartbeatSequence.store(sequence);
    // Cleared by the matching reply, by a failed encryption or send, or by expiry after
    // kHeartbeatTimeoutSeconds; until then no new heartbeat is queued.
    m_heartbeatOutstanding.store(true);

    // The record has no callback, so its reply or time-out only clears the outstanding mark.
    auto record = std::make_unique<RequestRecord>();
    record->packet = std::move(packet);
    record->timeoutSeconds = kHeartbeatTimeoutSeconds;
    record->stamp = now;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sendList.push_back(std::move(record));
    }
    netLog("[%s:%d][HXRNet] [HEARTBEAT] SEND  uin:%d, sequence:%d sendtime:%lld", "HXRCNet::Loop", 261,
           m_heartbeatUin.load(), int(sequence), static_cast<long long>(std::time(nullptr)));
}

void HXRCNet::sendQueued()
{
    for (;;) {
        std::unique_ptr<RequestRecord> record;
        QByteArray key;
        std::uint32_t checkStart;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_sendList.empty())
                return;
            // Records are taken one at a time. The key and check start are copied under the same
            // lock, so a concurrent setCipher never splits them; encrypting and sending happen
            // without the lock, so callers of Request are not blocked meanwhile.
            record = std::move(m_sendList.front());
            m_sendList.pop_front();
            key = m_key;
            checkStart = m_checkStart;
        }
        if (!record)
            continue;
        Packet& packet = record->packet;
        const std::uint32_t sequence = packet.sequence;

        QByteArray cipher;
        // A key of the wrong size fails every request this way, and each callback receives
        // kEncryptBadKey as its code.
        const int cipherCode = encryptBody(packet.body, key, cipher);
        if (cipherCode != 0) {
            clearHeartbeatMark(sequence);
            if (record->callback)
                record->callback(makeArg(cipherCode, sequence, packet.command));
            continue;
        }
        packet.body = cipher;
        packet.output = encodePacket(packet, checkStart);
        const int sent = m_socket->send(packet.output.constData(), packet.output.size(), record->timeoutSeconds);
        netLog("[%s:%d][HXRNet] send cmd:%x iCd %d send Len %lu sendTime:%f", "HXRCNet::Loop", 300,
               unsigned(packet.command), int(sequence), static_cast<unsigned long>(packet.output.size()),
               wallClock());
        // The negative socket code becomes the callback's code. The record is not kept, so it
        // cannot also time out later.
        if (sent < 0) {
            netLog("[%s:%d][HXRNet] Failed iCd %d iRet:%d", "HXRCNet::Loop", 304, int(sequence), sent);
            clearHeartbeatMark(sequence);
            if (record->callback)
                record->callback(makeArg(sent, sequence, packet.command));
            continue;
        }
        // The encoded frame is freed; the record waits in m_pending until its reply or its
        // time-out.
        packet.output.clear();
        std::unique_ptr<RequestRecord> displaced;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto& slot = m_pending[sequence];
            displaced = std::move(slot);
            slot = std::move(record);
        }
        // Only after the counter wrapped: the older request can no longer be told
        // apart, so it ends as unanswered rather than never.
        if (displaced && displaced->callback)
            displaced->callback(makeArg(HXR_TIMEOUT, sequence, displaced->packet.command));
    }
}

void HXRCNet::clearHeartbeatMark(std::uint32_t sequence)
{
    // A heartbeat that never left must not count as outstanding, or no further
    // heartbeat would ever be sent.
    if (m_heartbeatOutstanding.load() && sequence == m_heartbeatSequence.load())
        m_heartbeatOutstanding.store(false);
}

// Reads one frame under a deadline. On any failure it closes the socket, dropping whatever is left
// of the stream, and the next pass reconnects through the backoff.
int HXRCNet::HandleResponse(ReplyFrame& frame)
{
    int detail = 0;
    // A server that sends a frame slowly must not hold the worker, and every
    // request behind it, for longer than this.
    m_socket->setReceiveDeadline(std::chrono::steady_clock::now()
                                 + std::chrono::milliseconds(m_frameDeadlineMs.load()));
    const int code = readFrame(*m_socket, frame, detail, [](const FrameHeader& header) {
        netLog("[%s:%d][HandleResponse] wCommand %x cResult %d", "HXRCNet::HandleResponse", 179,
               unsigned(header.command), int(header.result));
    });
    m_socket->clearReceiveDeadline();
    if (code == 0)
        return 0;
    m_socket->close();
    switch (code) {
    case kFrameHeadNotReceived:
        netLog("[%s:%d][HandlePacket] recv head err:%d", "HXRCNet::HandleResponse", 146, detail);
        break;
    case kFrameBadStart:
        netLog("[%s:%d][HandlePacket] stx err: %d", "HXRCNet::HandleResponse", 154, detail);
        break;
    case kFrameBadLength:
        netLog("[%s:%d][HandleResponse] len err:%d  ", "HXRCNet::HandleResponse", 197, detail);
        break;
    case kFrameBodyNotReceived:
        netLog("[%s:%d][HandleResponse] recv body err:%d ", "HXRCNet::HandleResponse", 206, detail);
        break;
    // The only other failure readFrame returns is kFrameBadEnd.
    default:
        netLog("[%s:%d][HandleResponse] etxerr:%d", "HXRCNet::HandleResponse", 214, detail);
        break;
    }
    return code;
}

void HXRCNet::handleFrame(const ReplyFrame& frame)
{
    QByteArray key;
    // A push gets its sequence and result from the frame and goes to whatever push callback is
    // set. If the body cannot be opened, that code replaces the frame's result.
    if (frame.header.command == kPushCommand) {
        NetCallback push;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            push = m_pushCallback;
            key = m_key;
        }
        __HXRNetArg arg = makeArg(frame.result, frame.sequence, kPushCommand);
        const int code = openReplyBody(frame.header.check, frame.body, key, arg.data);
        if (code != 0)
            arg.code = code;
        if (push)
            push(std::move(arg));
        return;
    }

    std::unique_ptr<RequestRecord> record;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        key = m_key;
        auto found = m_pending.find(frame.sequence);
        if (found != m_pending.end()) {
            record = std::move(found->second);
            m_pending.erase(found);
        }
        // A heartbeat reply also removes its record from m_pending; since that record has no
        // callback, handling stops below.
        if (m_heartbeatOutstanding.load() && frame.sequence == m_heartbeatSequence.load()) {
            netLog("[%s:%d][HXRNet] [HEARTBEAT] good! uin:%d, sequence:%d", "HXRCNet::Loop", 383,
                   m_heartbeatUin.load(), int(frame.sequence));
            m_heartbeatOutstanding.store(false);
        } else {
            netLog("[%s:%d][HXRNet] iCmd:%x iCb %d recv time %f", "HXRCNet::Loop", 387,
                   unsigned(record ? record->packet.command : frame.header.command), int(frame.sequence),
                   wallClock());
        }
    }
    if (!record || !record->callback)
        return;  // late, unknown, or a heartbeat
    __HXRNetArg arg = makeArg(frame.result, frame.sequence, frame.header.command);
    const int code = openReplyBody(frame.header.check, frame.body, key, arg.data);
    if (code != 0)
        arg.code = code;
    netLog("[%s:%d][HXRNet] call callback code:%d msglen:%d", "HXRCNet::Loop", 412, arg.code,
           int(arg.data.size()));
    record->callback(std::move(arg));
}

void HXRCNet::expirePending(std::int64_t now)
{
    std::vector<std::unique_ptr<RequestRecord>> expired;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            RequestRecord& record = *it->second;
            // Uses a strict comparison in whole seconds. A request stamped at 100 with a 5-second
            // time-out ends on the first pass at 106 or later; one with 0 seconds ends at 101 or
            // later. Only records already sent can expire, because records still waiting in
            // m_sendList are not checked here.
            if (record.stamp + record.timeoutSeconds < now) {
                // Lets a lost heartbeat make room for the next one.
                clearHeartbeatMark(it->first);
                expired.push_back(std::move(it->second));
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Called after the lock is released, so a callback may queue a new request.
    for (auto& record : expired) {
        const Packet& packet = record->packet;
        netLog("[%s:%d][HXRNet] timeout cmd:%x iCb:%d", "HXRCNet::Loop", 434, unsigned(packet.command),
               int(packet.sequence));
        if (record->callback)
            record->callback(makeArg(HXR_TIMEOUT, packet.sequence, packet.command));
    }
}

void HXRCNet::stopWorker()
{
    // The exchange makes only the first caller stop the worker, whether that is the exit hook, the
    // post routine or both.
    if (!m_running.exchange(false))
        return;
    // Marked disconnected before waking, so new requests see the transport as down while the
    // worker winds up.
    m_disconnected.store(1);
    wakeWorker();
    // A thread cannot join itself, so when exit runs on the worker thread the join is skipped.
    if (m_worker.joinable() && !isWorkerThread())
        m_worker.join();
}

void HXRCNet::stopAtExit()
{
    instance().stopWorker();
}

} // namespace hxr
