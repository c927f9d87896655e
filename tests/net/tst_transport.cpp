// The socket transport (client handles, worker, facade, synchronous wait) against
// the fake backend on 127.0.0.1.
#include "BackendEnvironment.h"
#include "DVNCommunication.h"
#include "WaitUntil.h"
#include "details/HXRCNet.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>

#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstddef>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment([] {
    fake::Settings settings;
    settings.version = 7;
    return new BackendEnvironment(settings);
}());

constexpr int kEcho = 700;      // answered with the request's first argument
constexpr int kSilent = 701;    // never answered
constexpr int kScripted = 702;  // answered by the queued script

fake::FakeBackend& backend()
{
    return BackendEnvironment::backend();
}

QByteArray requestBody(int tag)
{
    pb_req_t_req request;
    request.set_f_cmd(kEcho);
    request.add_f_s_args(std::to_string(tag));
    return QByteArray::fromStdString(request.SerializeAsString());
}

QByteArray replyBody(int tag)
{
    pb_clt_t_user reply;
    reply.set_f_upstream_time(tag);
    return QByteArray::fromStdString(reply.SerializeAsString());
}

int tagOf(const QByteArray& data)
{
    pb_clt_t_user reply;
    return reply.ParseFromArray(data.constData(), data.size()) ? reply.f_upstream_time() : -1;
}

fake::Reply delayed(int tag, int delayMs)
{
    fake::Reply reply;
    reply.body = replyBody(tag);
    reply.delayMs = delayMs;
    return reply;
}

// Collects what reaches it, thread-safely.
class Collector : public IHXRDataReceiver
{
public:
    void onData(const __HXRNetArg& arg) override
    {
        QMutexLocker lock(&m_mutex);
        m_args.push_back(arg);
        if (m_then)
            m_then(arg);
    }
    std::vector<__HXRNetArg> args() const
    {
        QMutexLocker lock(&m_mutex);
        return m_args;
    }
    size_t count() const { return args().size(); }
    void then(std::function<void(const __HXRNetArg&)> action) { m_then = std::move(action); }

private:
    mutable QMutex m_mutex;
    std::vector<__HXRNetArg> m_args;
    std::function<void(const __HXRNetArg&)> m_then;
};

// The transport's connection to the backend: this process's TCP socket whose
// peer is the backend's port; -1 when there is none.
int socketToBackend()
{
    const QString own = QStringLiteral("/proc/self/fd");
    for (const QString& entry : QDir(own).entryList(QDir::Files | QDir::System)) {
        bool ok = false;
        const int handle = entry.toInt(&ok);
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        if (!ok || ::getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &size) != 0
            || peer.sin_family != AF_INET || ntohs(peer.sin_port) != backend().port())
            continue;
        sockaddr_in local{};
        size = sizeof local;
        if (::getsockname(handle, reinterpret_cast<sockaddr*>(&local), &size) == 0
            && ntohs(local.sin_port) != backend().port())
            return handle;
    }
    return -1;
}

// Bytes the transport has read off its connection so far: what arrived less
// what still waits unread. Asked in that order, the figure never runs ahead of
// what was really read. -1 without a connection.
qint64 bytesTakenFromBackend()
{
    const int handle = socketToBackend();
    tcp_info info{};
    socklen_t size = sizeof info;
    int unread = 0;
    if (handle < 0 || ::getsockopt(handle, IPPROTO_TCP, TCP_INFO, &info, &size) != 0
        || size < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received
        || ::ioctl(handle, FIONREAD, &unread) != 0)
        return -1;
    return qint64(info.tcpi_bytes_received) - unread;
}

struct ClientDeleter
{
    void operator()(IDVNClient* client) const { client->release(); }
};
using ClientPtr = std::unique_ptr<IDVNClient, ClientDeleter>;

class TransportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reconnect quickly after an outage (the defaults pause up to seconds).
        hxr::HXRCNet::instance().setReconnectDelays(20, 200);
        backend().setHandler([](const fake::Request& request) {
            if (request.command == kSilent)
                return fake::Reply::of(fake::Reply::Kind::Silence);
            return delayed(request.args().value(0).toInt(), 0);
        });
        client.reset(createDVNClient());
        transport = client->open(QStringLiteral("4242"), &opened);
        ASSERT_NE(transport, nullptr);
        ASSERT_TRUE(waitUntil([this] { return post(kEcho, 0, &warmup); }, 5000));
        ASSERT_TRUE(waitUntil([this] { return warmup.count() == 1; }, 5000));
    }

    void TearDown() override
    {
        client->close();
        client.reset();
        EXPECT_TRUE(backend().verificationErrors().isEmpty())
            << backend().verificationErrors().join('\n').toStdString();
    }

    bool post(int cmd, int tag, IHXRDataReceiver* receiver = nullptr)
    {
        return transport->post(cmd, requestBody(tag), receiver);
    }

    // Asks for a reply that the backend sends afterMs from now, on the same
    // connection, and waits for it: the backend's frames go out in the order
    // they are due and are read in that order, so every reply it sent before
    // has then been handled.
    static bool laterReplyArrived(int afterMs)
    {
        backend().queueReply(kScripted, delayed(99, afterMs + 100));
        auto arrived = std::make_shared<std::atomic<bool>>(false);
        hxr::HXRCNet::instance().Request(4242, kScripted, 10, requestBody(99), [arrived](__HXRNetArg arg) {
            *arrived = arg.code == 0;
        });
        return waitUntil([&] { return arrived->load(); });
    }

    Collector opened, warmup;
    ClientPtr client;
    IHXRTransport* transport = nullptr;
};

TEST_F(TransportTest, RepliesAreMatchedBySequence)
{
    // Answered in the reverse order of asking.
    backend().queueReply(kScripted, delayed(1, 400));
    backend().queueReply(kScripted, delayed(2, 200));
    backend().queueReply(kScripted, delayed(3, 0));
    Collector first, second, third;
    ASSERT_TRUE(post(kScripted, 1, &first));
    ASSERT_TRUE(post(kScripted, 2, &second));
    ASSERT_TRUE(post(kScripted, 3, &third));
    ASSERT_TRUE(waitUntil([&] { return first.count() && second.count() && third.count(); }, 3000));
    EXPECT_EQ(tagOf(first.args()[0].data), 1);
    EXPECT_EQ(tagOf(second.args()[0].data), 2);
    EXPECT_EQ(tagOf(third.args()[0].data), 3);
    EXPECT_EQ(first.args()[0].cmd, kScripted);
    EXPECT_EQ(opened.count(), 0u);  // explicit receivers only
}

TEST_F(TransportTest, QueuedRequestsLeaveInOrder)
{
    backend().clear();
    Collector replies;
    for (int tag = 1; tag <= 20; ++tag)
        ASSERT_TRUE(post(kEcho, tag, &replies));
    ASSERT_TRUE(backend().waitForRequests(20, 3000, kEcho));
    const QList<fake::Request> seen = backend().requests(kEcho);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(seen[i].args().value(0).toInt(), i + 1);
        EXPECT_EQ(seen[i].uin, 4242u);
        if (i > 0)
            EXPECT_EQ(seen[i].sequence, seen[i - 1].sequence + 1);
    }
    ASSERT_TRUE(waitUntil([&] { return replies.count() == 20; }, 3000));
}

TEST_F(TransportTest, QueuedRequestWakesTheIdleWorker)
{
    // Each request is queued while the worker waits for readability: the
    // request ends that wait instead of the worker waiting it out. The signal
    // is sent after the request is queued, so it may reach the worker after
    // the answer has; the next request is queued only once the worker has
    // taken this one's signal, or two signals would be taken as one.
    hxr::HXRCNet& net = hxr::HXRCNet::instance();
    const unsigned before = net.wakeUps();
    for (unsigned tag = 0; tag < 50; ++tag) {
        SCOPED_TRACE(tag);
        __HXRNetArg result;
        ASSERT_TRUE(transport->send(kEcho, requestBody(int(tag)), result, 3000));
        ASSERT_EQ(tagOf(result.data), int(tag));
        ASSERT_TRUE(waitUntil([&] { return net.wakeUps() - before > tag; }));
    }
}

