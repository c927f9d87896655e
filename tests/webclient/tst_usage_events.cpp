#include "HttpTestSupport.h"
#include "LocalEventReport.h"
#include "TempProgramFolder.h"
#include "TestHttpServer.h"

#include <gtest/gtest.h>

// The first report of a process fixes the report address, so this runs alone
// in its own program.
TEST(LocalEventReport, SendsEventAndPageToTheAddressOfTheFirstReport)
{
    TempProgramFolder folder;
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    folder.writeFile(QStringLiteral("config/kexon"),
                     QStringLiteral(R"({"api": "%1"})").arg(server.url(QStringLiteral("/api/"))).toUtf8());

    LocalEventReport::report(QStringLiteral("open task"), QStringLiteral("task&page"));
    ASSERT_TRUE(server.waitForRequests(1));

    folder.writeFile(QStringLiteral("config/kexon"),
                     QStringLiteral(R"({"api": "%1"})").arg(server.url(QStringLiteral("/other/"))).toUtf8());
    LocalEventReport::report(QStringLiteral("second"), QStringLiteral("home"));
    ASSERT_TRUE(server.waitForRequests(2));

    const QList<TestHttpServer::Request> requests = server.requests();
    EXPECT_EQ(requests.at(0).method, QByteArray("GET"));
    EXPECT_EQ(requests.at(0).target, QByteArray("/api/2.0/collect/push_static?event=open%20task&page=task%26page"));
    EXPECT_TRUE(requests.at(0).header("Kexon-Extension").startsWith("c=1000&v=0&u=&sys=0&dev="));
    EXPECT_EQ(requests.at(0).header("UserAgent"), QByteArray("Kexon"));
    EXPECT_EQ(requests.at(1).target, QByteArray("/api/2.0/collect/push_static?event=second&page=home"));
}
