// What pictures from a misbehaving server cost the main program: the longest
// time its window's thread goes without turning its event loop, and its peak
// resident memory, from the press on "登录" to the end of one of two walks:
//   feed  into 滨江花园二期 until its feed has shown a whole first page (the
//         sample's records and text records of the project's members after
//         them, 30 in all, each with its sender's avatar) for a while;
//   task  the same, then its tasks tab, the task 三号楼基础钢筋验收 opened (its
//         information scrolled to its end) and its work flow shown for a
//         while.
// Each walk runs in worlds that differ only in their pictures:
//   sample          the sample's own pictures (the baseline of both walks);
//   bombs           (feed) every avatar and picture one that declares far
//                   more pixels than it holds (grey PNGs of 30,000 x 30,000
//                   and 20,000 x 20,000, a grey JPEG of a few hundred bytes
//                   declaring 30,000 x 30,000);
//   noise           (feed) every avatar and picture a PNG of 4096 x 4096
//                   opaque pixels of noise (about 50 MB, within the bound of
//                   a picture download);
//   avatars:<kind>  (feed) every avatar the costly picture <kind>
//                   (CostlyPictures.h);
//   tiles:<kind>    (task) every attachment of the task and of its reports a
//                   picture, each the costly picture <kind>.
// Each measurement is a fresh program (this program started again with
// --child=...) against the sample stand-ins of a world laid out afresh, with a
// temporary location of its own: the worlds serve their pictures under the
// sample's keys, and the program shows a copy it kept under a key instead of
// downloading it again. A program that has not ended its walk after 45 s, or
// holds more than 4 GiB, is stopped and reported so ("stopped"). Round after
// round (--rounds=N, 3 by default) the sample runs both walks before the
// worlds of --kinds=... (all of them by default) run theirs; the parent prints
// each run and, per world, the medians against the sample on the same walk.
// The programs' log (what they write to standard error) goes to program.log
// in the run's own temporary folder, which goes at its end.
#include "Startup/VequaStartup.h"

#include "BenchStart.h"
#include "Calendar/OCalendarView.h"
#include "ChildRun.h"
#include "CostlyPictures.h"
#include "DemoFolder.h"
#include "HomeFrame/HomeProjectListView/ProjectOverview.h"
#include "LoginPageShown.h"
#include "PictureBombs.h"
#include "ProcessMemory.h"
#include "ProjectFeedPage.h"
#include "ProjectFrame/PrjContent/PrjContent.h"
#include "SampleStandIn.h"
#include "Spread.h"
#include "TabWidget.h"
#include "Task/TaskUI.h"
#include "Task/TaskUIImpl.h"
#include "Task/ViewTaskDlg.h"
#include "WriteFile.h"

#include "pb_hxr.pb.h"

#include <google/protobuf/text_format.h>

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 kDeadlineMs = 45000;
constexpr long kMemoryCapKib = 4L * 1024 * 1024;
// How long the last page of a walk shows before the run ends: its pictures
// come meanwhile.
constexpr int kShownMs = 5000;
// How long the opened task shows the end of its information before its work
// flow.
constexpr int kTaskInfoMs = 1500;
// The records of the feed's first page.
constexpr int kFeedPage = 30;
constexpr double kAimAboveMb = 300;
constexpr qint64 kAimGapMs = 200;
const char kProject[] = "1001";
const char kGroup[] = "1001_77";
const char kTask[] = "1001_t101";

enum class Walk { Feed, Task };

// The child's measure: the window's thread ticks a timer; the watch
// (ChildRun.h) ends the run at the memory cap or the deadline.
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
        m_watch = std::make_unique<kxbench::ChildWatch>(kMemoryCapKib, kDeadlineMs,
                                                        [this](const char* limit) { finish(limit); });
    }

    // Prints the figures and ends the program at once.
    [[noreturn]] void finish(const char* stopped)
    {
        const qint64 now = m_clock.elapsed();
        const qint64 longest = std::max<qint64>(m_longest, now - m_lastTick);
        std::printf("result gap_ms=%lld peak_kib=%ld feed=%d task=%d stopped=%s ms=%lld\n",
                    static_cast<long long>(longest), kxtest::peakResidentKib(), m_feedShown.load() ? 1 : 0,
                    m_taskShown.load() ? 1 : 0, stopped, static_cast<long long>(now));
        std::fflush(stdout);
        ::_exit(0);
    }

    void feedShown() { m_feedShown = true; }
    void taskShown() { m_taskShown = true; }

