// The client against the canned-reply program, as a demo would run it: a separate
// process serving replies from a folder on 127.0.0.1.
#include "HXRClient.h"
#include "TempProgramFolder.h"

#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace {

class ServerProcess
{
public:
    ~ServerProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    // Owns the server process so that a failed ASSERT, which returns early from the test, still
    // kills it and waits up to three seconds for it to end instead of leaving it running.
    QProcess process;
};

TEST(CannedBackend, ServesRepliesFromAFolder)
{
    TempProgramFolder folder;
    // Each file under replies is named by command number and holds the reply in text form; a "#
    // result:" line gives the result code the reply carries instead of a body.
    ASSERT_TRUE(folder.writeFile("replies/810.txt", "f_info { f_uin: 42 f_name: \"canned\" }\n"));
    ASSERT_TRUE(folder.writeFile("replies/811.txt", "# result: 7\n"));
    // One reply for requests whose first argument is "p1", refused ones for "p3".
    ASSERT_TRUE(folder.writeFile("replies/810-p1.txt", "f_info { f_uin: 43 f_name: \"p1\" }\n"));
    ASSERT_TRUE(folder.writeFile("replies/810-p3.txt", "# result: 5\n"));

    ServerProcess server;
    // The server program is expected to sit next to this test executable.
    server.process.setProgram(QCoreApplication::applicationDirPath() + "/fakebackend_server");
    server.process.setArguments({"--replies", folder.filePath("replies"), "--program-folder", folder.path(),
                                 "--version", "7"});
    server.process.start();
    ASSERT_TRUE(server.process.waitForStarted(5000));
    // The first line the server prints is read before the client opens, so the address in the
    // banner is known to be listening by then.
    ASSERT_TRUE(server.process.waitForReadyRead(5000));
    const QString banner = QString::fromUtf8(server.process.readLine());
    ASSERT_TRUE(QRegularExpression("^fakebackend listening on 127\\.0\\.0\\.1:\\d+").match(banner).hasMatch())
        << banner.toStdString();

    HXRClient client;
    ASSERT_TRUE(client.open(QStringLiteral("31")));
    NetResponse reply;
    // Until the first connect is made, a send fails.
    ASSERT_TRUE(waitUntil([&] { return client.send(pb_hxr_req_helper(810), reply, 3000); }, 15000));
    EXPECT_EQ(reply->f_info().f_uin(), 42u);
    EXPECT_EQ(reply->f_info().f_name(), "canned");

    // p1 has its own file (uin 43), p2 has none and falls back to 810.txt (uin 42), and p3's file
    // refuses with code 5; send is true only when the code is 0.
    const struct
    {
        const char* argument;
        unsigned uin;
        int code;
    } byArgument[] = {{"p1", 43, 0}, {"p2", 42, 0}, {"p3", 0, 5}};
    for (const auto& c : byArgument) {
        pb_hxr_req_helper request(810);
        request.addArgs_s(QString::fromLatin1(c.argument));
        NetResponse answer;
        EXPECT_EQ(client.send(request, answer, 3000), c.code == 0) << c.argument;
        EXPECT_EQ(answer.code(), c.code) << c.argument;
        if (c.code == 0)
            EXPECT_EQ(answer->f_info().f_uin(), c.uin) << c.argument;
    }

    NetResponse failed;
    // 811.txt holds only a result line, so the send returns false with code 7.
    EXPECT_FALSE(client.send(pb_hxr_req_helper(811), failed, 3000));
    EXPECT_EQ(failed.code(), 7);
    EXPECT_TRUE(client.execute(pb_hxr_req_helper(812), 3000));  // no file: empty success
    client.close();

    // A terminated server must exit with code 0; its standard error is printed when it does not.
    server.process.terminate();
    ASSERT_TRUE(server.process.waitForFinished(5000));
    EXPECT_EQ(server.process.exitCode(), 0) << server.process.readAllStandardError().toStdString();
}

} // namespace
