#include "DVNHttp.h"
#include "HttpTestSupport.h"
#include "ProcessReads.h"
#include "TestHttpServer.h"
#include "WaitUntil.h"
#include "details/BlockingDownload.h"
#include "details/DownloadTarget.h"
#include "details/ReplyLimits.h"
#include "details/TransferTimeouts.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <utility>

namespace {

using FileRoute = TestHttpServer::FileRoute;

FileRoute fileRoute(const QByteArray& content, qint64 stallAfter = -1)
{
    FileRoute route;
    route.content = content;
    route.stallAfter = stallAfter;
    return route;
}

// While it lives, no file of this process grows beyond limit bytes: a write
// past it fails as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
        : m_handler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        m_active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    bool isActive() const { return m_active; }

private:
    void (*m_handler)(int);
    rlimit m_saved{};
    bool m_active = false;
};

class DownloadTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.isListening() && dir.isValid()); }
    void TearDown() override { TransferTimeouts::setDownloadStallMs(0); }

    QString path(const QString& relative) const { return dir.filePath(relative); }
    bool exists(const QString& relative) const { return QFileInfo::exists(path(relative)); }
    QString url() const { return server.url(QStringLiteral("/f.zip")); }
    qint64 sizeOf(const QString& relative) const { return QFileInfo(path(relative)).size(); }
    bool waitForSize(const QString& relative, qint64 size) const
    {
        return waitUntil([&] { return sizeOf(relative) == size; });
    }

    QTemporaryDir dir;
    TestHttpServer server;
    DVNHttp http;
    const QByteArray content = patternedContent(300 * 1024);
};

} // namespace

TEST_F(DownloadTest, PauseAndResumeLifeCycle)
{
    server.serveFile("/f.zip", fileRoute(content, 1000));
    RecordingSink first;
    FileTransferController* download = http.downloadFile(url(), path(QStringLiteral("d/f.zip")), &first);
    ASSERT_TRUE(waitForSize(QStringLiteral("d/f.zip.kx"), 1000));
    EXPECT_TRUE(exists(QStringLiteral("d/f.zip.kx.config")));
    EXPECT_EQ(sizeOf(QStringLiteral("d/f.zip.kx.config")), 0);
    EXPECT_EQ(server.requests().at(0).header("Range"), QByteArray("bytes=0-"));

    download->pause();
    ASSERT_TRUE(first.waitFinished());
    EXPECT_EQ(first.codes, QList<int>{TransferPaused});
    EXPECT_EQ(first.uploadIds, QStringList{QString()});
    EXPECT_EQ(sizeOf(QStringLiteral("d/f.zip.kx")), 1000);
    EXPECT_TRUE(exists(QStringLiteral("d/f.zip.kx.config")));

    server.serveFile("/f.zip", fileRoute(content));
    RecordingSink second;
    http.complexDownloadFile(url(), path(QStringLiteral("d/f.zip")), &second);
    ASSERT_TRUE(second.waitFinished());
    EXPECT_EQ(second.codes, QList<int>{TransferSucceeded});
    EXPECT_EQ(server.requests().at(1).header("Range"), QByteArray("bytes=1000-"));
    EXPECT_EQ(fileBytes(path(QStringLiteral("d/f.zip"))), content);
    EXPECT_EQ(QDir(path(QStringLiteral("d"))).entryList(QDir::Files), QStringList{QStringLiteral("f.zip")});
    // Progress counts the remaining part of a resumed download.
    ASSERT_FALSE(second.progress.isEmpty());
    EXPECT_EQ(second.progress.last(), qMakePair(qint64(content.size() - 1000), qint64(content.size() - 1000)));
}

TEST_F(DownloadTest, ResumeFromAServerThatIgnoresRangeGivesTheExactBytes)
{
    server.serveFile("/f.zip", fileRoute(content, 5000));
    RecordingSink first;
    FileTransferController* download = http.downloadFile(url(), path(QStringLiteral("f.zip")), &first);
    ASSERT_TRUE(waitForSize(QStringLiteral("f.zip.kx"), 5000));
    download->pause();
    ASSERT_TRUE(first.waitFinished());

    FileRoute ignoring = fileRoute(content);
    ignoring.honourRange = false;
    server.serveFile("/f.zip", ignoring);
    RecordingSink second;
    http.downloadFile(url(), path(QStringLiteral("f.zip")), &second);
    ASSERT_TRUE(second.waitFinished());
    EXPECT_EQ(second.code(), TransferSucceeded);
    EXPECT_EQ(server.requests().at(1).header("Range"), QByteArray("bytes=5000-"));
    EXPECT_EQ(fileBytes(path(QStringLiteral("f.zip"))), content);
}

TEST_F(DownloadTest, FailuresRemoveBothFiles)
{
    TransferTimeouts::setDownloadStallMs(300);
    FileRoute closing = fileRoute(content);
    closing.closeAfter = 2000;
    struct Case { const char* name; FileRoute route; bool cancel; int code; };
    const Case cases[] = {
        {"cancel", fileRoute(content, 1000), true, TransferCancelled},
        {"stall", fileRoute(content, 1000), false, TransferFailed},
        // The network layer may call such a reply finished; the file is still incomplete.
        {"closed mid-body", closing, false, 2 /* remote host closed */},
    };
    for (const Case& c : cases) {
        server.serveFile("/f.zip", c.route);
        RecordingSink sink;
        FileTransferController* download = http.downloadFile(url(), path(QStringLiteral("f.zip")), &sink);
        if (c.cancel) {
            ASSERT_TRUE(waitForSize(QStringLiteral("f.zip.kx"), 1000)) << c.name;
            download->cancel();
        }
        ASSERT_TRUE(sink.waitFinished()) << c.name;
        EXPECT_EQ(sink.codes, QList<int>{c.code}) << c.name;
        EXPECT_FALSE(exists(QStringLiteral("f.zip.kx"))) << c.name;
        EXPECT_FALSE(exists(QStringLiteral("f.zip.kx.config"))) << c.name;
        EXPECT_FALSE(exists(QStringLiteral("f.zip"))) << c.name;
    }
}

