// The feed's data controller over the real push service and the fake backend:
// unread counts against the stored sequence number, pushes above and below
// what is held, paging towards older records, binding, errors, and
// destruction while pushes keep coming.
#include "FeedTestEnvironment.h"

#include "WaitUntil.h"
#include "details/DynDataController.h"
#include "details/SDynData.h"

#include "UserSettings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QVariantHash>

#include <atomic>
#include <thread>

namespace {

using feedtest::FeedTestEnvironment;

// Registered during static initialisation; gtest takes ownership and runs its SetUp once before
// any test and TearDown after all of them.
auto* const environment = ::testing::AddGlobalTestEnvironment(new FeedTestEnvironment);

fake::FakeBackend& backend()
{
    // Every test shares the one backend held by the environment.
    return FeedTestEnvironment::backend();
}

// What a controller signalled, received on this thread.
class SignalLog : public QObject
{
public:
    // Each signal is appended to its own list in arrival order, so tests can compare whole
    // sequences; this object is the connection context, so the slots run on its thread.
    explicit SignalLog(DynDataController& controller)
    {
        connect(&controller, &DynDataController::newMessageReceived, this, [this](bool olderOnly) { received << olderOnly; });
        connect(&controller, &DynDataController::newMsgNum, this, [this](int n) { counts << n; });
        connect(&controller, &DynDataController::networkError, this, [this] { ++errors; });
        connect(&controller, &DynDataController::synTaskNotify, this, [this](const QVariantHash& n) { notifications << n; });
        connect(&controller, &DynDataController::groupMsgNum, this, [this](int n) { groupCounts << n; });
    }

    QList<bool> received;
    QList<int> counts;
    int errors = 0;
    QList<QVariantHash> notifications;
    QList<int> groupCounts;
};

QList<int> seqIds(const QList<SDynData*>& records)
{
    QList<int> ids;
    for (const SDynData* record : records)
        ids << record->seqId;
    return ids;
}

QList<int> descending(int from, int to)
{
    QList<int> ids;
    // Both ends are included: descending(100, 31) gives 70 ids from 100 down.
    for (int id = from; id >= to; --id)
        ids << id;
    return ids;
}

// A push of the sample group with one text message.
QByteArray textPush(int seq, const QString& group = feedsamples::kGroupId)
{
    // A generated page with a count of 1 after seq - 1 and seq as the latest sequence.
    pb_clt_t_user push = feedsamples::generatedPage(group, seq - 1, 1, seq);
    return feedsamples::bytesOf(push);
}

int storedSeqId(const QString& user, const QString& project)
{
    // Gives -1 when nothing is stored for the project.
    return UserSettings(user).loadPrjDynSeqId().value(project, -1);
}

class FeedControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The environment is shared by all tests, so each test restores the standard handler,
        // group answers, bounds 75 and 0, and an empty request log.
        FeedTestEnvironment::serveGroups();
        FeedTestEnvironment::answerGroups(true);
        FeedTestEnvironment::setGroup(75);
        backend().clear();
    }
    void TearDown() override
    {
        // Any mismatch the backend noted during the test fails it here.
        EXPECT_TRUE(backend().verificationErrors().isEmpty());
    }
};

TEST_F(FeedControllerTest, UnreadRecordsCountFromTheStoredSequenceInTheProjectFeedOnly)
{
    const struct
    {
        const char* project;
        bool projectFeed;
        int stored;
        QList<int> counts;
    } cases[] = {
        {"p-120a", true, 100, {20}},
        {"p-120b", false, 100, {}},
        {"p-120c", true, -1, {}},
        {"p-120d", true, 130, {}},
    };
    // With latest 120 and initial 5 the group count is 120 - 5 = 115, and a stored 100 gives 120 -
    // 100 = 20 unread.
    FeedTestEnvironment::setGroup(120, 5);
    for (const auto& c : cases) {
        const QString project = QString::fromLatin1(c.project);
        // The cases: a project feed with a stored number counts unread records, the other feed
        // counts nothing, no stored number counts nothing, and a stored number above the latest
        // counts nothing.
        if (c.stored >= 0)
            UserSettings(feedsamples::kUserId).savePrjDynSeqId(project, c.stored);
        DynDataController controller(c.projectFeed);
        SignalLog log(controller);
        controller.setProjUserId(project, feedsamples::kUserId);
        ASSERT_TRUE(waitUntil([&] { return !log.groupCounts.isEmpty(); })) << c.project;
        // Waits 50 ms to be sure no further count arrives.
        EXPECT_TRUE(nothingHappens([&] { return log.counts.size() > c.counts.size(); }, 50)) << c.project;
        EXPECT_EQ(log.counts, c.counts) << c.project;
        EXPECT_EQ(log.groupCounts, QList<int>{115}) << c.project;
        EXPECT_EQ(controller.getGroupMsgNum(), 115);
        EXPECT_FALSE(controller.isEmpty()) << "the group holds records";
    }
    // Every binding marks the group as seen.
    EXPECT_EQ(storedSeqId(feedsamples::kUserId, "p-120a"), 120);
}