TEST_F(TransportTest, RepliesSentBackToBackAreNotHeldForAnAcknowledgement)
{
    // The backend writes each reply as soon as it is ready and leaves its
    // socket's coalescing on, as many servers do: a reply written while the
    // one before it is unacknowledged waits for that acknowledgement. Were the
    // transport to acknowledge late (the kernel's delayed acknowledgement, 40
    // ms or more), the last reply of a batch would wait that long, with no
    // request left to carry the acknowledgement.
    constexpr int kBatch = 8;
    struct Batch
    {
        Collector replies;
        std::promise<void> all;
        int arrived = 0;  // counted on the transport's thread
    };
    std::vector<std::unique_ptr<Batch>> batches;
    // A batch left early (a failed post or wait) may still get replies or
    // time-outs (whole seconds, within 6 s of a post, or never for a request
    // still queued): it is kept for them.
    Batch* unsettled = nullptr;
    const auto keepUnsettled = qScopeGuard([&] {
        for (auto& batch : batches) {
            if (batch.get() == unsettled)
                (void)batch.release();
        }
    });
    std::vector<std::chrono::steady_clock::duration> times;
    for (int round = 0; round < 15; ++round) {
        batches.push_back(std::make_unique<Batch>());
        Batch& batch = *batches.back();
        unsettled = &batch;
        batch.replies.then([&batch](const __HXRNetArg&) {
            if (++batch.arrived == kBatch)
                batch.all.set_value();
        });
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i)
            ASSERT_TRUE(post(kEcho, round * kBatch + i, &batch.replies));
        ASSERT_EQ(batch.all.get_future().wait_for(std::chrono::seconds(7)), std::future_status::ready);
        times.push_back(std::chrono::steady_clock::now() - start);
        const std::vector<__HXRNetArg> replies = batch.replies.args();  // the transport has left the collector
        unsettled = nullptr;
        for (const __HXRNetArg& reply : replies)
            ASSERT_EQ(reply.code, 0);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(times[times.size() / 2]).count(), 30);
}

TEST_F(TransportTest, ReplyWithoutExplicitReceiverGoesToTheOpenReceiver)
{
    ASSERT_TRUE(post(kEcho, 9));
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }, 3000));
    EXPECT_EQ(tagOf(opened.args()[0].data), 9);

    // A handle opened without a receiver has nowhere to deliver such a reply.
    ClientPtr bare(createDVNClient());
    IHXRTransport* noReceiver = bare->open(QStringLiteral("4242"), nullptr);
    EXPECT_FALSE(noReceiver->post(kEcho, requestBody(1), nullptr));
    bare->close();
}

TEST_F(TransportTest, ReplyOnItsWayWhenTheHandleClosesIsDropped)
{
    // Once its handle is closed the open receiver may be gone; a reply still on
    // its way must not reach it.
    backend().clear();
    backend().queueReply(kScripted, delayed(5, 300));
    ASSERT_TRUE(post(kScripted, 5));
    ASSERT_TRUE(backend().waitForRequests(1, 2000, kScripted));
    client->close();
    ASSERT_TRUE(laterReplyArrived(300));
    EXPECT_EQ(opened.count(), 0u);
}

TEST_F(TransportTest, TimeoutEndsWithinItsWindow)
{
    // A witness request whose reply comes later than the window may last: the
    // time-out must end the wait before that reply is in.
    struct Case
    {
        int timeoutMs;
        int witnessReplyMs;
    };
    // Below a second the time-out is zero: the next second ends it.
    for (const Case c : {Case{1000, 2300}, Case{999, 1800}}) {
        SCOPED_TRACE(c.timeoutMs);
        backend().queueReply(kScripted, delayed(8, c.witnessReplyMs));
        Collector witness;
        ASSERT_TRUE(post(kScripted, 8, &witness));
        QElapsedTimer timer;
        timer.start();
        __HXRNetArg result;
        ASSERT_TRUE(transport->send(kSilent, requestBody(6), result, c.timeoutMs));
        EXPECT_EQ(result.code, HXR_TIMEOUT);
        EXPECT_EQ(result.cmd, kSilent);
        EXPECT_EQ(witness.count(), 0u) << "the time-out came after a reply it should have preceded";
        if (c.timeoutMs >= 1000)
            EXPECT_GE(timer.elapsed(), 900);
        EXPECT_TRUE(waitUntil([&] { return witness.count() == 1; }));
    }
}

