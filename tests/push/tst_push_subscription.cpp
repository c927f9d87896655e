// The subscription clients against the fake backend: which pushes each kind
// keeps, subscribing, the periodic refresh of a project feed, paging through a
// group, and failures.
#include "BackendEnvironment.h"
#include "DVNPushService.h"
#include "PushTestSupport.h"
#include "WaitUntil.h"
#include "details/ProjectFeedImpl.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace {

using pushtest::RecordingSink;
using Call = RecordingSink::Call;

auto* const environment = ::testing::AddGlobalTestEnvironment(new BackendEnvironment());

fake::FakeBackend& backend()
{
    return BackendEnvironment::backend();
}

QStringList stringArgs(const fake::Request& request)
{
    return request.args();
}

std::vector<int> integerArgs(const fake::Request& request)
{
    return std::vector<int>(request.message.f_i_args().begin(), request.message.f_i_args().end());
}

// Page answers carry the group id of the request back; group requests are
// answered with the project's feed group "<project>_77".
fake::Reply answer(const fake::Request& request)
{
    if (request.command == CmdGroupMessages)
        return fake::Reply::message(pushtest::batch(request.args().value(0)));
    if (request.command == CmdProjectGroups && !request.args().isEmpty())
        return fake::Reply::message(pushtest::projectGroups({request.args().constFirst() + QStringLiteral("_77")}));
    return fake::Reply::code(0);
}

class PushSubscriptionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        backend().setHandler(answer);
        // Requests are refused until the connection stands.
        static HXRClient probe;
        static const bool opened = probe.open(QStringLiteral("1"));
        ASSERT_TRUE(opened);
        ASSERT_TRUE(waitUntil([] { return probe.execute(pb_hxr_req_helper(1), 3000); }, 8000));
        backend().clear();
    }
    void TearDown() override
    {
        ProjectFeedImpl::setRefreshIntervalMs(60000);
        EXPECT_TRUE(backend().verificationErrors().isEmpty()) << backend().verificationErrors().join('\n').toStdString();
    }

    std::unique_ptr<DVNPushService> started(PushType type, RecordingSink& sink, const QString& user = QStringLiteral("42"))
    {
        auto service = std::make_unique<DVNPushService>(type);
        EXPECT_TRUE(service->start(user, &sink));
        return service;
    }
};

TEST_F(PushSubscriptionTest, EachKindKeepsThePushesOfItsGroups)
{
    RecordingSink relatedSink, feedSink;
    const auto related = started(PushRelatedToMe, relatedSink);
    const auto feed = started(PushProjectFeed, feedSink);

    struct Case
    {
        const char* groupId;
        PushType keptBy;  // 0: dropped by both
    };
    const Case cases[] = {
        {"42_10000", PushRelatedToMe},
        {"10000_42", PushRelatedToMe},
        {"_10000", PushRelatedToMe},
        {"42_77", PushProjectFeed},
        {"a_b", PushProjectFeed},
        {"42", PushType(0)},
        {"1_2_10000", PushType(0)},
        {"", PushType(0)},
        {"42__77", PushType(0)},
        // Last of each kind, so that everything before has been delivered.
        {"10000_999", PushRelatedToMe},
        {"998_999", PushProjectFeed},
    };
    QStringList expectedRelated, expectedFeed;
    for (const Case& one : cases) {
        ASSERT_TRUE(backend().push(pushtest::bytesOf(pushtest::batch(QString::fromLatin1(one.groupId)))));
        if (one.keptBy == PushRelatedToMe)
            expectedRelated << QString::fromLatin1(one.groupId);
        if (one.keptBy == PushProjectFeed)
            expectedFeed << QString::fromLatin1(one.groupId);
    }
    ASSERT_TRUE(waitUntil([&] { return relatedSink.groups(RecordingSink::Message).endsWith("10000_999"); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return feedSink.groups(RecordingSink::Message).endsWith("998_999"); }, 5000));

    EXPECT_EQ(relatedSink.groups(RecordingSink::Message), expectedRelated);
    EXPECT_EQ(feedSink.groups(RecordingSink::Message), expectedFeed);
    for (const RecordingSink* sink : {&relatedSink, &feedSink}) {
        EXPECT_EQ(sink->calls().size(), sink->calls(RecordingSink::Message).size());
        for (const Call& call : sink->calls()) {
            EXPECT_EQ(call.cmd, CmdServerPush);
            EXPECT_FALSE(call.onMainThread);
        }
    }
}