TEST_F(FeedControllerTest, APushAboveTheHighMarkIsNewAndMovesTheStoredNumber)
{
    FeedTestEnvironment::setGroup(120);
    const QString project = QStringLiteral("p-push");
    {
        DynDataController controller(true);
        SignalLog log(controller);
        controller.setProjUserId(project, feedsamples::kUserId);
        ASSERT_TRUE(waitUntil([&] { return !log.groupCounts.isEmpty(); }));

        // 121 is above the latest 120, so it counts as one new record.
        ASSERT_TRUE(backend().push(textPush(121)));
        ASSERT_TRUE(waitUntil([&] { return log.received.size() == 1; }));
        EXPECT_EQ(log.received, QList<bool>{false}) << "newer than everything held: fetch forward";
        EXPECT_EQ(log.counts, QList<int>{1});

        // 100 lies below the held range, so it only fills in and the count signalled is 0.
        ASSERT_TRUE(backend().push(textPush(100)));
        ASSERT_TRUE(waitUntil([&] { return log.received.size() == 2; }));
        EXPECT_EQ(log.received.last(), true) << "an older record only fills in";
        EXPECT_EQ(log.counts.last(), 0);

        ASSERT_TRUE(backend().push(textPush(121)));
        EXPECT_TRUE(nothingHappens([&] { return log.received.size() > 2; }, 100))
            << "a record already turned into one gives no signal";

        const QList<SDynData*> page = controller.fetchDynData(1, 30);
        EXPECT_EQ(seqIds(page), (QList<int>{121, 100})) << "newest first";
    }
    // After the controller is gone, the stored number is the highest seen, 121.
    EXPECT_EQ(storedSeqId(feedsamples::kUserId, project), 121);
}

TEST_F(FeedControllerTest, PagesShortOfRecordsAskForOlderOnesNeverBelowTheInitialSequence)
{
    const struct
    {
        int initial;
        QPair<int, int> request;
    } cases[] = {{0, {0, 30}}, {20, {20, 30}}};
    for (const auto& c : cases) {
        FeedTestEnvironment::setGroup(100, c.initial);
        DynDataController controller(true);
        SignalLog log(controller);
        controller.setProjUserId(QStringLiteral("p-page-%1").arg(c.initial), feedsamples::kUserId);
        ASSERT_TRUE(waitUntil([&] { return !log.groupCounts.isEmpty(); }));
        backend().clear();

        // Nothing is held yet, so the call returns empty and asks for 70 records ending at the
        // latest: 100 - 70 = 30 as the start.
        EXPECT_TRUE(controller.fetchDynDataBackward(QDateTime::currentDateTime(), 70).isEmpty());
        ASSERT_TRUE(waitUntil([&] { return log.received.size() == 1; }));
        ASSERT_EQ(feedtest::pageRequests(), (QList<QPair<int, int>>{{30, 70}}));
        // The held records are now 100 down to 31.
        EXPECT_EQ(seqIds(controller.fetchDynData(1, 70)), descending(100, 31));

        backend().clear();
        // Page 3 of 30 covers records 61 to 90 in newest-first order, but only 70 are held, so it
        // returns the last 10 (40 to 31) and asks for 30 more below 31: start 0, or the initial 20
        // when that is higher.
        const QList<SDynData*> third = controller.fetchDynData(3, 30);
        EXPECT_EQ(seqIds(third), descending(40, 31));
        ASSERT_TRUE(backend().waitForRequests(1, 3000, CmdGroupMessages));
        EXPECT_EQ(feedtest::pageRequests(), (QList<QPair<int, int>>{c.request})) << c.initial;
        ASSERT_TRUE(waitUntil([&] { return log.received.size() == 2; }));
        EXPECT_EQ(log.received.last(), true);
    }
}