TEST_F(TransportTest, LateReplyIsDroppedAfterTheTimeout)
{
    backend().queueReply(kScripted, delayed(7, 2300));
    std::atomic<int> calls{0}, lastCode{1};
    hxr::HXRCNet::instance().Request(4242, kScripted, 1, requestBody(7), [&](__HXRNetArg arg) {
        ++calls;
        lastCode = arg.code;
    });
    ASSERT_TRUE(waitUntil([&] { return calls.load() == 1; }, 3000));
    EXPECT_EQ(lastCode.load(), HXR_TIMEOUT);
    // The reply comes at 2.3 s: once a reply sent after it is in, it has
    // arrived and been dropped.
    ASSERT_TRUE(laterReplyArrived(2300));
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(opened.count(), 0u);
}

TEST_F(TransportTest, ServerResultAndDecipherFailureReachTheCaller)
{
    fake::Reply undecipherable;
    undecipherable.form = fake::Reply::Body::Undecipherable;
    fake::Reply plain = delayed(8, 0);
    plain.form = fake::Reply::Body::Plain;
    fake::Reply otherCommand = delayed(9, 0);
    otherCommand.command = 999;
    backend().queueReply(kScripted, fake::Reply::code(3));
    backend().queueReply(kScripted, undecipherable);
    backend().queueReply(kScripted, plain);
    backend().queueReply(kScripted, otherCommand);

    __HXRNetArg result;
    ASSERT_TRUE(transport->send(kScripted, requestBody(1), result, 3000));
    EXPECT_EQ(result.code, 3);
    ASSERT_TRUE(transport->send(kScripted, requestBody(1), result, 3000));
    EXPECT_EQ(result.code, HXR_DECIPHER_MALFORMED);
    EXPECT_TRUE(result.data.isEmpty());
    ASSERT_TRUE(transport->send(kScripted, requestBody(1), result, 3000));
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(tagOf(result.data), 8);
    // Matched by sequence alone; the reply frame's command is reported.
    ASSERT_TRUE(transport->send(kScripted, requestBody(1), result, 3000));
    EXPECT_EQ(result.cmd, 999);
    EXPECT_EQ(tagOf(result.data), 9);
}

TEST_F(TransportTest, PushesReachEveryReceiverInOrder)
{
    Collector other;
    ClientPtr second(createDVNClient());
    second->open(QStringLiteral("4242"), &other);

    ASSERT_TRUE(backend().push(replyBody(1)));
    ASSERT_TRUE(backend().push(replyBody(2), 0, fake::Reply::Body::Plain, 77));
    ASSERT_TRUE(backend().push(QByteArray(), 5, fake::Reply::Body::Undecipherable));
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 3 && other.count() == 3; }, 3000));
    for (const Collector* receiver : {&opened, &other}) {
        const auto args = receiver->args();
        EXPECT_EQ(args[0].cmd, CmdServerPush);
        EXPECT_EQ(tagOf(args[0].data), 1);
        EXPECT_EQ(tagOf(args[1].data), 2);
        EXPECT_EQ(args[1].sequence, 77);
        EXPECT_EQ(args[2].code, HXR_DECIPHER_MALFORMED);
        EXPECT_TRUE(args[2].data.isEmpty());
    }
    second->close();
    ASSERT_TRUE(backend().push(replyBody(3)));
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 4; }, 3000));
    EXPECT_EQ(other.count(), 3u);
}

TEST_F(TransportTest, ReconnectsAfterBrokenReplies)
{
    using Kind = fake::Reply::Kind;
    for (Kind kind : {Kind::BadEnd, Kind::BadStart, Kind::BadLength, Kind::CloseMidFrame, Kind::Close}) {
        const int before = backend().connectionCount();
        backend().queueReply(kScripted, fake::Reply::of(kind));
        __HXRNetArg lost;
        ASSERT_TRUE(transport->send(kScripted, requestBody(1), lost, 1000));
        EXPECT_EQ(lost.code, HXR_TIMEOUT) << int(kind);
        Collector after;
        ASSERT_TRUE(waitUntil([&] { return post(kEcho, 2, &after); }, 5000)) << int(kind);
        ASSERT_TRUE(waitUntil([&] { return after.count() == 1; }, 3000)) << int(kind);
        EXPECT_EQ(after.args()[0].code, 0);
        EXPECT_EQ(backend().connectionCount(), before + 1) << int(kind);
    }
}