TEST_F(DownloadTest, MissingContentReportsTheNetworkCode)
{
    RecordingSink sink;
    http.downloadFile(server.url(QStringLiteral("/missing")), path(QStringLiteral("f.zip")), &sink);
    ASSERT_TRUE(sink.waitFinished());
    EXPECT_EQ(sink.code(), 203); // content not found
    EXPECT_FALSE(exists(QStringLiteral("f.zip.kx")));
    EXPECT_FALSE(exists(QStringLiteral("f.zip.kx.config")));
}

TEST_F(DownloadTest, SteadyDataNeverStalls)
{
    TransferTimeouts::setDownloadStallMs(300);
    FileRoute paced = fileRoute(content.left(8000));
    paced.chunkSize = 1000;
    paced.chunkDelayMs = 100; // 800 ms in all, never 300 ms silent
    server.serveFile("/f.zip", paced);
    RecordingSink sink;
    http.downloadFile(url(), path(QStringLiteral("f.zip")), &sink);
    ASSERT_TRUE(sink.waitFinished());
    EXPECT_EQ(sink.code(), TransferSucceeded);
    EXPECT_EQ(fileBytes(path(QStringLiteral("f.zip"))), content.left(8000));
    EXPECT_GT(sink.progress.size(), 2);
}

TEST_F(DownloadTest, ExistingFilesGetFreeNamesButAvatarsReplace)
{
    server.serveFile("/f.zip", fileRoute(content.left(100)));
    QDir().mkpath(path(QStringLiteral("d")));
    QFile(path(QStringLiteral("d/f.zip"))).open(QIODevice::WriteOnly);

    for (const char* expected : {"d/f(1).zip", "d/f(1)(2).zip"}) {
        RecordingSink sink;
        http.downloadFile(url(), path(QStringLiteral("d/f.zip")), &sink);
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.code(), TransferSucceeded);
        EXPECT_EQ(fileBytes(path(QLatin1String(expected))), content.left(100)) << expected;
    }
    EXPECT_EQ(sizeOf(QStringLiteral("d/f.zip")), 0);

    RecordingSink avatar;
    http.downloadAvatar(url(), path(QStringLiteral("d/f.zip")), &avatar);
    ASSERT_TRUE(avatar.waitFinished());
    EXPECT_EQ(avatar.codes, QList<int>{TransferSucceeded});
    EXPECT_TRUE(avatar.progress.isEmpty());
    EXPECT_EQ(fileBytes(path(QStringLiteral("d/f.zip"))), content.left(100));
    EXPECT_FALSE(exists(QStringLiteral("d/f(1)(2)(3).zip")));
    // Avatars lie in the program folder: only their owner reads them.
    EXPECT_EQ(QFile::permissions(path(QStringLiteral("d/f.zip"))),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST(DownloadTarget, FreeNameChangesOnlyTheLastPathElement)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto touch = [&](const QString& relative) {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).absolutePath());
        QFile(dir.filePath(relative)).open(QIODevice::WriteOnly);
    };
    touch(QStringLiteral("v1.2/readme"));
    touch(QStringLiteral("v1.2/a.tar.gz"));
    touch(QStringLiteral("v1.2/a.tar(1).gz"));
    struct Case { const char* name; const char* expected; };
    const Case cases[] = {
        {"v1.2/free.txt", "v1.2/free.txt"},
        {"v1.2/readme", "v1.2/readme(1)"},
        {"v1.2/a.tar.gz", "v1.2/a.tar(1)(2).gz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadTarget::freeName(dir.filePath(QLatin1String(c.name))), dir.filePath(QLatin1String(c.expected)))
            << c.name;
}

TEST_F(DownloadTest, AStartThatCannotMakeItsFilesStillEnds)
{
    QDir().mkpath(path(QStringLiteral("busy.zip.kx"))); // a folder where the data file should go
    struct Case { const char* target; int code; };
    const Case cases[] = {
        {"no/parent/f.zip", DownloadFolderFailed},
        {"busy.zip", DownloadOpenFailed},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        FileTransferController* download = http.downloadFile(url(), path(QLatin1String(c.target)), &sink);
        download->pause(); // nothing to pause: no request was sent
        EXPECT_TRUE(sink.codes.isEmpty()) << "reported on the next turn of the event loop";
        ASSERT_TRUE(sink.waitFinished()) << c.target;
        EXPECT_EQ(sink.codes, QList<int>{c.code}) << c.target;
    }
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(DownloadTest, BlockingDownload)
{
    server.serveFile("/f.zip", fileRoute(content));
    QFile old(path(QStringLiteral("d/f.zip")));
    QDir().mkpath(path(QStringLiteral("d")));
    old.open(QIODevice::WriteOnly);
    old.write("old contents that are longer than nothing");
    old.close();

    EXPECT_EQ(http.downloadFile(url(), path(QStringLiteral("d/f.zip"))), 0);
    EXPECT_EQ(fileBytes(path(QStringLiteral("d/f.zip"))), content);
    const TestHttpServer::Request request = server.requests().at(0);
    EXPECT_FALSE(request.hasHeader("Kexon-Extension"));
    EXPECT_FALSE(request.hasHeader("UserAgent"));
    EXPECT_FALSE(request.hasHeader("Range"));

    QDir().mkpath(path(QStringLiteral("adir")));
    EXPECT_EQ(http.downloadFile(url(), path(QStringLiteral("no/parent/f.zip"))), DownloadFolderFailed);
    EXPECT_EQ(http.downloadFile(url(), path(QStringLiteral("adir"))), DownloadOpenFailed);
    EXPECT_EQ(http.downloadFile(server.url(QStringLiteral("/missing")), path(QStringLiteral("m.zip"))), 203);
    EXPECT_FALSE(exists(QStringLiteral("m.zip")));

    FileRoute closing = fileRoute(content);
    closing.closeAfter = 2000;
    server.serveFile("/closing.zip", closing);
    EXPECT_EQ(http.downloadFile(server.url(QStringLiteral("/closing.zip")), path(QStringLiteral("c.zip"))), 2);
    EXPECT_FALSE(exists(QStringLiteral("c.zip")));

    TransferTimeouts::setDownloadStallMs(300);
    server.serveFile("/stall.zip", fileRoute(content, 1000));
    EXPECT_EQ(http.downloadFile(server.url(QStringLiteral("/stall.zip")), path(QStringLiteral("s.zip"))),
              TransferFailed);
    EXPECT_FALSE(exists(QStringLiteral("s.zip")));
}

// The blocking download takes no more than its bound either: a longer
// announced length is refused from the head, an answer without end is cut
// off there, a file as long as the bound arrives whole; nothing is left of a
// refused one. Its bound is that of any file the system keeps.
TEST_F(DownloadTest, TheBlockingDownloadStopsAtItsBound)
{
    using Route = TestHttpServer::EndlessRoute;
    constexpr qint64 kBound = 256 * 1024;
    Route longer;
    longer.announcedLength = kBound + 1;
    server.serveEndless("/longer", longer);
    server.serveEndless("/endless", Route());
    server.serveFile("/exact", fileRoute(content.left(kBound)));
    Route longerThanAnyFile;
    longerThanAnyFile.announcedLength = DownloadBounds::kFile + 1;
    server.serveEndless("/longer-than-any", longerThanAnyFile);

    const struct
    {
        const char* path;
        qint64 bound; // -1: the public call's own
        int code;
        qint64 leastSent; // by the server, of an answer without end
        qint64 mostSent;
    } cases[] = {
        {"/longer", kBound, TransferFailed, 0, TestHttpServer::sentPastAStop()},
        {"/endless", kBound, TransferFailed, kBound, kBound + TestHttpServer::sentPastAStop()},
        {"/exact", kBound, 0, 0, 0},
        {"/longer-than-any", -1, TransferFailed, 0, TestHttpServer::sentPastAStop()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QString from = server.url(QLatin1String(c.path));
        const QString to = path(QStringLiteral("b.zip"));
        const qint64 before = server.endlessBytesSent();
        EXPECT_EQ(c.bound < 0 ? http.downloadFile(from, to) : BlockingDownload::run(from, to, c.bound), c.code);
        const qint64 sent = server.endlessBytesSent() - before;
        server.endEndlessAnswers();
        EXPECT_GE(sent, c.leastSent);
        EXPECT_LE(sent, c.mostSent);
        if (c.code == 0) {
            EXPECT_EQ(fileBytes(to), content.left(kBound));
            QFile::remove(to);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
}

// An answer that goes on past the span its "206" names (a body in chunks, or
// one that ends with the connection) is stopped there, not at the bound of
// its kind: the download fails at once and leaves nothing. What the program
// reads of it is counted, not what the server sends (readPastAStop() says
// why).
TEST_F(DownloadTest, AnAnswerPastItsSpanStopsThere)
{
    ASSERT_LT(TestHttpServer::readPastAStop(), DownloadBounds::kPicture)
        << "this machine's sockets hold so much that an answer read on to its bound is not told from one stopped";
    for (const QByteArray& span : {QByteArray("bytes 0-99/100"), QByteArray("bytes 0-99/*")}) {
        SCOPED_TRACE(span.toStdString());
        TestHttpServer::EndlessRoute route;
        route.status = 206;
        route.headers.append({"Content-Range", span});
        server.serveEndless("/f.zip", route);
        const QString to = path(QStringLiteral("f.zip"));

        qint64 before = kxtest::bytesReadSoFar();
        RecordingSink sink;
        http.downloadFile(url(), to, &sink, DownloadBounds::kPicture);
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.codes, QList<int>{TransferFailed});
        EXPECT_LT(kxtest::bytesReadSoFar() - before, TestHttpServer::readPastAStop());
        server.endEndlessAnswers();

        before = kxtest::bytesReadSoFar();
        EXPECT_EQ(BlockingDownload::run(url(), to, DownloadBounds::kPicture), TransferFailed);
        EXPECT_LT(kxtest::bytesReadSoFar() - before, TestHttpServer::readPastAStop());
        server.endEndlessAnswers();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
}

// Two downloads of one file at once (an avatar shown in two places) share no
// data file: the second waits on the first and ends as it does, with the
// file whole under its name, or failed with nothing left when the answer is
// not the file (a "206" shorter than its span), asking nothing of its own.
// Cancelled by its own caller, the first leaves the file to the second, which
// downloads it; the second paused or cancelled ends so, and the first goes on.
// A second download of another address into the same path is not that file:
// it fails at once, asking nothing, and the first goes on.
TEST_F(DownloadTest, TwoDownloadsOfOneFileAtOnce)
{
    FileRoute paced = fileRoute(content);
    paced.chunkSize = 8 * 1024;
    paced.chunkDelayMs = 5;
    server.serveFile("/f.zip", paced);
    server.serveFile("/other.zip", fileRoute(content.left(1000)));
    TestHttpServer::Reply cut = TestHttpServer::Reply::withStatus(206, content.left(437));
    cut.headers.append(TestHttpServer::Header("Content-Range", "bytes 0-" + QByteArray::number(content.size() - 1)
                                                                   + '/' + QByteArray::number(content.size())));
    server.setReply("/cut.zip", cut);
    enum Stop { None, CancelFirst, PauseSecond, CancelSecond };
    const struct
    {
        const char* name;
        bool avatar;
        Stop stop;
        int first;
        int second;
        bool cutShort = false;        // the answer is not the file
        const char* secondAt = nullptr; // the second's address, when another
    } cases[] = {
        {"avatars", true, None, TransferSucceeded, TransferSucceeded},
        {"files", false, None, TransferSucceeded, TransferSucceeded},
        {"the first cancelled", true, CancelFirst, TransferCancelled, TransferSucceeded},
        {"the second paused", false, PauseSecond, TransferSucceeded, TransferPaused},
        {"the second cancelled", true, CancelSecond, TransferSucceeded, TransferCancelled},
        {"the first failed", false, None, TransferFailed, TransferFailed, true},
        {"files of two addresses", false, None, TransferSucceeded, DownloadOpenFailed, false, "/other.zip"},
        {"avatars of two addresses", true, None, TransferSucceeded, DownloadOpenFailed, false, "/other.zip"},
    };
    const QString to = path(QStringLiteral("avatar.png"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        RecordingSink first;
        RecordingSink second;
        const QString from = server.url(QString::fromLatin1(c.cutShort ? "/cut.zip" : "/f.zip"));
        const auto start = [&](RecordingSink* sink, const QString& at) {
            return c.avatar ? http.downloadAvatar(at, to, sink) : http.downloadFile(at, to, sink);
        };
        FileTransferController* one = start(&first, from);
        FileTransferController* two = start(&second, c.secondAt ? server.url(QLatin1String(c.secondAt)) : from);
        if (c.stop == CancelFirst)
            one->cancel();
        else if (c.stop == PauseSecond)
            two->pause();
        else if (c.stop == CancelSecond)
            two->cancel();
        ASSERT_TRUE(first.waitFinished() && second.waitFinished());
        QCoreApplication::processEvents();
        EXPECT_EQ(first.codes, QList<int>{c.first});
        EXPECT_EQ(second.codes, QList<int>{c.second});
        EXPECT_EQ(fileBytes(to), c.cutShort ? QByteArray() : content);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  c.cutShort ? QStringList() : QStringList{QStringLiteral("avatar.png")});
        if (c.cutShort || c.secondAt)
            EXPECT_EQ(server.requests().size(), 1);
        for (const TestHttpServer::Request& request : server.requests()) {
            EXPECT_EQ(request.path(), QByteArray(c.cutShort ? "/cut.zip" : "/f.zip"));
            EXPECT_EQ(request.header("Range"), QByteArray("bytes=0-"));
        }
        QFile::remove(to);
    }
}

// Three downloads of one file at once. The first paused, the second resumes
// what it kept and the third follows the second. A caller whose download ends
// may cancel another waiting one in its turn (its tile goes with the list):
// that one ends once, cancelled, and is not told of the file afterwards.
TEST_F(DownloadTest, ThreeDownloadsOfOneFileAtOnce)
{
    class EndingSink : public RecordingSink
    {
    public:
        void finished(int code, const QString& uploadId) override
        {
            RecordingSink::finished(code, uploadId);
            if (then)
                std::exchange(then, nullptr)();
        }
        std::function<void()> then;
    };
    FileRoute paced = fileRoute(content);
    paced.chunkSize = 8 * 1024;
    paced.chunkDelayMs = 5;
    server.serveFile("/f.zip", paced);
    const QString to = path(QStringLiteral("f.zip"));
    const struct
    {
        const char* name;
        bool pauseFirst;
        bool secondCancelsThird;
        int first;
        int third;
    } cases[] = {
        {"the first paused", true, false, TransferPaused, TransferSucceeded},
        {"the second's end cancels the third", false, true, TransferSucceeded, TransferCancelled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        EndingSink first;
        EndingSink second;
        EndingSink third;
        FileTransferController* one = http.downloadFile(url(), to, &first);
        http.downloadFile(url(), to, &second);
        FileTransferController* three = http.downloadFile(url(), to, &third);
        if (c.secondCancelsThird)
            second.then = [three] { three->cancel(); };
        if (c.pauseFirst) {
            ASSERT_TRUE(waitUntil([&] { return sizeOf(QStringLiteral("f.zip.kx")) > 0; }));
            one->pause();
        }
        ASSERT_TRUE(first.waitFinished() && second.waitFinished() && third.waitFinished());
        QCoreApplication::processEvents();
        EXPECT_EQ(first.codes, QList<int>{c.first});
        EXPECT_EQ(second.codes, QList<int>{TransferSucceeded});
        EXPECT_EQ(third.codes, QList<int>{c.third});
        EXPECT_EQ(fileBytes(to), content);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.zip")});
        // The first paused, the second asks for the rest only.
        EXPECT_EQ(server.requests().size(), c.pauseFirst ? 2 : 1);
        if (c.pauseFirst && server.requests().size() == 2)
            EXPECT_NE(server.requests().at(1).header("Range"), QByteArray("bytes=0-"));
        QFile::remove(to);
    }
}

// Holds the calling thread, as a program busy elsewhere does (no events run),
// until the server has sent `flood` bytes more or has sent nothing for 300 ms;
// returns what it sent meanwhile. Time is what this waits on: the server
// standing still is the point.
qint64 holdWhileTheServerSends(const TestHttpServer& server, qint64 flood)
{
    const qint64 start = server.endlessBytesSent();
    qint64 last = start;
    QElapsedTimer still;
    still.start();
    QElapsedTimer whole;
    whole.start();
    while (last - start < flood && still.elapsed() < 300 && whole.elapsed() < 20000) {
        QThread::msleep(5);
        const qint64 now = server.endlessBytesSent();
        if (now != last) {
            last = now;
            still.restart();
        }
    }
    return last - start;
}

// What a download has not read yet stays with the server: while the program
// is busy, its reply keeps a few MiB of an answer without end, not whatever
// the server can send. So does the answer that a redirect leads to, which
// Qt, following the redirect itself, would read without that bound.
// Qt passes a reply's read bound to its HTTP thread only after that thread
// has started the request, and an answer there first is read without it for
// good; nothing public comes earlier. These answers wait until this thread
// has set it.
TEST_F(DownloadTest, AnAnswerNotReadYetStaysWithTheServer)
{
    static_assert(TestHttpServer::kClientReadsAhead == 3 * ReplyLimits::kReadBufferBytes,
                  "the server's bound counts the client's read buffer");
    // Twice what the program and the sockets may hold: a program that reads
    // on takes it all while it is held.
    const qint64 flood = 2 * TestHttpServer::sentPastAStop();
    // Announced longer than it gets to be: ended early, each download fails.
    TestHttpServer::EndlessRoute route;
    route.announcedLength = 2 * flood;
    route.afterTheClientGoesOn = true;
    server.serveEndless("/endless", route);
    TestHttpServer::Reply moved = TestHttpServer::Reply::withStatus(302);
    moved.headers.append({"Location", server.url(QStringLiteral("/endless")).toLatin1()});
    server.setReply("/moved", moved);
    const QString to = path(QStringLiteral("e.bin"));
    const qint64 bound = route.announcedLength; // each download may take what is announced
    const struct
    {
        const char* kind;
        std::function<void(const QString&)> run; // starts the download and waits for its end
    } kinds[] = {
        {"resumable", [&](const QString& from) {
             RecordingSink sink;
             http.downloadFile(from, to, &sink, bound);
             EXPECT_TRUE(sink.waitFinished());
         }},
        {"package", [&](const QString& from) {
             RecordingSink sink;
             http.downloadPackage(from, to, bound, &sink);
             EXPECT_TRUE(sink.waitFinished());
         }},
        {"blocking", [&](const QString& from) { EXPECT_NE(BlockingDownload::run(from, to, bound), 0); }},
    };
    for (const char* at : {"/endless", "/moved"}) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(kind.kind) + " from " + at);
            const qint64 before = server.endlessBytesSent();
            qint64 taken = -1;
            // Once the answer flows, the thread is held, and then the server ends it.
            QTimer busy;
            busy.setInterval(5);
            QObject::connect(&busy, &QTimer::timeout, [&] {
                if (taken >= 0 || server.endlessBytesSent() == before)
                    return;
                taken = holdWhileTheServerSends(server, flood);
                server.endEndlessAnswers();
            });
            busy.start();
            kind.run(server.url(QLatin1String(at)));
            EXPECT_GE(taken, 0);
            EXPECT_LE(taken, TestHttpServer::sentPastAStop());
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
        }
    }
}

// Every kind of download asks for the file as it is. A server that sends it
// compressed anyway sends bytes that are not the file (and a few tens of kB
// that would inflate to hundreds of MB): the download fails before any of
// them is written and leaves nothing, not even what a resume held; an avatar
// already in place stays.
TEST_F(DownloadTest, ACompressedAnswerFailsTheDownloadAndLeavesNothing)
{
    server.setReply("/f.zip", compressedAnswer(64 * 1024 * 1024));
    const QString to = path(QStringLiteral("f.zip"));
    const auto ended = [](RecordingSink& sink) { return sink.waitFinished() ? sink.codes : QList<int>{-1}; };
    const struct
    {
        const char* kind;
        QByteArray held;      // in "f.zip.kx" (with its marker) before the start
        QByteArray inPlace;   // at the target before the start
        QStringList leftOver; // in the folder afterwards
        std::function<QList<int>()> run; // the codes the download ended with
    } cases[] = {
        {"resumable", {}, {}, {}, [&] {
             RecordingSink sink;
             http.downloadFile(url(), to, &sink);
             return ended(sink);
         }},
        {"resumed", content.left(1000), {}, {}, [&] {
             RecordingSink sink;
             http.complexDownloadFile(url(), to, &sink);
             return ended(sink);
         }},
        {"package", {}, {}, {}, [&] {
             RecordingSink sink;
             http.downloadPackage(url(), to, qint64(1) << 30, &sink);
             return ended(sink);
         }},
        {"avatar", {}, "the avatar shown until now", {QStringLiteral("f.zip")}, [&] {
             RecordingSink sink;
             http.downloadAvatar(url(), to, &sink);
             return ended(sink);
         }},
        {"blocking", {}, {}, {}, [&] { return QList<int>{http.downloadFile(url(), to)}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QFile::remove(to);
        if (!c.held.isEmpty()) {
            QFile data(to + QStringLiteral(".kx"));
            ASSERT_TRUE(data.open(QIODevice::WriteOnly) && data.write(c.held) == c.held.size());
            QFile marker(to + QStringLiteral(".kx.config"));
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        }
        if (!c.inPlace.isEmpty()) {
            QFile avatar(to);
            ASSERT_TRUE(avatar.open(QIODevice::WriteOnly) && avatar.write(c.inPlace) == c.inPlace.size());
        }
        EXPECT_EQ(c.run(), QList<int>{TransferFailed});
        EXPECT_EQ(server.requests().last().header("Accept-Encoding"), QByteArray("identity"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), c.leftOver);
        if (!c.inPlace.isEmpty())
            EXPECT_EQ(fileBytes(to), c.inPlace);
    }
}

// Any coding named fails the download, in any spelling and also in a list or
// a second header; only "identity" is the file as it is.
TEST_F(DownloadTest, OnlyAnAnswerAsItIsIsTheFile)
{
    using Header = TestHttpServer::Header;
    const struct
    {
        QList<Header> headers;
        int code;
    } cases[] = {
        {{{"Content-Encoding", "gzip"}}, TransferFailed},
        {{{"Content-Encoding", "  GZip "}}, TransferFailed},
        {{{"Content-Encoding", "gzip, identity"}}, TransferFailed},
        {{{"Content-Encoding", "identity,br"}}, TransferFailed},
        {{{"Content-Encoding", "identity"}, {"Content-Encoding", "deflate"}}, TransferFailed},
        {{{"Content-Encoding", "identity"}}, TransferSucceeded},
        {{{"Content-Encoding", " IDENTITY "}}, TransferSucceeded},
        {{{"Content-Encoding", ""}}, TransferSucceeded},
        {{{"Transfer-Encoding", "gzip"}}, TransferFailed},
        {{{"Transfer-Encoding", " Deflate"}}, TransferFailed},
        {{{"Transfer-Encoding", "identity"}}, TransferSucceeded},
        {{}, TransferSucceeded},
    };
    const QString to = path(QStringLiteral("f.zip"));
    for (const auto& c : cases) {
        QByteArrayList spelled;
        for (const Header& header : c.headers)
            spelled << header.first + ": " + header.second;
        SCOPED_TRACE(spelled.join('|').toStdString());
        TestHttpServer::Reply reply = TestHttpServer::Reply::withStatus(200, content.left(5000));
        reply.headers = c.headers;
        server.setReply("/f.zip", reply);
        RecordingSink sink;
        http.downloadFile(url(), to, &sink);
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.codes, QList<int>{c.code});
        EXPECT_EQ(fileBytes(to), c.code == TransferSucceeded ? content.left(5000) : QByteArray());
        QFile::remove(to);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
}

// A download's file is all the bytes from where it asked to the file's end,
// and where a record gives the file's size, that many. An answer that holds
// other bytes (a "206" whose span is not the rest of the file, or is longer
// than the body that comes with it) or a file of another size than its
// record's fails the download, and nothing of it stays, not even what a
// resume held; an answer that holds just the file completes it, and so does
// any 2xx but "206" to a resume (a proxy's "203"): the whole file, which
// the download starts over with. A body that
// ends with the connection, without a "Content-Length", is held to its span
// the same way. The blocking download, which asks for the whole file and
// knows no record, takes the same answers alike.
TEST_F(DownloadTest, OnlyTheWholeFileCompletesADownload)
{
    using Header = TestHttpServer::Header;
    const QByteArray file = content.left(5000);
    const QByteArray shortBody = content.mid(7000, 437); // as many bytes as gzip makes of a 793-byte drawing
    const struct
    {
        const char* name;
        int status;
        QList<Header> headers;
        QByteArray body;
        qint64 recorded; // the size the file's record gives; 0: none
        QByteArray held; // from an earlier run
        bool whole;      // the answer completes the download with the file
        bool announced = true;         // the answer gives its "Content-Length"
        int failure = TransferFailed;  // the code when it does not complete
    } cases[] = {
        {"206, the whole file", 206, {{"Content-Range", "bytes 0-4999/5000"}}, file, 0, {}, true},
        {"206 of an unknown length", 206, {{"Content-Range", "bytes 0-4999/*"}}, file, 0, {}, true},
        {"206 longer than its body", 206, {{"Content-Range", "bytes 0-4999/5000"}}, shortBody, 0, {}, false},
        {"206 longer than its body, empty encoding", 206,
         {{"Content-Range", "bytes 0-4999/5000"}, {"Content-Encoding", ""}}, shortBody, 0, {}, false},
        {"206 of a part", 206, {{"Content-Range", "bytes 0-436/5000"}}, file.left(437), 0, {}, false},
        {"206 from elsewhere", 206, {{"Content-Range", "bytes 100-4999/5000"}}, file.mid(100), 0, {}, false},
        {"206 without a span", 206, {}, file, 0, {}, false},
        {"206 with a span of another form", 206, {{"Content-Range", "bytes 0-4999"}}, file, 0, {}, false},
        {"206 with a span of another unit", 206, {{"Content-Range", "items 0-4999/5000"}}, file, 0, {}, false},
        {"206 with a span too long to count", 206, {{"Content-Range", "bytes 0-9223372036854775807/*"}}, file, 0, {},
         false},
        {"206 shorter than the record", 206, {{"Content-Range", "bytes 0-40/41"}}, file.left(41), 5000, {}, false},
        {"200 shorter than the record", 200, {}, file.left(41), 5000, {}, false},
        {"200 longer than the record", 200, {}, file + "x", 5000, {}, false},
        {"200 as long as the record", 200, {}, file, 5000, {}, true},
        {"206, the rest of a resumed file", 206, {{"Content-Range", "bytes 1000-4999/5000"}}, file.mid(1000), 5000,
         file.left(1000), true},
        {"203 to a resume, the whole file", 203, {}, file, 0, file.left(1000), true},
        {"206 from the start to a resume", 206, {{"Content-Range", "bytes 0-4999/5000"}}, file, 0, file.left(1000),
         false},
        {"416 to a resume that holds less than the record", 416, {{"Content-Range", "bytes */1000"}}, {}, 5000,
         file.left(1000), false},
        {"206, the whole file, unannounced", 206, {{"Content-Range", "bytes 0-4999/5000"}}, file, 0, {}, true, false},
        {"206 longer than its unannounced body", 206, {{"Content-Range", "bytes 0-4999/5000"}}, shortBody, 0, {},
         false, false, QNetworkReply::RemoteHostClosedError},
        {"206 of an unknown length, unannounced", 206, {{"Content-Range", "bytes 0-4999/*"}}, file, 0, {}, true,
         false},
        {"206, the rest of a resumed file, unannounced", 206, {{"Content-Range", "bytes 1000-4999/5000"}},
         file.mid(1000), 0, file.left(1000), true, false},
        {"200, unannounced", 200, {}, file, 0, {}, true, false},
        {"200 shorter than the record, unannounced", 200, {}, file.left(41), 5000, {}, false, false},
    };
    const QString to = path(QStringLiteral("f.zip"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer::Reply reply = TestHttpServer::Reply::withStatus(c.status, c.body);
        reply.headers = c.headers;
        reply.announcesLength = c.announced;
        server.setReply("/f.zip", reply);
        if (!c.held.isEmpty()) {
            QFile data(to + QStringLiteral(".kx"));
            ASSERT_TRUE(data.open(QIODevice::WriteOnly) && data.write(c.held) == c.held.size());
            QFile marker(to + QStringLiteral(".kx.config"));
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        }
        RecordingSink sink;
        http.downloadFile(url(), to, &sink, DownloadBounds::ofRecord(c.recorded, DownloadBounds::kFile));
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.codes, QList<int>{c.whole ? int(TransferSucceeded) : c.failure});
        EXPECT_EQ(fileBytes(to), c.whole ? file : QByteArray());
        QFile::remove(to);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
        if (c.recorded == 0 && c.held.isEmpty()) {
            EXPECT_EQ(http.downloadFile(url(), to), c.whole ? 0 : c.failure);
            EXPECT_EQ(fileBytes(to), c.whole ? file : QByteArray());
            QFile::remove(to);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
        }
    }
}

TEST_F(DownloadTest, AFileThatCannotTakeTheDataFailsTheDownload)
{
    server.serveFile("/f.zip", fileRoute(content));
    RecordingSink sink;
    int blocking = 0;
    {
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.isActive());
        http.downloadFile(url(), path(QStringLiteral("f.zip")), &sink);
        ASSERT_TRUE(sink.waitFinished());
        blocking = http.downloadFile(url(), path(QStringLiteral("b.zip")));
    }
    EXPECT_EQ(sink.codes, QList<int>{TransferFailed});
    EXPECT_EQ(blocking, TransferFailed);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// A redirect is followed to the file, also where it names its address
// relative to its own; its page is no part of the file, nor of the progress.
// One without an address fails the download, and so does a redirect past
// the fiftieth (a loop). Any other answer outside 2xx fails the download and
// its page never becomes the file.
TEST_F(DownloadTest, RedirectsAreFollowedAndOtherStatusesFail)
{
    using Reply = TestHttpServer::Reply;
    server.serveFile("/f.zip", fileRoute(content));
    const auto redirect = [&](const QByteArray& at, int status, const QByteArray& to) {
        Reply moved = Reply::withStatus(status, "<html>moved</html>");
        if (!to.isEmpty())
            moved.headers.append({"Location", to});
        server.setReply(at, moved);
    };
    redirect("/moved", 302, server.url(QStringLiteral("/f.zip")).toLatin1());
    redirect("/relative", 308, "f.zip");
    redirect("/loop", 307, "/loop");
    redirect("/nowhere", 303, {});
    server.setReply("/choices", Reply::withStatus(300, "<html>pick one</html>"));
    server.setReply("/broken", Reply::withStatus(500, "<html>oops</html>"));

    struct Case { const char* path; int resumable; int blocking; };
    const Case cases[] = {
        {"/moved", TransferSucceeded, 0},
        {"/relative", TransferSucceeded, 0},
        {"/loop", QNetworkReply::TooManyRedirectsError, QNetworkReply::TooManyRedirectsError},
        {"/nowhere", QNetworkReply::ProtocolUnknownError, QNetworkReply::ProtocolUnknownError},
        {"/choices", TransferFailed, TransferFailed},
        {"/broken", 401 /* internal server error */, 401},
    };
    for (const Case& c : cases) {
        const QString from = server.url(QLatin1String(c.path));
        server.clearRequests();
        RecordingSink sink;
        http.downloadFile(from, path(QStringLiteral("r.zip")), &sink);
        ASSERT_TRUE(sink.waitFinished()) << c.path;
        EXPECT_EQ(sink.codes, QList<int>{c.resumable}) << c.path;
        EXPECT_EQ(http.downloadFile(from, path(QStringLiteral("b.zip"))), c.blocking) << c.path;
        if (c.blocking == 0) {
            EXPECT_EQ(fileBytes(path(QStringLiteral("r.zip"))), content) << c.path;
            EXPECT_EQ(fileBytes(path(QStringLiteral("b.zip"))), content) << c.path;
            // The resumable download keeps asking for its range at the new place.
            EXPECT_EQ(server.requests().at(1).header("Range"), QByteArray("bytes=0-")) << c.path;
            for (const auto& step : sink.progress)
                EXPECT_EQ(step.second, content.size()) << c.path;
            QFile::remove(path(QStringLiteral("r.zip")));
            QFile::remove(path(QStringLiteral("b.zip")));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << c.path;
    }
}

// Stopped after the last byte but before the rename: the server answers the
// resume with 416 and the size of the file, which is what the data file holds.
TEST_F(DownloadTest, AResumeThatAlreadyHoldsTheWholeFileCompletes)
{
    using Reply = TestHttpServer::Reply;
    const auto held = [&](const QByteArray& bytes) {
        QFile data(path(QStringLiteral("f.zip.kx")));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        data.write(bytes);
        data.close();
        QFile marker(path(QStringLiteral("f.zip.kx.config")));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    };
    Reply unsatisfiable = Reply::withStatus(416, "<html>range not satisfiable</html>");
    unsatisfiable.headers.append({"Content-Range", "bytes */" + QByteArray::number(content.size())});
    server.setReply("/f.zip", unsatisfiable);

    held(content);
    RecordingSink whole;
    http.downloadFile(url(), path(QStringLiteral("f.zip")), &whole);
    ASSERT_TRUE(whole.waitFinished());
    EXPECT_EQ(whole.codes, QList<int>{TransferSucceeded});
    EXPECT_EQ(server.requests().at(0).header("Range"), "bytes=" + QByteArray::number(content.size()) + "-");
    EXPECT_EQ(fileBytes(path(QStringLiteral("f.zip"))), content);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.zip")});
    QFile::remove(path(QStringLiteral("f.zip")));

    // Holding more than the file has: the data is not that file.
    held(content + "extra");
    RecordingSink tooMuch;
    http.downloadFile(url(), path(QStringLiteral("f.zip")), &tooMuch);
    ASSERT_TRUE(tooMuch.waitFinished());
    EXPECT_EQ(tooMuch.codes, QList<int>{299 /* unknown content error */});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}


// --- Installer packages ------------------------------------------------------

class PackageDownloadTest : public DownloadTest
{
protected:
    static constexpr qint64 kLimit = 256 * 1024;

    // A partial download of the package, as an earlier run left it.
    void holdPartial(const QByteArray& bytes)
    {
        QFile data(path(QStringLiteral("p.run.kx")));
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        ASSERT_EQ(data.write(bytes), bytes.size());
        QFile marker(path(QStringLiteral("p.run.kx.config")));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    int download(const QString& from)
    {
        RecordingSink sink;
        http.downloadPackage(from, path(QStringLiteral("p.run")), kLimit, &sink);
        return sink.waitFinished() ? sink.code() : -1;
    }
};

// A package never takes more than its limit, whatever the server announces
// or sends; what a refused download wrote goes with it.
TEST_F(PackageDownloadTest, NeverGrowsPastItsLimit)
{
    server.serveEndless("/endless", TestHttpServer::EndlessRoute());
    server.serveEndless("/huge", TestHttpServer::EndlessRoute::hugeAnnounced());
    server.serveFile("/exact", fileRoute(content.left(kLimit)));
    server.serveFile("/over", fileRoute(content.left(kLimit + 1)));

    const struct
    {
        const char* path;
        QByteArray partial; // held from an earlier run
        int code;
        const char* range;  // asked for
    } cases[] = {
        {"/endless", {}, TransferFailed, "bytes=0-"},
        {"/huge", {}, TransferFailed, "bytes=0-"},
        {"/over", {}, TransferFailed, "bytes=0-"},
        {"/exact", {}, TransferSucceeded, "bytes=0-"},
        // The rest of a resumed download counts with what is held.
        {"/over", content.left(1000), TransferFailed, "bytes=1000-"},
        {"/exact", content.left(1000), TransferSucceeded, "bytes=1000-"},
        // Held past the limit by a version that had none: started over.
        {"/exact", content.left(kLimit) + "more", TransferSucceeded, "bytes=0-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + (" holding " + std::to_string(c.partial.size())));
        if (!c.partial.isEmpty())
            holdPartial(c.partial);
        server.clearRequests();
        EXPECT_EQ(download(server.url(QLatin1String(c.path))), c.code);
        ASSERT_EQ(server.requestCount(), 1);
        EXPECT_EQ(server.requests().first().header("Range"), QByteArray(c.range));
        if (c.code == TransferSucceeded) {
            EXPECT_EQ(fileBytes(path(QStringLiteral("p.run"))), content.left(kLimit));
            QFile::remove(path(QStringLiteral("p.run")));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
}

// Only an http or https address, and only redirects to one: a package
// never comes from a local file or another protocol.
TEST_F(PackageDownloadTest, ComesFromTheWebOnly)
{
    using Reply = TestHttpServer::Reply;
    const QString local = path(QStringLiteral("local.run"));
    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content.left(1000));
    file.close();
    const QString localUrl = QUrl::fromLocalFile(local).toString();
    const QString ftpUrl = QStringLiteral("ftp://127.0.0.1:%1/f.zip").arg(server.port());
    server.serveFile("/f.zip", fileRoute(content.left(1000)));
    const auto redirectTo = [&](const QByteArray& from, const QString& to) {
        Reply moved = Reply::withStatus(302);
        moved.headers.append({"Location", to.toUtf8()});
        server.setReply(from, moved);
    };
    redirectTo("/to-file", localUrl);
    redirectTo("/to-ftp", ftpUrl);
    redirectTo("/to-web", server.url(QStringLiteral("/f.zip")));

    const struct
    {
        QString from;
        int code;
        int requests;
    } cases[] = {
        {localUrl, QNetworkReply::ProtocolUnknownError, 0},
        {ftpUrl, QNetworkReply::ProtocolUnknownError, 0},
        {server.url(QStringLiteral("/to-file")), QNetworkReply::ProtocolUnknownError, 1},
        {server.url(QStringLiteral("/to-ftp")), QNetworkReply::ProtocolUnknownError, 1},
        {server.url(QStringLiteral("/to-web")), TransferSucceeded, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        server.clearRequests();
        EXPECT_EQ(download(c.from), c.code);
        EXPECT_EQ(server.requestCount(), c.requests);
        const QStringList expected = c.code == TransferSucceeded ? QStringList{"local.run", "p.run"}
                                                                 : QStringList{"local.run"};
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), expected);
        QFile::remove(path(QStringLiteral("p.run")));
    }
}