TEST_F(FeedControllerTest, ForwardOverTheNewestRecordAsksForFiveFromTheHighMark)
{
    FeedTestEnvironment::setGroup(50);
    DynDataController controller(true);
    SignalLog log(controller);
    controller.setProjUserId(QStringLiteral("p-forward"), feedsamples::kUserId);
    ASSERT_TRUE(waitUntil([&] { return !log.groupCounts.isEmpty(); }));
    // Holds 50 down to 41 once the page arrives.
    controller.fetchDynDataBackward(QDateTime::currentDateTime(), 10);
    ASSERT_TRUE(waitUntil([&] { return log.received.size() == 1; }));

    const QList<SDynData*> all = controller.fetchDynData(1, 10);
    ASSERT_EQ(all.size(), 10);
    // all.at(3) is 47, so forward gives the two newer ones next to it, 49 and 48.
    EXPECT_EQ(seqIds(controller.fetchDynDataForward(all.at(3)->time, 2)), (QList<int>{49, 48}))
        << "the two closest to the time, newest first";
    // Backward gives the three older ones, 46 to 44.
    EXPECT_EQ(seqIds(controller.fetchDynDataBackward(all.at(3)->time, 3)), (QList<int>{46, 45, 44}));

    backend().clear();
    // Nothing is newer than 50, so it returns empty and asks for 5 starting at the latest, 50.
    EXPECT_TRUE(controller.fetchDynDataForward(all.first()->time, 5).isEmpty());
    ASSERT_TRUE(backend().waitForRequests(1, 3000, CmdGroupMessages));
    EXPECT_EQ(feedtest::pageRequests(), (QList<QPair<int, int>>{{50, 5}}));
}

TEST_F(FeedControllerTest, BindingTwiceSubscribesOnceAndAMissingGroupIsWaitedForBriefly)
{
    DynDataController controller(true);
    controller.setProjUserId(QStringLiteral("p-twice"), feedsamples::kUserId);
    // The second binding to the same project and user sends no second group request.
    controller.setProjUserId(QStringLiteral("p-twice"), feedsamples::kUserId);
    ASSERT_TRUE(waitUntil([] { return !backend().requests(CmdProjectGroups).isEmpty(); }));
    EXPECT_TRUE(nothingHappens([] { return backend().requests(CmdProjectGroups).size() > 1; }, 100));
    EXPECT_EQ(controller.prjId(), "p-twice");
    EXPECT_EQ(controller.userId(), feedsamples::kUserId);

    FeedTestEnvironment::answerGroups(false);
    QElapsedTimer timer;
    timer.start();
    // Group answers are held back, so this call blocks until its wait for the group runs out; the
    // test allows 390 ms or more.
    controller.setProjUserId(QStringLiteral("p-silent"), feedsamples::kUserId);
    // It waited for the group a while and then went on without it.
    EXPECT_GE(timer.elapsed(), 390);
    EXPECT_TRUE(controller.isEmpty());
    EXPECT_TRUE(controller.fetchDynData(1, 30).isEmpty());
    EXPECT_TRUE(controller.fetchDynDataBackward(QDateTime::currentDateTime(), 20).isEmpty());
    EXPECT_TRUE(nothingHappens([] { return !feedtest::pageRequests().isEmpty(); }, 100))
        << "the latest sequence is 0: nothing to ask for";
}

TEST_F(FeedControllerTest, FailedPagesReportANetworkErrorExceptCodeFifteen)
{
    const struct
    {
        int code;
        int errors;
    } cases[] = {{3, 1}, {15, 0}};
    for (const auto& c : cases) {
        DynDataController controller(true);
        SignalLog log(controller);
        controller.setProjUserId(QStringLiteral("p-error-%1").arg(c.code), feedsamples::kUserId);
        ASSERT_TRUE(waitUntil([&] { return !log.groupCounts.isEmpty(); }));
        // The next page request is answered with this error code.
        backend().queueReply(CmdGroupMessages, fake::Reply::code(c.code));
        controller.loadDynData(10, 5);
        ASSERT_TRUE(backend().waitForRequests(1, 3000, CmdGroupMessages));
        // Code 3 must give one network error; code 15 must give none, which the 200 ms wait below
        // checks.
        if (c.errors > 0)
            EXPECT_TRUE(waitUntil([&] { return log.errors >= c.errors; })) << c.code;
        EXPECT_TRUE(nothingHappens([&] { return log.errors > c.errors; }, 200)) << c.code;
        // Either way the page request (10, 5) went out.
        EXPECT_EQ(feedtest::pageRequests().constLast(), qMakePair(10, 5));
        backend().clear();
    }
}