private:
    QElapsedTimer m_clock;
    std::atomic<qint64> m_lastTick{0};
    std::atomic<qint64> m_longest{0};
    std::atomic<bool> m_feedShown{false};
    std::atomic<bool> m_taskShown{false};
    std::unique_ptr<kxbench::ChildWatch> m_watch;
};

Meter g_meter;
bool g_programChild = false;
Walk g_walk = Walk::Feed;

template <typename T>
T* visibleOfClass(const std::function<bool(T*)>& wanted = [](T*) { return true; })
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

TaskUIImpl* shownTaskPage()
{
    PrjContent* content = visibleOfClass<PrjContent>();
    auto* frame = content ? qobject_cast<TaskUI*>(content->taskPage()) : nullptr;
    return frame && frame->isVisible() ? frame->page() : nullptr;
}

// One step of a walk: once ready says so (asked every 20 ms), act runs.
struct Step
{
    std::function<bool()> ready;
    std::function<void()> act;
};

void runSteps(std::vector<Step> steps)
{
    auto* poll = new QTimer(qApp);
    auto next = std::make_shared<std::size_t>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, next, steps = std::move(steps)] {
        if (*next >= steps.size() || !steps[*next].ready())
            return;
        const Step& step = steps[(*next)++];
        if (*next == steps.size())
            poll->stop();
        step.act();
    });
    poll->start(20);
}

const auto kEnd = [] { g_meter.finish("none"); };

// Signs in, enters the project from the home page, waits for its feed and
// then walks on as g_walk says.
void walk()
{
    whenLoginPageShows([](QWidget* page) {
        g_meter.start();
        // After this turn of the loop: the sign-in runs loops of its own.
        QTimer::singleShot(0, page, [page] { signInOn(page, QStringLiteral("13800010001"), QStringLiteral("sample")); });
    });
    const auto projectTile = [] {
        return visibleOfClass<ProjectOverview>(
            [](ProjectOverview* t) { return t->projectId() == QLatin1String(kProject); });
    };
    std::vector<Step> steps{
        {[projectTile] { return projectTile() != nullptr; },
         [projectTile] {
             ProjectOverview* tile = projectTile();
             QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
         }},
        {[] { return visibleOfClass<ProjectFeedPage>([](ProjectFeedPage* feed) { return !feed->isEmpty(); }); },
         [] {
             g_meter.feedShown();
             if (g_walk == Walk::Feed) {
                 QTimer::singleShot(kShownMs, kEnd);
                 return;
             }
             PrjContent* content = visibleOfClass<PrjContent>();
             content->tabWidget()->setCurrentWidget(content->taskPage());
         }},
    };
    if (g_walk == Walk::Task) {
        steps.push_back({[] { return shownTaskPage() && shownTaskPage()->calendar()->note(QLatin1String(kTask)); },
                         [] {
                             // After this turn of the loop: the dialog runs a loop of its own.
                             TaskUIImpl* page = shownTaskPage();
                             QTimer::singleShot(0, page, [page] {
                                 page->onNoteOpened(QLatin1String(kTask), page->calendar()->note(QLatin1String(kTask)));
                             });
                         }});
        steps.push_back({[] { return visibleOfClass<ViewTaskDlg>() != nullptr; },
                         [] {
                             // Its attachments are fetched as they come into sight.
                             ViewTaskDlg* dialog = visibleOfClass<ViewTaskDlg>();
                             QScrollBar* bar = qobject_cast<QScrollArea*>(dialog->details())->verticalScrollBar();
                             bar->setValue(bar->maximum());
                             QTimer::singleShot(kTaskInfoMs, dialog, [dialog] {
                                 dialog->onSwitchInfoOrFlow();
                                 g_meter.taskShown();
                                 QTimer::singleShot(kShownMs, kEnd);
                             });
                         }});
    }
    runSteps(std::move(steps));
}

void hookProgram()
{
    if (g_programChild)
        walk();
}
Q_COREAPP_STARTUP_FUNCTION(hookProgram)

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

// --- the worlds ------------------------------------------------------------

// What a world's pictures are; empty parts leave the sample's.
struct Pictures
{
    // Every picture the store does not hold: every avatar.
    QByteArray standIn;
    // What the sample's pictures become, in turn.
    std::vector<QByteArray> stored;
    // Every attachment of kTask and of its reports.
    QByteArray tiles;
};

struct Kind
{
    QString name;
    Walk walk;
    std::function<Pictures()> pictures;
    // The most each ratio against the sample may be; 0: no aim.
    double ratioAim = 0;
};

constexpr double kAimRatio = 1.5;

const char kSample[] = "sample";