TEST_F(PushSubscriptionTest, RelatedToMeSubscribesItsOwnGroupAndPagesAtOnce)
{
    RecordingSink sink;
    const auto related = started(PushRelatedToMe, sink, QStringLiteral("9999"));

    // Pages need no answer first: the group follows from the user id.
    related->getMsgs(3, 20);
    ASSERT_TRUE(backend().waitForRequests(1, 3000, CmdGroupMessages));
    const fake::Request page = backend().requests(CmdGroupMessages).constFirst();
    EXPECT_EQ(integerArgs(page), (std::vector<int>{3, 20}));
    EXPECT_EQ(stringArgs(page), QStringList{"9999_10000"});
    ASSERT_TRUE(waitUntil([&] { return sink.calls().size() == 1; }, 3000));
    EXPECT_EQ(sink.calls()[0], (Call{RecordingSink::Message, CmdGroupMessages, 0, "9999_10000"}));

    // The subscribed id is not sent; only a group of type 4 is its own.
    backend().queueReply(CmdRelatedGroup, fake::Reply::message(pushtest::groupDetails("other", 3)));
    backend().queueReply(CmdRelatedGroup, fake::Reply::message(pushtest::groupDetails("9999_10000", 4)));
    backend().queueReply(CmdRelatedGroup, fake::Reply::code(7));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(related->subscribe(QStringLiteral("p1")));
    ASSERT_TRUE(waitUntil([&] { return sink.calls().size() == 3; }, 3000));
    for (const fake::Request& request : backend().requests(CmdRelatedGroup))
        EXPECT_EQ(stringArgs(request), (QStringList{"9999", "9999_10000"}));
    EXPECT_EQ(sink.calls()[1], (Call{RecordingSink::GroupInfo, 0, 0, "9999_10000"}));
    EXPECT_EQ(sink.calls()[2], (Call{RecordingSink::Error, 0, 7, QString()}));
}

TEST_F(PushSubscriptionTest, ProjectFeedHoldsPagesUntilTheGroupIsKnownAndSendsThemOnce)
{
    RecordingSink sink;
    const auto feed = started(PushProjectFeed, sink);
    feed->getMsgs(100, 20);
    feed->getMsgs(80, 20);

    backend().queueReply(CmdProjectGroups, [] {
        fake::Reply reply = fake::Reply::message(pushtest::projectGroups({"42_77", "42_78"}));
        reply.delayMs = 150;
        return reply;
    }());
    ASSERT_TRUE(feed->subscribe(QStringLiteral("42")));
    ASSERT_TRUE(backend().waitForRequests(1, 3000, CmdProjectGroups));
    EXPECT_EQ(stringArgs(backend().requests(CmdProjectGroups).constFirst()), QStringList{"42"});
    EXPECT_TRUE(backend().requests(CmdGroupMessages).isEmpty());

    // The first group of the answer; then the held pages, in order.
    ASSERT_TRUE(waitUntil([&] { return sink.calls(RecordingSink::Message).size() == 2; }, 3000));
    EXPECT_EQ(sink.calls()[0], (Call{RecordingSink::GroupInfo, 0, 0, "42_77"}));
    const QList<fake::Request> pages = backend().requests(CmdGroupMessages);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(integerArgs(pages[0]), (std::vector<int>{100, 20}));
    EXPECT_EQ(integerArgs(pages[1]), (std::vector<int>{80, 20}));
    for (const fake::Request& page : pages)
        EXPECT_EQ(stringArgs(page), QStringList{"42_77"});

    // Another group answer does not ask for the held pages again.
    ASSERT_TRUE(feed->subscribe(QStringLiteral("43")));
    ASSERT_TRUE(waitUntil([&] { return sink.calls(RecordingSink::GroupInfo).size() == 2; }, 3000));
    EXPECT_EQ(sink.groups(RecordingSink::GroupInfo), (QStringList{"42_77", "43_77"}));

    // The group is known now: a page goes out at once, for the latest group.
    feed->getMsgs(60, 20);
    ASSERT_TRUE(waitUntil([&] { return sink.calls(RecordingSink::Message).size() == 3; }, 3000));
    ASSERT_EQ(backend().requests(CmdGroupMessages).size(), 3);
    EXPECT_EQ(stringArgs(backend().requests(CmdGroupMessages)[2]), QStringList{"43_77"});
}

TEST_F(PushSubscriptionTest, ProjectFeedRefreshesTheGroupsOfTheSubscribedIds)
{
    ProjectFeedImpl::setRefreshIntervalMs(40);
    RecordingSink sink;
    const auto feed = started(PushProjectFeed, sink);
    for (const char* id : {"b", "c", "a"})
        ASSERT_TRUE(feed->subscribe(QString::fromLatin1(id)));
    feed->unsubscribe(QStringLiteral("c"));
    feed->unsubscribe(QStringLiteral("never subscribed"));

    const auto refreshedWith = [](const QStringList& args) {
        return [args] {
            for (const fake::Request& request : backend().requests(CmdProjectGroups)) {
                if (request.args() == args)
                    return true;
            }
            return false;
        };
    };
    ASSERT_TRUE(waitUntil(refreshedWith({"a", "b"}), 3000));
    // Every refresh answer reaches the sink as group information.
    ASSERT_TRUE(waitUntil([&] { return sink.groups(RecordingSink::GroupInfo).count("a_77") >= 2; }, 3000));

    feed->unsubscribe(QStringLiteral("a"));
    feed->unsubscribe(QStringLiteral("b"));
    ASSERT_TRUE(waitUntil(refreshedWith({}), 3000));

    // Stopped: no more refreshes (one posted just before may still be on its way).
    feed->stop();
    // A refresh sent just before the stop may still be reaching the backend:
    // the count is taken once that one had its time, then must stay.
    nothingHappens([] { return false; }, 100);
    const int refreshes = backend().requests(CmdProjectGroups).size();
    EXPECT_TRUE(nothingHappens([&] { return backend().requests(CmdProjectGroups).size() > refreshes; }, 250));
}