// The related-to-me feed: a new request about a task makes the entry that asks
// the other thing of the same task bring itself up to date.
TEST_F(FeedControllerTest, ANewRequestNotifiesItsCounterpart)
{
    FeedTestEnvironment::setGroup(10);
    // false selects the related-to-me feed, which gives no unread counts.
    DynDataController controller(false);
    SignalLog log(controller);
    controller.setProjUserId(feedsamples::kProjectId, feedsamples::kUserId);
    ASSERT_TRUE(waitUntil([&] { return !log.groupCounts.isEmpty(); }));

    // Builds a push of one task message for task t-77 with the given sequence and operation type.
    auto taskPush = [](int seq, int operateType) {
        pb_clt_t_user push;
        push.mutable_f_im_msg()->set_f_group_id("10000_10001");
        pb_im_t_msg_item* item = push.mutable_f_im_msg()->add_f_msg();
        item->set_f_msg_id(QStringLiteral("m-%1").arg(seq).toStdString());
        item->set_f_msg_type(6);
        item->set_f_msg_body("task");
        item->set_f_send_time(1765500000 + seq);
        item->set_f_msg_seq_id(seq);
        pb_im_t_msg_task* task = item->mutable_f_msg_task();
        task->set_f_task_id("t-77");
        task->set_f_prj_id(feedsamples::kProjectId.toStdString());
        task->set_f_operate_type(operateType);
        task->add_f_receiver_uin(10002);
        return feedsamples::bytesOf(push);
    };
    // Operation type 1 is stored but notifies nothing.
    ASSERT_TRUE(backend().push(taskPush(11, 1)));
    ASSERT_TRUE(waitUntil([&] { return log.received.size() == 1; }));
    EXPECT_TRUE(log.notifications.isEmpty());
    EXPECT_TRUE(log.counts.isEmpty()) << "the related feed counts nothing";

    // Operation type 2 on the same task sends one notification carrying the task id, the type and
    // the message id.
    ASSERT_TRUE(backend().push(taskPush(12, 2)));
    ASSERT_TRUE(waitUntil([&] { return log.received.size() == 2; }));
    ASSERT_EQ(log.notifications.size(), 1);
    EXPECT_EQ(log.notifications.first().value("taskid").toString(), "t-77");
    EXPECT_EQ(log.notifications.first().value("operate_type").toInt(), 2);
    EXPECT_EQ(log.notifications.first().value("msgid").toString(), "m-12");
}

// Destroyed while the backend keeps pushing: no callback reaches the cleared
// or deleted cache (run under the sanitizers).
TEST_F(FeedControllerTest, DestructionDuringAPushFlood)
{
    FeedTestEnvironment::setGroup(1000);
    std::atomic<bool> flooding{true};
    std::atomic<int> sent{0};
    // Pushes 20-record pages with growing sequence numbers about every millisecond until flooding
    // is cleared; the atomics are shared with this thread.
    std::thread flood([&] {
        int seq = 1000;
        while (flooding.load()) {
            pb_clt_t_user push = feedsamples::generatedPage(feedsamples::kGroupId, seq, 20, seq + 20);
            seq += 20;
            if (backend().push(feedsamples::bytesOf(push)))
                ++sent;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int round = 0; round < 5; ++round) {
        auto controller = std::make_unique<DynDataController>(true);
        controller->setProjUserId(QStringLiteral("p-flood"), feedsamples::kUserId);
        // Waits up to 2 s for a record to arrive; the round goes on even if none does.
        waitUntil([&] { return !controller->fetchDynData(1, 1).isEmpty(); }, 2000);
        controller.reset();
        // The pushes still queued for the controller meet it gone.
        EXPECT_TRUE(waitUntil(queuedEventsHaveRun()));
    }
    flooding = false;
    // The thread is joined before its captured locals leave scope.
    flood.join();
    EXPECT_GT(sent.load(), 0);
}

} // namespace
