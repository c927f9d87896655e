// A burst of records pushed to the shown project feed, one push each, from the
// fake backend: 200 project changes whose address is 10,000 characters long,
// and 600 records of every kind whose texts are as long. Measured: from the
// first push sent to the page showing the newest 30 records. Baseline, in the
// same run: decoding the same pushes and laying out the newest 30 of them in
// plain word-wrapped labels of a page as wide (the least any client does with
// them). Prints the median ratio of paired rounds (--rounds=N, 3 by default)
// and the longest time the event loop stood still while a burst came in,
// which a person feels as a window that does not answer (aim: 200 ms).
#include "FeedTestEnvironment.h"

#include "BenchStart.h"
#include "EventLoopGaps.h"
#include "LongestGaps.h"
#include "PairedRounds.h"
#include "WaitUntil.h"
#include "details/DynamicPage.h"
#include "details/PageViewScrollArea.h"
#include "details/SingleDynamicWdt.h"
#include "details/SummaryInfoWdt.h"

#include "ProjectFeedPage.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTextCodec>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using feedsamples::RecordKind;
using feedtest::FeedTestEnvironment;

constexpr int kTextLength = 10000;
constexpr int kPageSize = PageViewScrollArea::kPageSize;
constexpr int kHeldBefore = 75; // the group's records before the burst
const QSize kPageArea(1100, 900);

struct Burst
{
    std::string title;
    int count;
    bool mixed;
    std::vector<QByteArray> pushes;
    std::vector<qint64> gapsMs; // the longest gap of each measured run
};

void makePushes(Burst& burst)
{
    for (int seq = kHeldBefore + 1; seq <= kHeldBefore + burst.count; ++seq) {
        const RecordKind kind = burst.mixed ? RecordKind(seq % 6) : RecordKind::ProjectChange;
        burst.pushes.push_back(
            feedsamples::bytesOf(feedsamples::pushedRecord(kind, seq, kTextLength, 1766000000 + seq)));
    }
}

QString summaryOf(const SingleDynamicWdt* entry)
{
    return entry->header()->findChild<QLabel*>(QStringLiteral("SummaryInfoWdt_Summary"))->text();
}

// The burst's newest page: its first and last records on top and at the bottom.
bool showsNewestPage(const DynamicPage& list, const Burst& burst)
{
    const int last = kHeldBefore + burst.count;
    const QList<SingleDynamicWdt*>& entries = list.entries();
    return entries.size() == kPageSize && !list.isBuilding()
           && summaryOf(entries.first()).startsWith(QStringLiteral("#%1 ").arg(last))
           && summaryOf(entries.last()).startsWith(QStringLiteral("#%1 ").arg(last - kPageSize + 1));
}

void feedPage(benchmark::State& state, Burst& burst)
{
    for (auto _ : state) {
        state.PauseTiming();
        FeedTestEnvironment::setGroup(kHeldBefore);
        auto page = std::make_unique<ProjectFeedPage>(true);
        page->resize(kPageArea);
        page->show();
        page->setProjUserId(feedsamples::kProjectId, feedsamples::kUserId);
        auto* list = page->scrollArea()->findChild<DynamicPage*>();
        page->fetchMoreDynData(true, true);
        if (!waitUntil([&] { return list->entries().size() == kPageSize; }, 60000)) {
            state.SkipWithError("the page before the burst did not come");
            break;
        }
        state.ResumeTiming();

        for (const QByteArray& push : burst.pushes)
            FeedTestEnvironment::backend().push(push);
        EventLoopGaps gaps;
        const bool shown = waitUntil([&] { return showsNewestPage(*list, burst); }, 300000);

        state.PauseTiming();
        burst.gapsMs.push_back(gaps.longestMs());
        page.reset();
        waitUntil(queuedEventsHaveRun()); // what the page posted and left for deletion goes now
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the burst did not reach the page");
            break;
        }
    }
}

void plainLabels(benchmark::State& state, const Burst& burst)
{
    const QString text = feedsamples::recordText(1000); // as far as an entry shows it
    for (auto _ : state) {
        state.PauseTiming();
        QScrollArea view;
        view.setWidgetResizable(true);
        auto* list = new QWidget;
        auto* layout = new QVBoxLayout(list);
        view.setWidget(list);
        view.resize(kPageArea);
        view.show();
        state.ResumeTiming();

        std::vector<pb_clt_t_user> decoded(burst.pushes.size());
        for (size_t i = 0; i < burst.pushes.size(); ++i)
            decoded[i].ParseFromArray(burst.pushes[i].constData(), burst.pushes[i].size());
        for (size_t i = decoded.size(); i-- > decoded.size() - kPageSize;) {
            const pb_im_t_msg_item& item = decoded[i].f_im_msg().f_msg(0);
            for (const QString& shown : {QString::fromStdString(item.f_msg_body()).left(1000), text}) {
                auto* label = new QLabel(shown.toHtmlEscaped(), list);
                label->setTextFormat(Qt::RichText);
                label->setWordWrap(true);
                layout->addWidget(label);
            }
        }
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list->sizeHint());
    }
}

int runCases(int rounds)
{
    std::vector<Burst> bursts = {{"200 long project changes", 200, false, {}, {}},
                                 {"600 long records of every kind", 600, true, {}, {}}};
    kxbench::PairedRounds pairs;
    for (Burst& burst : bursts) {
        makePushes(burst);
        const std::string name = std::to_string(burst.count) + (burst.mixed ? "_mixed" : "_project_changes");
        pairs.add(burst.title + ": feed / plain labels", "plain_labels_" + name,
                  [&burst](benchmark::State& state) { plainLabels(state, burst); }, "feed_page_" + name,
                  [&burst](benchmark::State& state) { feedPage(state, burst); },
                  [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(1); });
    }
    pairs.registerRounds(rounds);
    pairs.runAndReport();
    for (const Burst& burst : bursts)
        kxbench::printLongestGaps(burst.title, burst.gapsMs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const kxbench::BenchStart start(argc, argv, 3);
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The feed tests' world: a program folder, the fake backend serving the
    // project's group and pages, and the content host.
    FeedTestEnvironment world;
    world.SetUp();
    if (::testing::Test::HasFatalFailure()) {
        std::fprintf(stderr, "the fake backend and the program folder could not be set up\n");
        return 1;
    }
    const int code = runCases(start.rounds());
    world.TearDown();
    benchmark::Shutdown();
    return code;
}
