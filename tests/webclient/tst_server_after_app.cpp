// A test server kept for a whole test program goes after the application
// object: it must still stop listening and free its thread's objects then
// (no event is delivered on its thread any more). Its own main(): the
// application object lives inside the test.
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QUrl>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

// errno of a plain connect to 127.0.0.1:port; 0 when something accepts.
int connectError(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return errno;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

TEST(ServerAfterApplication, StopsListeningWhenItGoesAfterTheApplicationObject)
{
    std::unique_ptr<TestHttpServer> server;
    quint16 port = 0;
    {
        int argc = 1;
        char name[] = "tst_http_server_after_app";
        char* argv[] = {name, nullptr};
        QCoreApplication app(argc, argv);
        server = std::make_unique<TestHttpServer>();
        port = static_cast<quint16>(QUrl(server->url(QString())).port());
        ASSERT_NE(port, 0);
        ASSERT_EQ(connectError(port), 0);
    }
    server.reset();
    EXPECT_EQ(connectError(port), ECONNREFUSED);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
