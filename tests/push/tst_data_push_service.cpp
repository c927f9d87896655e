// The process-wide data push service against the fake backend, which sends its
// pushes from its own thread.
#include "BackendEnvironment.h"
#include "KxDataPushService.h"
#include "PushTestSupport.h"
#include "WaitUntil.h"
#include "details/KXDataPushServiceImpl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <vector>

namespace {

// Registered during static initialization; gtest owns the environment and sets it up before any
// test runs.
auto* const environment = ::testing::AddGlobalTestEnvironment(new BackendEnvironment());

fake::FakeBackend& backend()
{
    return BackendEnvironment::backend();
}

// The number travels in f_uin, so observers can tell pushes apart and check their order.
QByteArray pushOf(quint32 number)
{
    pb_clt_t_user message;
    message.mutable_f_info()->set_f_uin(number);
    return pushtest::bytesOf(message);
}

// Counts pushes that the service has received but not yet delivered to observers.
int queuedPushes()
{
    return KXDataPushServiceImpl::instance()->queuedCount();
}

// Waits without running the event queue, so a push that arrives stays queued.
bool waitForQueued(int count, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Polls every 2 ms and returns true as soon as the count is reached, or false once timeoutMs
    // has passed.
    while (queuedPushes() < count) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(2);
    }
    return true;
}

class Observer : public KxDataPushServiceObserver
{
public:
    struct Seen
    {
        int cmd;
        quint32 number;
        bool onMainThread;
    };

    void onReceiveMessage(const MessageContext& context) override
    {
        seen.push_back({context.cmd, context.message->f_info().f_uin(),
                        QThread::currentThread() == QCoreApplication::instance()->thread()});
        // whenCalled runs after the push is recorded, so a test can attach or detach from inside a
        // callback.
        if (whenCalled)
            whenCalled();
    }

    std::vector<quint32> numbers() const
    {
        std::vector<quint32> result;
        for (const Seen& one : seen)
            result.push_back(one.number);
        return result;
    }

    std::vector<Seen> seen;
    std::function<void()> whenCalled;
};

// Counts the pushes that reach a plain client, on the transport's thread.
class PushCounter : public INetResponseReceiver
{
public:
    void onResponse(NetResponse&) override { ++count; }
    // Atomic because onResponse runs on the transport's thread while the test reads it.
    std::atomic<int> count{0};
};

class DataPushServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kx_data_push_service_start(QStringLiteral("5150")));
        // Tests start only once the fake backend sees the connection; a push sent earlier would
        // reach no one.
        ASSERT_TRUE(waitUntil([] { return backend().connectionCount() > 0; }, 8000));
    }
    void TearDown() override
    {
        // Detaching an observer that was never attached changes nothing, so all three are detached
        // every time.
        for (Observer* observer : {&first, &second, &third})
            kx_data_push_service_detach(observer);
        kx_data_push_service_stop();
        // Nothing stays queued for the next test.
        waitUntil([] { return queuedPushes() == 0; }, 2000);
        EXPECT_TRUE(backend().verificationErrors().isEmpty());
    }

    Observer first, second, third;
};

TEST_F(DataPushServiceTest, PushesReachObserversOnTheOwnerThreadInOrder)
{
    kx_data_push_service_attach(&first);
    for (quint32 number = 1; number <= 20; ++number)
        ASSERT_TRUE(backend().push(pushOf(number)));
    // The backend sends these 20 pushes from its own thread; the checks below expect them in
    // sending order, each with CmdServerPush and each on the main thread.
    ASSERT_TRUE(waitUntil([this] { return first.seen.size() >= 20; }, 5000));

    std::vector<quint32> expected;
    for (quint32 number = 1; number <= 20; ++number)
        expected.push_back(number);
    EXPECT_EQ(first.numbers(), expected);
    for (const Observer::Seen& seen : first.seen) {
        EXPECT_EQ(seen.cmd, CmdServerPush);
        EXPECT_TRUE(seen.onMainThread);
    }
}

TEST_F(DataPushServiceTest, AttachedTwiceCalledTwiceAndOneDetachRemovesBoth)
{
    kx_data_push_service_attach(&first);
    kx_data_push_service_attach(&second);
    kx_data_push_service_attach(&first);

    ASSERT_TRUE(backend().push(pushOf(1)));
    ASSERT_TRUE(waitUntil([this] { return second.seen.size() == 1; }, 5000));
    // first holds two entries, so a single push calls it twice.
    EXPECT_EQ(first.numbers(), (std::vector<quint32>{1, 1}));

    // One detach removes both of first's entries: push 2 leaves it at {1, 1}.
    kx_data_push_service_detach(&first);
    ASSERT_TRUE(backend().push(pushOf(2)));
    ASSERT_TRUE(waitUntil([this] { return second.seen.size() == 2; }, 5000));
    EXPECT_EQ(first.numbers(), (std::vector<quint32>{1, 1}));

    // Detaching what is not attached changes nothing.
    kx_data_push_service_detach(&third);
    ASSERT_TRUE(backend().push(pushOf(3)));
    ASSERT_TRUE(waitUntil([this] { return second.seen.size() == 3; }, 5000));
}