TEST_F(PushSubscriptionTest, FailuresOfAProjectFeed)
{
    RecordingSink sink;
    const auto feed = started(PushProjectFeed, sink);
    pushtest::LogCapture log;

    // No group in the answer, or a failed answer: logged, no error, the group
    // stays unknown and pages are still held.
    backend().queueReply(CmdProjectGroups, fake::Reply::message(pushtest::projectGroups({})));
    backend().queueReply(CmdProjectGroups, fake::Reply::code(9));
    ASSERT_TRUE(feed->subscribe(QStringLiteral("42")));
    ASSERT_TRUE(feed->subscribe(QStringLiteral("42")));
    ASSERT_TRUE(waitUntil([&] { return log.count("groupInfo is empty !") == 2; }, 3000));
    feed->getMsgs(1, 5);
    EXPECT_TRUE(sink.calls().empty());

    // The group arrives: the held page goes out; it fails, and so does one
    // whose answer belongs to the related-to-me kind (dropped).
    backend().queueReply(CmdGroupMessages, fake::Reply::code(12));
    backend().queueReply(CmdGroupMessages, fake::Reply::message(pushtest::batch("42_10000")));
    backend().queueReply(CmdGroupMessages, fake::Reply::message(pushtest::batch("42_77")));
    ASSERT_TRUE(feed->subscribe(QStringLiteral("42")));
    ASSERT_TRUE(waitUntil([&] { return sink.calls().size() == 2; }, 3000));
    feed->getMsgs(2, 5);
    feed->getMsgs(3, 5);
    ASSERT_TRUE(waitUntil([&] { return sink.calls().size() == 3; }, 3000));
    ASSERT_TRUE(backend().waitForRequests(3, 3000, CmdGroupMessages));
    EXPECT_EQ(sink.calls()[0], (Call{RecordingSink::GroupInfo, 0, 0, "42_77"}));
    EXPECT_EQ(sink.calls()[1], (Call{RecordingSink::Error, 0, 12, QString()}));
    EXPECT_EQ(sink.calls()[2], (Call{RecordingSink::Message, CmdGroupMessages, 0, "42_77"}));

    // A page asked for once stopped cannot be sent: the sink hears of it at once.
    feed->stop();
    EXPECT_FALSE(feed->subscribe(QStringLiteral("42")));
    feed->getMsgs(4, 5);
    ASSERT_EQ(sink.calls().size(), 4u);
    EXPECT_EQ(sink.calls()[3], (Call{RecordingSink::Error, 0, HXR_NOT_OPENED, QString()}));
    EXPECT_TRUE(sink.calls()[3].onMainThread);
}

TEST_F(PushSubscriptionTest, NothingIsSentOrCalledBeforeStart)
{
    RecordingSink sink;
    DVNPushService feed(PushProjectFeed);
    EXPECT_FALSE(feed.subscribe(QStringLiteral("42")));
    feed.getMsgs(1, 5);
    ASSERT_TRUE(backend().push(pushtest::bytesOf(pushtest::batch("42_77"))));
    // A started client proves the push has been delivered.
    RecordingSink witnessSink;
    const auto witness = started(PushProjectFeed, witnessSink);
    ASSERT_TRUE(backend().push(pushtest::bytesOf(pushtest::batch("42_78"))));
    ASSERT_TRUE(waitUntil([&] { return witnessSink.groups(RecordingSink::Message).contains("42_78"); }, 3000));
    EXPECT_TRUE(sink.calls().empty());
    EXPECT_TRUE(backend().requests(CmdProjectGroups).isEmpty());
}

TEST_F(PushSubscriptionTest, AnAnswerArrivingAfterTheClientIsGoneIsDropped)
{
    RecordingSink sink;
    auto feed = started(PushProjectFeed, sink);
    ASSERT_TRUE(feed->subscribe(QStringLiteral("42")));
    ASSERT_TRUE(waitUntil([&] { return sink.calls().size() == 1; }, 3000));

    fake::Reply slow = fake::Reply::message(pushtest::batch("42_77"));
    slow.delayMs = 100;
    backend().queueReply(CmdGroupMessages, slow);
    feed->getMsgs(1, 5);
    ASSERT_TRUE(backend().waitForRequests(1, 3000, CmdGroupMessages));
    feed.reset();

    // A later page of a live client is answered, so the slow one has come by then.
    RecordingSink laterSink;
    const auto laterClient = started(PushRelatedToMe, laterSink, QStringLiteral("7"));
    fake::Reply laterReply = fake::Reply::message(pushtest::batch("7_10000"));
    laterReply.delayMs = 200;
    backend().queueReply(CmdGroupMessages, laterReply);
    laterClient->getMsgs(1, 1);
    ASSERT_TRUE(waitUntil([&] { return laterSink.calls().size() == 1; }, 3000));
    EXPECT_EQ(sink.calls().size(), 1u);
}

} // namespace
