// A transport that was never opened: no backend host configured. The transport
// is one per process and stays open once opened, so this is the only test of
// its program.
#include "DVNCommunication.h"
#include "TempProgramFolder.h"
#include "details/HXRCNet.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

class Nobody : public IHXRDataReceiver
{
public:
    void onData(const __HXRNetArg&) override { ++calls; }
    std::atomic<int> calls{0};
};

TEST(UnopenedTransport, WithoutHostEveryRequestIsRefused)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile("config/kexon", R"({"hosts":[],"version":"3"})"));
    Nobody receiver;
    IDVNClient* client = createDVNClient();
    // Not a decimal number: user number 0, so no heartbeat is started either.
    IHXRTransport* transport = client->open(QStringLiteral("user-x"), &receiver);
    ASSERT_NE(transport, nullptr);
    EXPECT_FALSE(transport->post(5, QByteArray("x"), nullptr));
    __HXRNetArg result;
    result.code = 77;
    EXPECT_FALSE(transport->send(5, QByteArray("x"), result, 1000));
    EXPECT_EQ(result.code, 77);  // untouched
    EXPECT_FALSE(hxr::HXRCNet::instance().isOpened());
    client->close();
    client->release();
    EXPECT_EQ(receiver.calls.load(), 0);
}

} // namespace