TEST_F(TransportTest, PendingRequestSurvivesADroppedConnection)
{
    // Only this request counts as arrived: the connection must not be dropped
    // before the backend took it (and its scripted silence) off the wire.
    backend().clear();
    backend().queueReply(kScripted, fake::Reply::of(fake::Reply::Kind::Silence));
    Collector pending;
    ASSERT_TRUE(post(kScripted, 1, &pending));
    ASSERT_TRUE(backend().waitForRequests(1, 2000, kScripted));
    const int connections = backend().connectionCount();
    backend().dropClient();
    ASSERT_TRUE(waitUntil([&] { return backend().connectionCount() == connections + 1; }, 3000));
    ASSERT_TRUE(waitUntil([&] { return pending.count() == 1; }, 8000));
    EXPECT_EQ(pending.args()[0].code, HXR_TIMEOUT);
}

TEST_F(TransportTest, HeartbeatsCarryTheUinAndRisingSequences)
{
    backend().clear();
    hxr::HXRCNet::instance().setHeartbeatInterval(1);
    const bool seen = backend().waitForRequests(3, 6000, CmdHeartbeat);
    hxr::HXRCNet::instance().setHeartbeatInterval(120);
    ASSERT_TRUE(seen);
    const QList<fake::Request> beats = backend().requests(CmdHeartbeat);
    for (int i = 0; i < beats.size(); ++i) {
        EXPECT_EQ(beats[i].uin, 4242u);
        EXPECT_TRUE(beats[i].body.isEmpty());
        if (i > 0)
            EXPECT_GT(beats[i].sequence, beats[i - 1].sequence);
    }
}

std::atomic<bool> g_heartbeatFailed{false};

TEST_F(TransportTest, HeartbeatsResumeAfterAHeartbeatCouldNotBeSent)
{
    hxr::HXRCNet& net = hxr::HXRCNet::instance();
    const std::uint16_t port = backend().port();
    backend().stop();
    ASSERT_TRUE(waitUntil([&] { return !net.isConnected(); }, 5000));

    // With the backend away, a heartbeat falls due and its send fails.
    g_heartbeatFailed = false;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        static std::atomic<bool> beatQueued{false};
        if (text.contains(QLatin1String("[HEARTBEAT] SEND")))
            beatQueued = true;
        else if (beatQueued && text.contains(QLatin1String("[HXRNet] Failed")))
            g_heartbeatFailed = true;
    });
    net.setHeartbeatInterval(1);
    const bool failed = waitUntil([] { return g_heartbeatFailed.load(); }, 6000);
    qInstallMessageHandler(previous);

    ASSERT_TRUE(backend().start(port));
    backend().clear();
    const bool resumed = failed && backend().waitForRequests(1, 4000, CmdHeartbeat);
    net.setHeartbeatInterval(120);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(resumed);
}

TEST_F(TransportTest, AReceiverMayCloseOrReopenItsClientWhenAPushComes)
{
    // A "signed in elsewhere" push makes its receiver close its client; another
    // receiver opens its client again. Neither may stop the transport.
    enum class Action { Close, Reopen };
    for (Action action : {Action::Close, Action::Reopen}) {
        Collector elsewhere;
        ClientPtr client2(createDVNClient());
        ASSERT_NE(client2->open(QStringLiteral("4242"), &elsewhere), nullptr);
        std::atomic<bool> acted{false};
        elsewhere.then([&](const __HXRNetArg& arg) {
            if (arg.cmd != CmdServerPush || acted)
                return;
            if (action == Action::Close)
                client2->close();
            else
                client2->open(QStringLiteral("4242"), &elsewhere);
            acted = true;
        });
        const size_t before = opened.count();
        ASSERT_TRUE(backend().push(replyBody(1)));
        ASSERT_TRUE(waitUntil([&] { return acted.load(); }, 3000));

        __HXRNetArg result;
        ASSERT_TRUE(transport->send(kEcho, requestBody(3), result, 2000));
        EXPECT_EQ(tagOf(result.data), 3);
        ASSERT_TRUE(backend().push(replyBody(2)));
        ASSERT_TRUE(waitUntil([&] { return opened.count() == before + 2; }, 3000));
        // Closed: no further push; reopened: registered again.
        EXPECT_TRUE(waitUntil([&] { return elsewhere.count() == (action == Action::Close ? 1u : 2u); }, 1000));
        client2->close();
    }
}

