// What a download costs while a server sends without end: the installer
// package's download (the one every download of the program shares, with a
// limit) takes an endless answer until its limit cuts it, against a raw
// reader that moves the same number of bytes from a plain socket into a file.
// Each measurement is a fresh process (this program started again with
// --child=...) that prints its peak resident size and the longest time its
// event loop went without turning; the parent prints the rounds and the
// median ratio of the peaks (--rounds=N, 3 by default; --mib=N, the bytes
// moved, 256 MiB by default).
#include "BenchStart.h"
#include "DVNHttp.h"
#include "EventLoopGaps.h"
#include "ProcessMemory.h"
#include "Spread.h"
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Ends the event loop once the download has ended.
class EndingSink : public FileTransferSink
{
public:
    void response(qint64, qint64) override {}
    void finished(int code, const QString&) override
    {
        m_code = code;
        QCoreApplication::quit();
    }
    int code() const { return m_code; }

private:
    int m_code = -1;
};

// The package download, cut at its limit.
int downloadChild(TestHttpServer& server, const QString& folder, qint64 bytes)
{
    DVNHttp http;
    EndingSink sink;
    http.downloadPackage(server.url(QStringLiteral("/endless")), folder + QStringLiteral("/p.run"), bytes, &sink);
    QCoreApplication::exec();
    if (sink.code() == TransferFailed)
        return 0;
    std::fprintf(stderr, "the download ended with %d, not cut at its limit\n", sink.code());
    return 1;
}

// A plain socket, its answer written to a file as it comes, until as many
// bytes as the download takes have arrived.
int rawChild(TestHttpServer& server, const QString& folder, qint64 bytes)
{
    QFile file(folder + QStringLiteral("/raw"));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QTcpSocket socket;
    qint64 received = 0;
    QObject::connect(&socket, &QTcpSocket::connected, [&] {
        socket.write("GET /endless HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    });
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        const QByteArray data = socket.readAll();
        received += data.size();
        file.write(data);
        file.flush();
        if (received >= bytes)
            QCoreApplication::quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &QCoreApplication::quit);
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    QCoreApplication::exec();
    return received >= bytes ? 0 : 1;
}

int runChild(const char* kind, qint64 bytes)
{
    TestHttpServer server;
    server.serveEndless("/endless", TestHttpServer::EndlessRoute());
    QTemporaryDir folder;
    if (!server.isListening() || !folder.isValid())
        return 1;
    EventLoopGaps gaps;
    const int code = std::strcmp(kind, "raw") == 0 ? rawChild(server, folder.path(), bytes)
                                                   : downloadChild(server, folder.path(), bytes);
    std::printf("%ld %lld\n", kxtest::peakResidentKib(), static_cast<long long>(gaps.longestMs()));
    return code;
}

struct Figures
{
    long peakKilobytes = -1;
    long long longestGapMs = -1;
};

Figures measure(const char* kind, qint64 bytes)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child=%1").arg(QLatin1String(kind)), QStringLiteral("--bytes=%1").arg(bytes)});
    Figures figures;
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return figures;
    const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() == 2) {
        figures.peakKilobytes = fields.at(0).toLong();
        figures.longestGapMs = fields.at(1).toLongLong();
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    const kxbench::BenchStart start(argc, argv, 3);
    const int rounds = start.rounds();
    qint64 mebibytes = 256;
    qint64 bytes = -1;
    const char* child = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--mib=", 6) == 0)
            mebibytes = std::max(1, std::atoi(argv[i] + 6));
        else if (std::strncmp(argv[i], "--bytes=", 8) == 0)
            bytes = std::atoll(argv[i] + 8);
        else if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = argv[i] + 8;
    }
    QCoreApplication app(argc, argv);
    if (child) {
        QLoggingCategory::setFilterRules(QStringLiteral("kx.*=false"));
        return runChild(child, bytes);
    }

    bytes = mebibytes * 1024 * 1024;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const Figures raw = measure("raw", bytes);
        const Figures download = measure("download", bytes);
        if (raw.peakKilobytes <= 0 || download.peakKilobytes <= 0) {
            std::fprintf(stderr, "a measuring process failed\n");
            return 1;
        }
        std::printf("round %d: raw reader %ld KiB (longest gap %lld ms), download %ld KiB (longest gap %lld ms)\n",
                    round + 1, raw.peakKilobytes, raw.longestGapMs, download.peakKilobytes,
                    download.longestGapMs);
        std::fflush(stdout);
        ratios.push_back(double(download.peakKilobytes) / double(raw.peakKilobytes));
    }
    const kxbench::Spread<double> spread = kxbench::spreadOf(ratios);
    std::printf("\nendless answer cut at %lld MiB, peak memory of the download against a raw reader: median ratio "
                "%.2f (lowest %.2f, highest %.2f; aim <= 1.5)\n",
                static_cast<long long>(mebibytes), spread.median, spread.lowest, spread.highest);
    return 0;
}
