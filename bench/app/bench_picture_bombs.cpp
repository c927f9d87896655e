// What pictures from a misbehaving server cost the main program: the longest
// time its window's thread goes without turning its event loop, and its peak
// resident memory, from the press on "登录" until the feed of 滨江花园二期 has
// shown for a while, with every avatar and picture of the sample served as
//   sample  the sample's own pictures (the baseline);
//   bombs   pictures that declare far more pixels than they hold (grey PNGs
//           of 30,000 x 30,000 and 20,000 x 20,000, a grey JPEG of a few
//           hundred bytes declaring 30,000 x 30,000);
//   noise   a PNG of 4096 x 4096 opaque pixels of noise (about 50 MB, within
//           the bound of a picture download).
// Each measurement is a fresh program (this program started again with
// --child=...) against the sample stand-ins, with a temporary location of its
// own: the worlds serve their pictures under the sample's keys, and the
// program shows a copy it kept under a key instead of downloading it again. A program that has not reached
// the feed and shown it after 45 s, or holds more than 4 GiB, is stopped and
// reported so ("stopped"). The parent prints each run and, per kind of
// picture, the median against the sample (--rounds=N, 3 by default).
#include "Startup/VequaStartup.h"

#include "BenchStart.h"
#include "DemoFolder.h"
#include "HomeFrame/HomeProjectListView/ProjectOverview.h"
#include "LoginPageShown.h"
#include "PictureBombs.h"
#include "ProcessMemory.h"
#include "ProjectFeedPage.h"
#include "SampleStandIn.h"
#include "Spread.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 kDeadlineMs = 45000;
constexpr long kMemoryCapKib = 4L * 1024 * 1024;
// How long the feed shows before the run ends: its pictures come meanwhile.
constexpr int kFeedShownMs = 5000;
const char kProject[] = "1001";

// The child's measure: the window's thread ticks a timer; a thread of its
// own watches the ticks, the memory and the time, and ends the run.
class Meter
{
public:
    void start()
    {
        m_clock.start();
        m_lastTick = 0;
        auto* tick = new QTimer(qApp);
        tick->setTimerType(Qt::PreciseTimer);
        QObject::connect(tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max<qint64>(m_longest, now - m_lastTick);
            m_lastTick = now;
        });
        tick->start(1);
        std::thread([this] { watch(); }).detach();
    }

    bool started() const { return m_clock.isValid(); }

    // Prints the figures and ends the program at once.
    [[noreturn]] void finish(const char* stopped)
    {
        const qint64 now = m_clock.elapsed();
        const qint64 longest = std::max<qint64>(m_longest, now - m_lastTick);
        std::printf("result gap_ms=%lld peak_kib=%ld feed=%d stopped=%s ms=%lld\n", static_cast<long long>(longest),
                    kxtest::peakResidentKib(), m_feedShown.load() ? 1 : 0, stopped, static_cast<long long>(now));
        std::fflush(stdout);
        ::_exit(0);
    }

    void feedShown() { m_feedShown = true; }

private:
    void watch()
    {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (kxtest::residentKib() > kMemoryCapKib)
                finish("memory");
            if (m_clock.elapsed() > kDeadlineMs)
                finish("deadline");
        }
    }

    QElapsedTimer m_clock;
    std::atomic<qint64> m_lastTick{0};
    std::atomic<qint64> m_longest{0};
    std::atomic<bool> m_feedShown{false};
};

Meter g_meter;
bool g_programChild = false;

template <typename T>
T* visibleOfClass(const std::function<bool(T*)>& wanted)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (T* child : window->findChildren<T*>())
            if (child->isVisible() && wanted(child))
                return child;
    }
    return nullptr;
}

// Signs in, enters the project from the home page and ends once its feed
// has shown for a while.
void walk()
{
    whenLoginPageShows([](QWidget* page) {
        g_meter.start();
        // After this turn of the loop: the sign-in runs loops of its own.
        QTimer::singleShot(0, page, [page] { signInOn(page, QStringLiteral("13800010001"), QStringLiteral("sample")); });
    });
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        static bool entered = false;
        if (!entered) {
            ProjectOverview* tile = visibleOfClass<ProjectOverview>(
                [](ProjectOverview* t) { return t->projectId() == QLatin1String(kProject); });
            if (tile) {
                entered = true;
                QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
            }
            return;
        }
        if (visibleOfClass<ProjectFeedPage>([](ProjectFeedPage* feed) { return !feed->isEmpty(); })) {
            poll->stop();
            g_meter.feedShown();
            QTimer::singleShot(kFeedShownMs, [] { g_meter.finish("none"); });
        }
    });
    poll->start(20);
}

void hookProgram()
{
    if (g_programChild)
        walk();
}
Q_COREAPP_STARTUP_FUNCTION(hookProgram)

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray noisePicture()
{
    QImage image(4096, 4096, QImage::Format_RGB32);
    QRandomGenerator random(20240615);
    for (int y = 0; y < image.height(); ++y)
        random.fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), image.width());
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 100);
    return bytes;
}

// The pictures of one kind: the stand-in for every picture the store does
// not hold, and what the sample's own pictures become (in turn).
struct Pictures
{
    QByteArray standIn;
    std::vector<QByteArray> stored;
};

Pictures picturesOf(const QString& kind)
{
    if (kind == QLatin1String("bombs"))
        return {PictureBombs::png({20000, 20000}),
                {PictureBombs::png({30000, 30000}), PictureBombs::jpeg({30000, 30000})}};
    const QByteArray noise = noisePicture();
    return {noise, {noise}};
}

