// A request made before the process-wide transport opens is answered at once
// and never sent, also once the transport opens later.
#include "details/HXRCNet.h"

#include <gtest/gtest.h>

#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

TEST(TransportOpenedLater, RequestBeforeOpenIsAnsweredOnceAndNeverSent)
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