TEST_F(DataPushServiceTest, APushNobodyListensToIsStillQueuedAndFreed)
{
    ASSERT_TRUE(backend().push(pushOf(7)));
    ASSERT_TRUE(waitForQueued(1, 5000));
    // Nobody is attached, yet the push was queued; one event pass still takes it off the queue,
    // leaving 0.
    QCoreApplication::processEvents();
    EXPECT_EQ(queuedPushes(), 0);
}

TEST_F(DataPushServiceTest, ObserversMayAttachAndDetachInsideTheirCallbacks)
{
    // first is attached twice and detaches itself when called, so its second
    // entry is skipped; it also attaches third, which hears from the next push
    // on. second detaches itself.
    kx_data_push_service_attach(&first);
    kx_data_push_service_attach(&second);
    kx_data_push_service_attach(&first);
    first.whenCalled = [this] {
        kx_data_push_service_detach(&first);
        kx_data_push_service_attach(&third);
    };
    second.whenCalled = [this] { kx_data_push_service_detach(&second); };

    ASSERT_TRUE(backend().push(pushOf(1)));
    // During push 1, first runs, detaches its own second entry and attaches third, which is not
    // called for push 1. Only push 2 reaches third, giving {2}.
    ASSERT_TRUE(waitUntil([this] { return second.seen.size() == 1; }, 5000));
    ASSERT_TRUE(backend().push(pushOf(2)));
    ASSERT_TRUE(waitUntil([this] { return third.seen.size() == 1; }, 5000));

    EXPECT_EQ(first.numbers(), (std::vector<quint32>{1}));
    EXPECT_EQ(second.numbers(), (std::vector<quint32>{1}));
    EXPECT_EQ(third.numbers(), (std::vector<quint32>{2}));
}

TEST_F(DataPushServiceTest, AnObserverDetachedByAnotherDuringAPushIsNotCalled)
{
    kx_data_push_service_attach(&first);
    kx_data_push_service_attach(&second);
    kx_data_push_service_attach(&third);
    // first runs before second, so second is detached before its turn and is never called, though
    // it was attached when the push arrived.
    first.whenCalled = [this] { kx_data_push_service_detach(&second); };

    ASSERT_TRUE(backend().push(pushOf(1)));
    ASSERT_TRUE(waitUntil([this] { return third.seen.size() == 1; }, 5000));
    EXPECT_EQ(first.seen.size(), 1u);
    EXPECT_TRUE(second.seen.empty());
}

TEST_F(DataPushServiceTest, APushReceivedBeforeStopReachesObserversAfterIt)
{
    kx_data_push_service_attach(&first);
    ASSERT_TRUE(backend().push(pushOf(9)));
    ASSERT_TRUE(waitForQueued(1, 5000));
    // The push is already queued, so stopping does not drop it; it is delivered at the next event
    // pass.
    kx_data_push_service_stop();
    EXPECT_TRUE(first.seen.empty());

    QCoreApplication::processEvents();
    EXPECT_EQ(first.numbers(), (std::vector<quint32>{9}));

    // Stopped: later pushes are not received (another client proves the push
    // has come and gone); observers stay for the next start.
    PushCounter other;
    HXRClient otherClient;
    // A second client on "5151" receives push 10, which shows the push went out while the service
    // was stopped.
    ASSERT_TRUE(otherClient.open(QStringLiteral("5151"), &other));
    ASSERT_TRUE(backend().push(pushOf(10)));
    ASSERT_TRUE(waitUntil([&other] { return other.count.load() == 1; }, 5000));
    // first stayed attached across the stop and start, so it gets push 11 but not push 10: {9,
    // 11}.
    ASSERT_TRUE(kx_data_push_service_start(QStringLiteral("5151")));
    ASSERT_TRUE(backend().push(pushOf(11)));
    ASSERT_TRUE(waitUntil([this] { return first.seen.size() >= 2; }, 5000));
    EXPECT_EQ(first.numbers(), (std::vector<quint32>{9, 11}));
}

} // namespace