// A program folder with the sample world served by the stand-ins, the
// pictures of the kind in place of the sample's.
class World
{
public:
    explicit World(const QString& kind)
    {
        if (!kxbench::layOutDemoFolder(QStringLiteral(KX_PROGRAM_DIR), m_folder.path()))
            return;
        const QString sample = QStringLiteral(KX_SAMPLE_DIR);
        QString objects = sample + QStringLiteral("/objects");
        QStringList storeArguments;
        if (kind != QLatin1String("sample")) {
            const Pictures pictures = picturesOf(kind);
            objects = m_pictures.filePath(QStringLiteral("objects"));
            if (!kxbench::copyTree(sample + QStringLiteral("/objects"), objects))
                return;
            size_t next = 0;
            QDirIterator files(objects, {"*.jpg", "*.jpeg", "*.png", "*.bmp", "*.gif"}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext())
                if (!writeFile(files.next(), pictures.stored[next++ % pictures.stored.size()]))
                    return;
            const QString standIn = m_pictures.filePath(QStringLiteral("stand-in"));
            if (!writeFile(standIn, pictures.standIn))
                return;
            storeArguments << QStringLiteral("--stand-in-picture") << standIn;
        }
        const QString folder = m_folder.path();
        m_backend = std::make_unique<SampleStandIn>(
            QStringLiteral(KX_FAKEBACKEND_SERVER),
            QStringList{"--sample", sample, "--program-folder", folder, "--version", "7"});
        m_store = std::make_unique<SampleStandIn>(
            QStringLiteral(KX_FAKEOBJECTSTORE_SERVER),
            QStringList{"--program-folder", folder, "--objects", objects, "--content-address"} + storeArguments);
        m_http = std::make_unique<SampleStandIn>(QStringLiteral(KX_SAMPLEHTTP_SERVER),
                                                 QStringList{"--program-folder", folder});
        m_ready = m_backend->ready() && m_store->ready() && m_http->ready();
    }

    bool ready() const { return m_ready; }
    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QTemporaryDir m_pictures;
    std::unique_ptr<SampleStandIn> m_backend;
    std::unique_ptr<SampleStandIn> m_store;
    std::unique_ptr<SampleStandIn> m_http;
    bool m_ready = false;
};

struct Figures
{
    long long gapMs = -1;
    long peakKib = -1;
    QByteArray line;
};

Figures measure(const QString& folder)
{
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QTemporaryDir temp;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX_PROGRAM_DIR"), folder);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child=program")});
    if (!process.waitForFinished(int(kDeadlineMs) + 60000))
        process.kill();
    // What the program kept of its downloads: a world whose pictures never
    // arrive would measure nothing (a refused picture is not kept).
    qint64 keptBytes = 0;
    QDirIterator kept(temp.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (kept.hasNext()) {
        kept.next();
        keptBytes += kept.fileInfo().size();
    }
    Figures figures;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("result "))
            continue;
        figures.line = line.mid(7) + " kept_kib=" + QByteArray::number(keptBytes / 1024);
        for (const QByteArray& pair : figures.line.split(' ')) {
            if (pair.startsWith("gap_ms="))
                figures.gapMs = pair.mid(7).toLongLong();
            else if (pair.startsWith("peak_kib="))
                figures.peakKib = pair.mid(9).toLong();
        }
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    const kxbench::BenchStart start(argc, argv, 3);
    const int rounds = start.rounds();
    const char* child = nullptr;
    QStringList kinds{QStringLiteral("bombs"), QStringLiteral("noise")};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = argv[i] + 8;
        else if (std::strncmp(argv[i], "--kinds=", 8) == 0)
            kinds = QString::fromLatin1(argv[i] + 8).split(QLatin1Char(','));
    }
    if (child) {
        g_programChild = true;
        int programArgc = 1;
        return runVequa(programArgc, argv);
    }

    QApplication application(argc, argv);
    ::umask(022);
    std::map<QString, std::unique_ptr<World>> worlds;
    for (const QString& kind : QStringList{QStringLiteral("sample")} + kinds) {
        worlds[kind] = std::make_unique<World>(kind);
        if (!worlds[kind]->ready()) {
            std::fprintf(stderr, "cannot lay out the %s world or start its stand-ins\n", qPrintable(kind));
            return 1;
        }
    }
    std::map<QString, std::vector<double>> gapRatios;
    std::map<QString, std::vector<double>> peakRatios;
    for (int round = 1; round <= rounds; ++round) {
        const Figures sample = measure(worlds[QStringLiteral("sample")]->folder());
        std::printf("round %d sample: %s\n", round, sample.line.constData());
        if (sample.gapMs < 0) {
            std::fprintf(stderr, "the sample run reported nothing\n");
            return 1;
        }
        for (const QString& kind : kinds) {
            const Figures figures = measure(worlds[kind]->folder());
            std::printf("round %d %s: %s\n", round, qPrintable(kind), figures.line.constData());
            if (figures.gapMs < 0) {
                std::fprintf(stderr, "the %s run reported nothing\n", qPrintable(kind));
                return 1;
            }
            gapRatios[kind].push_back(double(figures.gapMs) / double(std::max(1LL, sample.gapMs)));
            peakRatios[kind].push_back(double(figures.peakKib) / double(sample.peakKib));
        }
        std::fflush(stdout);
    }
    std::printf("\n");
    for (const QString& kind : kinds)
        std::printf("%s against the sample's pictures: longest event-loop gap median ratio %.2f, peak memory "
                    "median ratio %.2f (aim: both within 1.5)\n",
                    qPrintable(kind), kxbench::median(gapRatios[kind]), kxbench::median(peakRatios[kind]));
    return 0;
}
