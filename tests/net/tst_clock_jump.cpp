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
#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new BackendEnvironment());

constexpr int kSilent = 701; // never answered
constexpr std::int64_t kDay = 24 * 60 * 60;
std::int64_t g_shift = 0; // what the wall clock is set by now

fake::FakeBackend& backend()
{
    return BackendEnvironment::backend();
}

// Sets the wall clock by jump seconds; false when the process does not see it
// (the clock functions are not this program's).
bool setClock(std::int64_t jump)
{
    const std::int64_t before = std::int64_t(std::time(nullptr)) - g_shift;
    WallClockShift::set(jump);
    g_shift = jump;
    return std::llabs(std::int64_t(std::time(nullptr)) - before - jump) < 60;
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
        setClock(0);
        hxr::HXRCNet::instance().setHeartbeatInterval(120);
        client->close();
    }

    std::unique_ptr<IDVNClient, ClientDeleter> client;
};

// A request waits its own time-out, however the wall clock is set meanwhile:
// set back, it still ends; set forward, it does not end early. The time-out
// leaves seconds of room after the jump, however late a busy machine gets
// there.
TEST_F(ClockJumpTest, ARequestEndsAfterItsTimeOutWhereverTheClockIsSet)
{
    constexpr int kTimeOutSeconds = 5;
    for (const std::int64_t jump : {-kDay, kDay}) {
        SCOPED_TRACE(jump);
        backend().clear();
        auto code = std::make_shared<std::atomic<int>>(1);
        hxr::HXRCNet::instance().Request(4242, kSilent, kTimeOutSeconds, QByteArray("x"),
                                         [code](__HXRNetArg arg) { *code = arg.code; });
        ASSERT_TRUE(backend().waitForRequests(1, 5000, kSilent));
        ASSERT_TRUE(setClock(jump));
        EXPECT_TRUE(nothingHappens([&] { return code->load() != 1; }, 1000));
        EXPECT_TRUE(waitUntil([&] { return code->load() == HXR_TIMEOUT; }, (kTimeOutSeconds + 4) * 1000));
        setClock(0);
    }
}

// Heartbeats keep their interval after the clock is set back.
TEST_F(ClockJumpTest, HeartbeatsGoOnAfterTheClockIsSetBack)
{
    hxr::HXRCNet::instance().setHeartbeatInterval(1);
    ASSERT_TRUE(backend().waitForRequests(1, 5000, CmdHeartbeat));
    ASSERT_TRUE(setClock(-kDay));
    backend().clear();
    EXPECT_TRUE(backend().waitForRequests(2, 6000, CmdHeartbeat));
}

} // namespace