TEST_F(TransportTest, ASlowFrameCannotHoldTheConnection)
{
    // A byte every 100 ms: the reply would take about nine seconds to arrive.
    hxr::HXRCNet& net = hxr::HXRCNet::instance();
    net.setFrameDeadline(600);
    fake::Reply trickle = delayed(5, 0);
    trickle.kind = fake::Reply::Kind::Trickle;
    trickle.byteIntervalMs = 100;
    backend().clear();
    backend().queueReply(kScripted, trickle);
    const int connections = backend().connectionCount();
    const qint64 takenBefore = bytesTakenFromBackend();
    ASSERT_GE(takenBefore, 0);

    std::atomic<int> slowCode{1};
    std::atomic<bool> slowEnded{false};
    net.Request(4242, kScripted, 1, requestBody(5), [&](__HXRNetArg arg) {
        slowCode = arg.code;
        slowEnded = true;
    });
    // Once the worker has taken a byte of the slow frame it stays in that frame
    // until the deadline (unless it has already given up and connected again).
    ASSERT_TRUE(waitUntil([&] {
        return bytesTakenFromBackend() > takenBefore || backend().connectionCount() > connections;
    }, 3000));
    // Queued while the worker reads the slow frame: answered once it gave up.
    // The slow frame is given up (its request times out, it is not read to
    // its end) and the connection made again.
    Collector other;
    ASSERT_TRUE(post(kEcho, 6, &other));
    const bool otherAnswered = waitUntil([&] { return other.count() == 1; }, 15000);
    const bool slowDone = waitUntil([&] { return slowEnded.load(); }, 15000);
    net.setFrameDeadline(10000);

    ASSERT_TRUE(otherAnswered);
    EXPECT_EQ(tagOf(other.args()[0].data), 6);
    ASSERT_TRUE(slowDone);
    EXPECT_EQ(slowCode.load(), HXR_TIMEOUT);
    EXPECT_EQ(backend().connectionCount(), connections + 1);
}

std::atomic<int> g_outageLines{0};

TEST_F(TransportTest, AnOutageIsLoggedOnceAndRetriedAfterPauses)
{
    hxr::HXRCNet& net = hxr::HXRCNet::instance();
    net.setReconnectDelays(50, 400);
    const std::uint16_t port = backend().port();
    g_outageLines = 0;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains(QLatin1String("net work error")))
            ++g_outageLines;
    });
    backend().stop();
    const bool down = waitUntil([&] { return !net.isConnected(); }, 3000);

    // A worker that retried without pause would make these attempts at once;
    // one that waits between them takes at least its pauses (50, 100, 200
    // and 400 ms).
    QElapsedTimer paused;
    paused.start();
    const unsigned attempts = net.reconnectAttempts();
    const bool retried = waitUntil([&] { return net.reconnectAttempts() - attempts >= 5; });
    const qint64 pausedMs = paused.elapsed();
    qInstallMessageHandler(previous);

    ASSERT_TRUE(backend().start(port));
    Collector back;
    const bool reconnected = waitUntil([&] { return post(kEcho, 8, &back); }, 3000)
        && waitUntil([&] { return back.count() == 1; }, 3000);
    net.setReconnectDelays(20, 200);

    ASSERT_TRUE(down);
    EXPECT_EQ(g_outageLines.load(), 1);
    ASSERT_TRUE(retried);
    EXPECT_GE(pausedMs, 700);
    EXPECT_TRUE(reconnected);
}

