// A transport that was never opened: no backend host configured, and requests
// queued before open.
#include "DVNCommunication.h"
#include "TempProgramFolder.h"
#include "details/HXRCNet.h"

#include <gtest/gtest.h>

#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
    // The process-wide transport stays open once opened, as the next test
    // does; what counts is that this client does not open it.
    const bool openedBefore = hxr::HXRCNet::instance().isOpened();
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
    EXPECT_EQ(hxr::HXRCNet::instance().isOpened(), openedBefore);
    client->close();
    client->release();
    EXPECT_EQ(receiver.calls.load(), 0);
}

TEST(UnopenedTransport, RequestBeforeOpenIsAnsweredOnceAndNeverSent)
{
    int calls = 0, code = 0;
    Qt::HANDLE thread = nullptr;
    hxr::HXRCNet::instance().Request(9, 0x123, 1, QByteArray("body"), [&](__HXRNetArg arg) {
        ++calls;
        code = arg.code;
        thread = QThread::currentThreadId();
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(code, HXR_NOT_OPENED);
    EXPECT_EQ(thread, QThread::currentThreadId());

    // Opening later neither sends it nor answers it again.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    hxr::HXRCNet::instance().open("127.0.0.1", ntohs(address.sin_port), 0);
    const int peer = ::accept(listener, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    pollfd entry{peer, POLLIN, 0};
    EXPECT_EQ(::poll(&entry, 1, 1500), 0);  // nothing arrives
    EXPECT_EQ(calls, 1);
    ::close(peer);
    ::close(listener);
}

} // namespace