std::vector<Kind> allKinds()
{
    std::vector<Kind> kinds{
        {QStringLiteral("bombs"), Walk::Feed,
         [] {
             return Pictures{PictureBombs::png({20000, 20000}),
                             {PictureBombs::png({30000, 30000}), PictureBombs::jpeg({30000, 30000})},
                             {}};
         },
         kAimRatio},
        {QStringLiteral("noise"), Walk::Feed,
         [] {
             const QByteArray noise = noisePicture();
             return Pictures{noise, {noise}, {}};
         },
         kAimRatio},
    };
    for (const kxbench::CostlyPicture& picture : kxbench::costlyPictures()) {
        const auto make = picture.make;
        kinds.push_back({QStringLiteral("avatars:") + QLatin1String(picture.name), Walk::Feed,
                         [make] { return Pictures{make(), {}, {}}; }});
        kinds.push_back({QStringLiteral("tiles:") + QLatin1String(picture.name), Walk::Task,
                         [make] { return Pictures{{}, {}, make()}; }});
    }
    return kinds;
}

template <typename Message>
bool readText(const QString& path, Message& message)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
           && google::protobuf::TextFormat::ParseFromString(file.readAll().toStdString(), &message);
}

template <typename Message>
bool writeText(const QString& path, const Message& message)
{
    std::string text;
    return google::protobuf::TextFormat::PrintToString(message, &text)
           && kxbench::writeFile(path, QByteArray::fromStdString(text));
}

// Fills the first page of kGroup's feed in the sample at folder: text
// records of the project's members, one after another, after the sample's.
bool fillFeedPage(const QString& folder)
{
    pb_clt_t_user page, groups, members;
    const QString pagePath = folder + QStringLiteral("/feed/514.txt");
    const QString groupsPath = folder + QStringLiteral("/feed/805.txt");
    if (!readText(pagePath, page) || !readText(groupsPath, groups)
        || !readText(folder + QStringLiteral("/backend/786-%1.txt").arg(QLatin1String(kProject)), members)
        || page.f_im_msg().f_group_id() != kGroup || page.f_im_msg().f_msg().empty() || members.f_prj_user().empty())
        return false;
    auto& records = *page.mutable_f_im_msg()->mutable_f_msg();
    const auto text = std::find_if(records.begin(), records.end(),
                                   [](const pb_im_t_msg_item& record) { return record.f_msg_type() == 5; });
    if (text == records.end())
        return false;
    const pb_im_t_msg_item model = *text;
    for (int i = 0; records.size() < kFeedPage; ++i) {
        const int seq = records.Get(records.size() - 1).f_msg_seq_id() + 1;
        const int time = records.Get(records.size() - 1).f_send_time() + 600;
        const pb_prj_t_user& sender = members.f_prj_user(i % members.f_prj_user_size());
        pb_im_t_msg_item& record = *records.Add();
        record = model;
        record.set_f_msg_seq_id(seq);
        record.set_f_msg_id("m-" + std::to_string(seq));
        record.set_f_send_time(time);
        record.set_f_sender_id(sender.f_uid());
        record.set_f_sender_name(sender.f_name());
    }
    bool grouped = false;
    for (pb_clt_t_group_item& group : *groups.mutable_f_prj_record_group()->mutable_f_im_group()) {
        if (group.f_group_id() == kGroup) {
            group.set_f_seq(records.Get(records.size() - 1).f_msg_seq_id());
            grouped = true;
        }
    }
    return grouped && writeText(pagePath, page) && writeText(groupsPath, groups);
}

// Makes every attachment of kTask and of its reports, in the sample at
// folder, a picture: picture, under a key of its own among the objects.
bool pictureEveryTile(const QString& folder, const QByteArray& picture)
{
    QDirIterator files(folder + QStringLiteral("/tasks"), {QStringLiteral("*.txt")}, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        pb_prj_t_task_details details;
        if (!readText(path, details) || details.f_task().f_task_id() != kTask)
            continue;
        const auto toPicture = [&](pb_prj_t_base_file& attachment) {
            pb_im_t_msg_attach& file = *attachment.mutable_f_baseinfo();
            const QString name = QFileInfo(QString::fromStdString(file.f_attach_name())).completeBaseName()
                                 + QStringLiteral(".png");
            const QString key = QStringLiteral("file/%1.png")
                                    .arg(QString::fromLatin1(
                                        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex()));
            file.set_f_attach_name(name.toStdString());
            file.set_f_attach_type(2);
            file.set_f_attach_url(key.toStdString());
            file.set_f_attach_size(picture.size());
            return kxbench::writeFile(folder + QStringLiteral("/objects/") + key, picture);
        };
        bool written = true;
        for (pb_prj_t_base_file& attachment : *details.mutable_f_task()->mutable_f_attach_list())
            written = written && toPicture(attachment);
        for (pb_prj_t_task_report& report : *details.mutable_f_report_list())
            for (pb_prj_t_base_file& attachment : *report.mutable_f_attach_list())
                written = written && toPicture(attachment);
        return written && writeText(path, details);
    }
    return false;
}