TEST_F(TransportTest, ConcurrentSynchronousSendsEachGetTheirOwnReply)
{
    backend().setHandler([](const fake::Request& request) {
        const int tag = request.args().value(0).toInt();
        return delayed(tag, (tag * 7) % 23);  // replies overtake each other
    });
    std::atomic<int> mismatches{0}, failures{0};
    auto worker = [&](int base) {
        for (int i = 0; i < 40; ++i) {
            __HXRNetArg result;
            const int tag = base + i;
            if (!transport->send(kEcho, requestBody(tag), result, 5000) || result.code != 0)
                ++failures;
            else if (tagOf(result.data) != tag)
                ++mismatches;
        }
    };
    std::thread a(worker, 1000), b(worker, 2000), c(worker, 3000);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(TransportTest, SynchronousSendOnTheWorkerThreadFailsAtOnce)
{
    Collector replies;
    std::atomic<int> code{0};
    std::atomic<bool> refused{false};
    replies.then([&](const __HXRNetArg&) {
        __HXRNetArg inner;
        refused = !transport->send(kEcho, requestBody(2), inner, 5000);
        code = inner.code;
    });
    ASSERT_TRUE(post(kEcho, 1, &replies));
    ASSERT_TRUE(waitUntil([&] { return replies.count() == 1; }, 3000));
    EXPECT_TRUE(refused.load());
    EXPECT_EQ(code.load(), HXR_ON_WORKER_THREAD);
}

TEST_F(TransportTest, TimeoutCallbackMayQueueARequest)
{
    Collector timedOut, followUp;
    timedOut.then([&](const __HXRNetArg& arg) {
        if (arg.code == HXR_TIMEOUT)
            transport->post(kEcho, requestBody(31), &followUp);
    });
    hxr::HXRCNet::instance().Request(4242, kSilent, 0, requestBody(30),
                                     [&](__HXRNetArg arg) { timedOut.onData(arg); });
    ASSERT_TRUE(waitUntil([&] { return followUp.count() == 1; }, 4000));
    EXPECT_EQ(tagOf(followUp.args()[0].data), 31);
    EXPECT_EQ(timedOut.count(), 1u);
}

// Counts its use; behaves like a one-permit semaphore.
class CountingWait : public WaitableObject
{
public:
    void preWait() override { ++prepared; }
    void wait() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_permits > 0; });
        --m_permits;
        ++waited;
    }
    void abort() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_permits;
        ++aborted;
        m_changed.notify_all();
    }
    std::atomic<int> prepared{0}, waited{0}, aborted{0};

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_permits = 0;
};

TEST_F(TransportTest, InstalledWaitObjectServesItsOwnThread)
{
    static CountingWait dialog;  // outlives any late abort
    hxr_install_sync_object(&dialog);
    __HXRNetArg result;
    ASSERT_TRUE(transport->send(kEcho, requestBody(4), result, 3000));
    EXPECT_EQ(tagOf(result.data), 4);
    EXPECT_EQ(dialog.prepared.load(), 1);
    EXPECT_EQ(dialog.aborted.load(), 1);
    EXPECT_GE(dialog.waited.load(), 1);

    // Another thread waits on its own; the dialog is not touched.
    std::thread other([&] {
        __HXRNetArg mine;
        EXPECT_TRUE(transport->send(kEcho, requestBody(5), mine, 3000));
        EXPECT_EQ(tagOf(mine.data), 5);
    });
    other.join();
    EXPECT_EQ(dialog.prepared.load(), 1);

    hxr_clear_sync_object();
    ASSERT_TRUE(transport->send(kEcho, requestBody(6), result, 3000));
    EXPECT_EQ(dialog.prepared.load(), 1);
    EXPECT_EQ(tagOf(result.data), 6);
}

TEST_F(TransportTest, ManyHandlesShareOneConnection)
{
    const int connections = backend().connectionCount();
    std::vector<ClientPtr> handles;
    for (int i = 0; i < 3; ++i) {
        handles.emplace_back(createDVNClient());
        handles.back()->open(QStringLiteral("4242"), nullptr);
    }
    for (auto& handle : handles)
        handle->close();
    __HXRNetArg result;
    ASSERT_TRUE(transport->send(kEcho, requestBody(12), result, 3000));
    EXPECT_EQ(tagOf(result.data), 12);
    EXPECT_EQ(backend().connectionCount(), connections);
}

} // namespace
