/*
 * Starts http_download_child against a route that stops sending after 100000 bytes, kills it once
 * its data file holds them, then downloads the same target in this process from a route that sends
 * everything. The checks are that the resume asks only for the rest, that the result matches byte
 * for byte, and that the data file and its marker are gone.
 */
#include "DVNHttp.h"
#include "HttpTestSupport.h"
#include "TestHttpServer.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A program killed in the middle of a download leaves the data file and its
// marker; the next download of the same target resumes and ends byte-identical.
TEST(DownloadAfterKill, ResumesToTheSameBytes)
{
    TestHttpServer server;
    QTemporaryDir dir;
    ASSERT_TRUE(server.isListening() && dir.isValid());
    const QByteArray content = patternedContent(256 * 1024);
    const QString target = dir.filePath(QStringLiteral("big.bin"));

    TestHttpServer::FileRoute stalling;
    stalling.content = content;
    // The server stops here, so the child's data file halts at a known size.
    stalling.stallAfter = 100000;
    server.serveFile("/big.bin", stalling);

    QProcess child;
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/http_download_child"),
                {server.url(QStringLiteral("/big.bin")), target});
    ASSERT_TRUE(child.waitForStarted());
    // Kill only at exactly 100000 bytes, so the Range asked for later is fixed.
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(target + ".kx").size() == 100000; }, 10000));
    // SIGKILL gives the child no chance to remove its files, hence CrashExit and the marker left
    // behind.
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(QFileInfo::exists(target + ".kx.config"));

    TestHttpServer::FileRoute whole;
    whole.content = content;
    server.serveFile("/big.bin", whole);
    DVNHttp http;
    RecordingSink sink;
    http.downloadFile(server.url(QStringLiteral("/big.bin")), target, &sink);
    ASSERT_TRUE(sink.waitFinished());
    EXPECT_EQ(sink.code(), TransferSucceeded);
    // The last request is the resume: it starts where the killed child stopped.
    EXPECT_EQ(server.requests().last().header("Range"), QByteArray("bytes=100000-"));
    EXPECT_EQ(fileBytes(target), content);
    EXPECT_FALSE(QFileInfo::exists(target + ".kx"));
    EXPECT_FALSE(QFileInfo::exists(target + ".kx.config"));
}
