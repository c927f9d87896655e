// The transport's time-outs and heartbeats when the wall clock is set: this
// program reads the wall clock through WallClockShift, against the fake
// backend on 127.0.0.1.
#include "BackendEnvironment.h"
#include "DVNCommunication.h"
#include "WaitUntil.h"
#include "WallClockShift.h"
#include "details/HXRCNet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new BackendEnvironment());

constexpr int kSilent = 701; // never answered
constexpr std::int64_t kDay = 24 * 60 * 60;

fake::FakeBackend& backend()
{
    return BackendEnvironment::backend();
}

struct ClientDeleter
{
    void operator()(IDVNClient* client) const { client->release(); }
};

class ClockJumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        backend().setHandler([](const fake::Request&) { return fake::Reply::of(fake::Reply::Kind::Silence); });
        client.reset(createDVNClient());
        ASSERT_NE(client->open(QStringLiteral("4242"), nullptr), nullptr);
        ASSERT_TRUE(waitUntil([] { return hxr::HXRCNet::instance().isConnected(); }));
    }
    void TearDown() override
    {
        WallClockShift::set(0);
        hxr::HXRCNet::instance().setHeartbeatInterval(120);
        client->close();
    }

    std::unique_ptr<IDVNClient, ClientDeleter> client;
};

// A request waits its own time-out, however the wall clock is set meanwhile:
// set back, it still ends; set forward, it does not end early.
TEST_F(ClockJumpTest, ARequestEndsAfterItsTimeOutWhereverTheClockIsSet)
{
    for (const std::int64_t jump : {-kDay, kDay}) {
        SCOPED_TRACE(jump);
        backend().clear();
        auto code = std::make_shared<std::atomic<int>>(1);
        hxr::HXRCNet::instance().Request(4242, kSilent, 2, QByteArray("x"),
                                         [code](__HXRNetArg arg) { *code = arg.code; });
        ASSERT_TRUE(backend().waitForRequests(1, 5000, kSilent));
        WallClockShift::set(jump);
        EXPECT_TRUE(nothingHappens([&] { return code->load() != 1; }, 1000));
        EXPECT_TRUE(waitUntil([&] { return code->load() == HXR_TIMEOUT; }, 6000));
        WallClockShift::set(0);
    }
}

// Heartbeats keep their interval after the clock is set back.
TEST_F(ClockJumpTest, HeartbeatsGoOnAfterTheClockIsSetBack)
{
    hxr::HXRCNet::instance().setHeartbeatInterval(1);
    ASSERT_TRUE(backend().waitForRequests(1, 5000, CmdHeartbeat));
    WallClockShift::set(-kDay);
    backend().clear();
    EXPECT_TRUE(backend().waitForRequests(2, 6000, CmdHeartbeat));
}

} // namespace
