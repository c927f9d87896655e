// What one picture file costs the bounded reader of pictures from outside
// (decodeBoundedPictureFile): the peak resident memory one decode adds to its
// process (above what the process held when the decode began) and the
// decode's time, for each costly picture of CostlyPictures.h and a plain
// 12 Mpx photo (the baseline), at each size the program shows a picture at:
// a 66 x 66 attachment tile (stretched), a 70 x 70 avatar (covered) and the
// large-picture viewer's 600 x 600 box (fitted). Each decode is a fresh process (this
// program started again with --child=decode), which first reads a small
// picture of each format (so that their readers are loaded), then decodes the
// file once. A child that holds more than 3 GiB or decodes for longer than
// 30 s is stopped there and reported so ("stopped:memory",
// "stopped:deadline", its figures those it had reached); its address space
// is limited to 8 GiB besides, and one that dies is reported so ("died").
// Round after round (--rounds=N, 3 by default), each size's baseline runs
// before its kinds; the report gives, per kind and size, the medians of the
// figures, whether the picture was shown or refused, and the median of the
// rounds' ratios against the baseline (aims: no decode above 128 MB or 2 s;
// the photos up to 50 Mpx shown). --kinds=a,b and --sizes=tile,avatar,viewer
// choose what runs.
#include "BoundedPicture.h"

#include "BenchStart.h"
#include "ChildRun.h"
#include "CostlyPictures.h"
#include "ProcessMemory.h"
#include "Spread.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr long kMemoryCapKib = 3L * 1024 * 1024;
constexpr qint64 kDeadlineMs = 30000;
constexpr rlim_t kAddressSpaceCap = rlim_t(8) << 30;
constexpr double kAimMb = 128;
constexpr double kAimMs = 2000;

// A size the program shows pictures at.
struct Shown
{
    const char* name;
    QSize size;
    Qt::AspectRatioMode mode;
};

const Shown kShownSizes[] = {
    {"tile", QSize(66, 66), Qt::IgnoreAspectRatio},
    {"avatar", QSize(70, 70), Qt::KeepAspectRatioByExpanding},
    {"viewer", QSize(600, 600), Qt::KeepAspectRatio},
};

struct Kind
{
    const char* name;
    std::function<QByteArray()> make;
    bool mustShow;
};

const char kBaseline[] = "photo-12mpx";

// The baseline first, then the costly kinds.
std::vector<Kind> kinds()
{
    std::vector<Kind> all{{kBaseline, kxbench::baselinePhoto, true}};
    for (const kxbench::CostlyPicture& picture : kxbench::costlyPictures())
        all.push_back({picture.name, picture.make, picture.mustShow});
    return all;
}

// --- the child -------------------------------------------------------------

// Loads the reader of every format before anything is measured.
void warmUp()
{
    for (QByteArray bytes : {PictureBombs::picture(QSize(8, 8), "PNG"), PictureBombs::picture(QSize(8, 8), "JPG"),
                             PictureBombs::picture(QSize(8, 8), "BMP"), PictureBombs::gif(QSize(8, 8))}) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        decodeBoundedPicture(&buffer, QSize(4, 4));
    }
}

// "shown", or "refused:" and why.
QByteArray outcomeName(const BoundedPicture& picture)
{
    switch (int(picture.outcome)) {
    case BoundedPicture::Decoded:
        return "shown";
    case BoundedPicture::NoPicture:
        return "refused:no-picture";
    case BoundedPicture::TooLarge:
        return "refused:too-large";
    case BoundedPicture::TooManyScans:
        return "refused:too-many-scans";
    default:
        return "refused:" + QByteArray::number(int(picture.outcome));
    }
}

// Decodes the file once for shown and prints
// "result outcome=<shown|refused:why> peak_kib=<above the decode's start> ms=<decode> stopped=none".
int decodeChild(const QString& path, const Shown& shown)
{
    warmUp();
    const long startKib = kxtest::residentKib();
    QElapsedTimer clock;
    clock.start();
    kxbench::watchChild(kMemoryCapKib, kDeadlineMs, [startKib, clock](const char* limit) {
        std::printf("result outcome=stopped peak_kib=%ld ms=%lld stopped=%s\n",
                    kxtest::peakResidentKib() - startKib, static_cast<long long>(clock.elapsed()), limit);
        std::fflush(stdout);
        ::_exit(0);
    });
    const BoundedPicture picture = decodeBoundedPictureFile(path, shown.size, shown.mode);
    const qint64 ms = clock.elapsed();
    const long peakKib = kxtest::peakResidentKib() - startKib;
    std::printf("result outcome=%s peak_kib=%ld ms=%lld stopped=none\n", outcomeName(picture).constData(),
                peakKib, static_cast<long long>(ms));
    std::fflush(stdout);
    return 0;
}

// --- the parent ------------------------------------------------------------

struct Run
{
    QByteArray outcome; // as outcomeName(), or stopped:<limit>, died, no-result
    double peakMb = 0;
    double ms = 0;
    bool measured = false; // the figures are the decode's whole (not stopped, not died)
};

Run measure(const QString& path, const Shown& shown)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The reader's own notes of what it refused: the outcome says it.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("kx.*=false"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--child=decode"), QStringLiteral("--file=") + path,
                   QStringLiteral("--shown=") + QLatin1String(shown.name)});
    if (!process.waitForFinished(int(kDeadlineMs) + 30000)) {
        process.kill();
        process.waitForFinished();
    }
    Run run;
    const kxbench::ChildFigures figures = kxbench::childFigures(process.readAllStandardOutput());
    if (figures.isEmpty()) {
        run.outcome = process.exitStatus() == QProcess::CrashExit ? "died" : "no-result";
        return run;
    }
    run.peakMb = figures.value("peak_kib").toDouble() / 1024;
    run.ms = figures.value("ms").toDouble();
    run.outcome = figures.value("outcome");
    if (figures.value("stopped") != "none")
        run.outcome = "stopped:" + figures.value("stopped");
    else
        run.measured = true;
    return run;
}