// A program folder with a copy of the sample world served by the stand-ins,
// its feed's first page filled, the pictures of the kind in place of the
// sample's.
class World
{
public:
    explicit World(const Pictures& pictures)
    {
        const QString sample = m_sample.filePath(QStringLiteral("sample"));
        if (!kxbench::layOutDemoFolder(QStringLiteral(KX_PROGRAM_DIR), m_folder.path())
            || !kxbench::copyTree(QStringLiteral(KX_SAMPLE_DIR), sample) || !fillFeedPage(sample))
            return;
        const QString objects = sample + QStringLiteral("/objects");
        if (!pictures.tiles.isEmpty() && !pictureEveryTile(sample, pictures.tiles))
            return;
        if (!pictures.stored.empty()) {
            size_t next = 0;
            QDirIterator files(objects, {"*.jpg", "*.jpeg", "*.png", "*.bmp", "*.gif"}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext())
                if (!kxbench::writeFile(files.next(), pictures.stored[next++ % pictures.stored.size()]))
                    return;
        }
        QStringList storeArguments;
        if (!pictures.standIn.isEmpty()) {
            const QString standIn = m_sample.filePath(QStringLiteral("stand-in"));
            if (!kxbench::writeFile(standIn, pictures.standIn))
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
    QTemporaryDir m_sample;
    std::unique_ptr<SampleStandIn> m_backend;
    std::unique_ptr<SampleStandIn> m_store;
    std::unique_ptr<SampleStandIn> m_http;
    bool m_ready = false;
};

// --- the parent ------------------------------------------------------------

struct Figures
{
    long long gapMs = -1;
    long peakKib = -1;
    bool stopped = false;
    QByteArray line;
};

QString logPath()
{
    return QDir::tempPath() + QStringLiteral("/program.log");
}

// One walk of a fresh program in a world of pictures laid out afresh;
// gapMs -1 when it could not run.
Figures measure(const Pictures& pictures, Walk walk)
{
    Figures figures;
    const World world(pictures);
    if (!world.ready()) {
        figures.line = "the world could not be laid out or its stand-ins started";
        return figures;
    }
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QTemporaryDir temp;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX_PROGRAM_DIR"), world.folder());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    const kxbench::ChildRun child = kxbench::runChild(
        {QStringLiteral("--child=program"),
         walk == Walk::Task ? QStringLiteral("--walk=task") : QStringLiteral("--walk=feed")},
        environment, kDeadlineMs, logPath());
    // What the program kept of its downloads: a world whose pictures never
    // arrive would measure nothing (a refused picture is not kept).
    qint64 keptBytes = 0;
    QDirIterator kept(temp.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (kept.hasNext()) {
        kept.next();
        keptBytes += kept.fileInfo().size();
    }
    const kxbench::ChildFigures& result = child.figures;
    if (result.isEmpty()) {
        figures.line = QByteArray("no result: the program ") + kxbench::childEndingName(child.ending);
        return figures;
    }
    figures.gapMs = result.value("gap_ms").toLongLong();
    figures.peakKib = result.value("peak_kib").toLong();
    figures.stopped = result.value("stopped") != "none";
    for (auto field = result.begin(); field != result.end(); ++field)
        figures.line += field.key() + '=' + field.value() + ' ';
    figures.line += "kept_kib=" + QByteArray::number(keptBytes / 1024);
    return figures;
}

// What the rounds gave one world against the sample on the same walk.
struct Rounds
{
    std::vector<double> aboveMb;
    std::vector<double> peakRatios;
    std::vector<qint64> gapsMs;
    std::vector<double> gapRatios;
    int stopped = 0;
};

const char* walkName(Walk walk)
{
    return walk == Walk::Task ? "task" : "feed";
}

void report(const std::vector<Kind>& kinds, std::map<QString, Rounds>& rounds,
            const std::map<Walk, std::vector<long>>& samplePeaks, const std::map<Walk, std::vector<qint64>>& sampleGaps)
{
    std::printf("\nmedians of the rounds; peak: the program's peak resident memory, above the sample's on the same "
                "walk in the same round (aims: within %.0f MB, a median longest gap of at most %lld ms; bombs and "
                "noise: both ratios within %.1f)\n",
                kAimAboveMb, static_cast<long long>(kAimGapMs), kAimRatio);
    for (const Walk walk : {Walk::Feed, Walk::Task}) {
        const kxbench::Spread<qint64> gaps = kxbench::spreadOf(sampleGaps.at(walk));
        std::printf("%-24s %-4s peak %6.0f MB, longest gap %5lld ms (at most %lld ms)\n", kSample, walkName(walk),
                    kxbench::median(samplePeaks.at(walk)) / 1024.0, static_cast<long long>(gaps.median),
                    static_cast<long long>(gaps.highest));
    }
    for (const Kind& kind : kinds) {
        Rounds& r = rounds[kind.name];
        const kxbench::Spread<qint64> gaps = kxbench::spreadOf(r.gapsMs);
        const double above = kxbench::median(r.aboveMb);
        const double peakRatio = kxbench::median(r.peakRatios);
        const double gapRatio = kxbench::median(r.gapRatios);
        const bool beyondRatio = kind.ratioAim > 0 && (peakRatio > kind.ratioAim || gapRatio > kind.ratioAim);
        const bool beyond = above > kAimAboveMb || gaps.median > kAimGapMs || r.stopped > 0 || beyondRatio;
        std::printf("%-24s %-4s peak %+6.0f MB (x%.2f), longest gap %5lld ms (at most %lld ms, x%.2f)%s%s\n",
                    qPrintable(kind.name), walkName(kind.walk), above, peakRatio,
                    static_cast<long long>(gaps.median), static_cast<long long>(gaps.highest), gapRatio,
                    r.stopped ? qPrintable(QStringLiteral(", stopped in %1 of %2 rounds")
                                               .arg(r.stopped)
                                               .arg(r.gapsMs.size()))
                              : "",
                    beyond ? "  (beyond the aim)" : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    const kxbench::BenchStart start(argc, argv, 3);
    const int rounds = start.rounds();
    const char* child = nullptr;
    QStringList chosen;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            child = argv[i] + 8;
        else if (std::strcmp(argv[i], "--walk=task") == 0)
            g_walk = Walk::Task;
        else if (std::strncmp(argv[i], "--kinds=", 8) == 0)
            chosen = QString::fromLatin1(argv[i] + 8).split(QLatin1Char(','));
    }
    if (child) {
        g_programChild = true;
        int programArgc = 1;
        return runVequa(programArgc, argv);
    }

    QApplication application(argc, argv);
    ::umask(022);
    std::vector<Kind> kinds;
    for (const Kind& kind : allKinds())
        if (chosen.isEmpty() || chosen.contains(kind.name))
            kinds.push_back(kind);
    std::map<QString, Pictures> pictures;
    for (const Kind& kind : kinds)
        pictures[kind.name] = kind.pictures();
    std::printf("the programs' log: %s\n", qPrintable(logPath()));

    std::map<QString, Rounds> figures;
    std::map<Walk, std::vector<long>> samplePeaks;
    std::map<Walk, std::vector<qint64>> sampleGaps;
    for (int round = 1; round <= rounds; ++round) {
        std::map<Walk, Figures> sample;
        for (const Walk walk : {Walk::Feed, Walk::Task}) {
            sample[walk] = measure(Pictures(), walk);
            std::printf("round %d %s %s: %s\n", round, kSample, walkName(walk), sample[walk].line.constData());
            if (sample[walk].gapMs < 0 || sample[walk].stopped) {
                std::fprintf(stderr, "the sample's %s walk did not end\n", walkName(walk));
                return 1;
            }
            samplePeaks[walk].push_back(sample[walk].peakKib);
            sampleGaps[walk].push_back(sample[walk].gapMs);
        }
        for (const Kind& kind : kinds) {
            const Figures run = measure(pictures[kind.name], kind.walk);
            std::printf("round %d %s %s: %s\n", round, qPrintable(kind.name), walkName(kind.walk),
                        run.line.constData());
            std::fflush(stdout);
            if (run.gapMs < 0) {
                std::fprintf(stderr, "the %s run reported nothing\n", qPrintable(kind.name));
                return 1;
            }
            const Figures& base = sample[kind.walk];
            Rounds& r = figures[kind.name];
            r.aboveMb.push_back(double(run.peakKib - base.peakKib) / 1024);
            r.peakRatios.push_back(double(run.peakKib) / double(base.peakKib));
            r.gapsMs.push_back(run.gapMs);
            r.gapRatios.push_back(double(run.gapMs) / double(std::max(1LL, base.gapMs)));
            r.stopped += run.stopped ? 1 : 0;
        }
        std::fflush(stdout);
    }
    report(kinds, figures, samplePeaks, sampleGaps);
    return 0;
}