// What the rounds of one kind at one size gave, in the order they ran.
struct Runs
{
    std::vector<Run> runs;
    std::vector<double> peakRatios;
    std::vector<double> timeRatios;
};

QByteArray outcomesOf(const std::vector<Run>& runs)
{
    QByteArrayList seen;
    for (const Run& run : runs)
        if (!seen.contains(run.outcome))
            seen << run.outcome;
    return seen.join('/');
}

void report(const std::vector<Kind>& all, const std::vector<const Shown*>& sizes,
            std::map<std::pair<QByteArray, QByteArray>, Runs>& figures, int rounds)
{
    std::printf("\nmedians of %d rounds; peak: resident memory above what the process held when the decode began; "
                "ratios: the rounds' medians against %s at the same size (aims: at most %.0f MB and %.0f ms a "
                "decode)\n",
                rounds, kBaseline, kAimMb, kAimMs);
    std::printf("%-22s %-7s %10s %10s %9s %9s  %s\n", "kind", "size", "peak MB", "time ms", "peak x", "time x",
                "outcome");
    for (const Kind& kind : all) {
        for (const Shown* shown : sizes) {
            Runs& runs = figures[{kind.name, shown->name}];
            std::vector<double> peaks, times;
            for (const Run& run : runs.runs) {
                peaks.push_back(run.peakMb);
                times.push_back(run.ms);
            }
            const double peak = kxbench::median(peaks);
            const double ms = kxbench::median(times);
            const bool over = peak > kAimMb || ms > kAimMs
                              || std::any_of(runs.runs.begin(), runs.runs.end(), [&kind](const Run& run) {
                                     return !run.measured || (kind.mustShow && run.outcome != "shown");
                                 });
            const bool baseline = std::strcmp(kind.name, kBaseline) == 0;
            std::printf("%-22s %-7s %10.1f %10.0f %9s %9s  %s%s\n", kind.name, shown->name, peak, ms,
                        baseline ? "-" : QByteArray::number(kxbench::median(runs.peakRatios), 'f', 1).constData(),
                        baseline ? "-" : QByteArray::number(kxbench::median(runs.timeRatios), 'f', 1).constData(),
                        outcomesOf(runs.runs).constData(), over ? "  (beyond the aim)" : "");
        }
    }
}

const Shown* shownNamed(const QByteArray& name)
{
    for (const Shown& shown : kShownSizes)
        if (name == shown.name)
            return &shown;
    return nullptr;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    const kxbench::BenchStart start(argc, argv, 3);
    QByteArray child, file, shownName;
    QByteArrayList chosenKinds, chosenSizes;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--child="))
            child = arg.mid(8);
        else if (arg.startsWith("--file="))
            file = arg.mid(7);
        else if (arg.startsWith("--shown="))
            shownName = arg.mid(8);
        else if (arg.startsWith("--kinds="))
            chosenKinds = arg.mid(8).split(',');
        else if (arg.startsWith("--sizes="))
            chosenSizes = arg.mid(8).split(',');
    }
    if (child == "decode") {
        const rlimit cap{kAddressSpaceCap, kAddressSpaceCap};
        ::setrlimit(RLIMIT_AS, &cap);
        QCoreApplication application(argc, argv);
        const Shown* shown = shownNamed(shownName);
        return shown ? decodeChild(QFile::decodeName(file), *shown) : 1;
    }

    QGuiApplication application(argc, argv);
    std::vector<Kind> all;
    for (const Kind& kind : kinds())
        if (std::strcmp(kind.name, kBaseline) == 0 || chosenKinds.isEmpty() || chosenKinds.contains(kind.name))
            all.push_back(kind);
    std::vector<const Shown*> sizes;
    for (const Shown& shown : kShownSizes)
        if (chosenSizes.isEmpty() || chosenSizes.contains(shown.name))
            sizes.push_back(&shown);
    QTemporaryDir folder;
    std::map<QByteArray, QString> files;
    for (const Kind& kind : all) {
        const QByteArray bytes = kind.make();
        files[kind.name] = folder.filePath(QLatin1String(kind.name));
        if (bytes.isEmpty() || !writeFile(files[kind.name], bytes)) {
            std::fprintf(stderr, "cannot make the picture %s\n", kind.name);
            return 1;
        }
        std::printf("%-22s %10lld bytes\n", kind.name, static_cast<long long>(bytes.size()));
    }
    std::fflush(stdout);

    const int rounds = start.rounds();
    std::map<std::pair<QByteArray, QByteArray>, Runs> figures;
    for (int round = 1; round <= rounds; ++round) {
        for (const Shown* shown : sizes) {
            Run base;
            for (const Kind& kind : all) {
                const Run run = measure(files[kind.name], *shown);
                std::printf("round %d %-7s %-22s %-18s peak %8.1f MB %8.0f ms\n", round, shown->name, kind.name,
                            run.outcome.constData(), run.peakMb, run.ms);
                std::fflush(stdout);
                Runs& runs = figures[{kind.name, shown->name}];
                runs.runs.push_back(run);
                if (std::strcmp(kind.name, kBaseline) == 0) {
                    base = run;
                    continue;
                }
                runs.peakRatios.push_back(run.peakMb / std::max(base.peakMb, 1.0 / 1024));
                runs.timeRatios.push_back(run.ms / std::max(base.ms, 1.0));
            }
        }
    }
    report(all, sizes, figures, rounds);
    return 0;
}
