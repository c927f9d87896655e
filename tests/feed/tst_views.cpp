// The feed page, its page navigation and the entry list: which page buttons
// show, how the list caps and orders its entries, and the views over the
// real controller and the fake backend.
#include "FeedTestEnvironment.h"

#include "EventLoopGaps.h"
#include "WaitUntil.h"
#include "details/DynDataController.h"
#include "details/DynamicPage.h"
#include "details/GotoPageFrm.h"
#include "details/PageNavigateWdt.h"
#include "details/PageViewScrollArea.h"
#include "details/SDynData.h"
#include "details/SingleDynamicWdt.h"
#include "details/SummaryInfoWdt.h"

#include "DynScrollArea.h"
#include "ProjectFeedPage.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "VQLineEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QValidator>
#include <QWheelEvent>

#include <memory>
#include <vector>

namespace {

using feedtest::FeedTestEnvironment;

// Tests the paginated feed in two layers. PageNavigateWdt and DynamicPage are driven alone with
// hand-built records, and ProjectFeedPage and DynScrollArea run against the shared environment,
// whose fake backend serves a group of chosen size and can push new records. The helpers read
// state the way a user sees it: the visible page buttons with their ellipses, the selected button
// by its highlight colour, and each entry's summary label. The view tests wait with waitUntil
// because fetches are answered through the event loop, and FeedViewTest resets the served groups
// and the backend first.
auto* const environment = ::testing::AddGlobalTestEnvironment(new FeedTestEnvironment);

// Page buttons as the user sees them: "1 … 3 4 5 …" with the ellipses.
QString visibleButtons(const PageNavigateWdt& navigation)
{
    // The string is joined in screen order: index 0 is the first page, then the left ellipsis,
    // indexes 1 to kButtonCount - 2, the right ellipsis, and index 8 read as the last page.
    QStringList shown;
    const QList<VQButton*>& buttons = navigation.pageButtons();
    // isHidden is checked rather than visibility, so the result holds for a navigation that was
    // never shown.
    auto add = [&shown](QWidget* widget, const QString& text) {
        if (!widget->isHidden())
            shown << text;
    };
    add(buttons.at(0), buttons.at(0)->text());
    add(navigation.leftEllipsis(), QStringLiteral("…"));
    for (int i = 1; i < PageNavigateWdt::kButtonCount - 1; ++i)
        add(buttons.at(i), buttons.at(i)->text());
    add(navigation.rightEllipsis(), QStringLiteral("…"));
    add(buttons.at(8), buttons.at(8)->text());
    return shown.join(QLatin1Char(' '));
}

QString selectedButton(const PageNavigateWdt& navigation)
{
    // The selected page is known only by the highlight colour #e3edf6 in its stylesheet. The first
    // visible match is returned, or an empty string when none matches.
    for (VQButton* button : navigation.pageButtons()) {
        if (!button->isHidden() && button->styleSheet().contains(QLatin1String("#e3edf6")))
            return button->text();
    }
    return QString();
}

TEST(FeedNavigation, PageButtonsForTheCurrentPage)
{
    // The total is a record count, and the cases imply 30 per page: 61 gives 3 pages, 270 gives 9
    // and 600 gives 20. Up to nine pages show every button. Beyond that, the middle window follows
    // the current page, with an ellipsis on each side that is cut: for 600 at page 6 it shows 3 to
    // 9 between two ellipses, and from page 16 the window runs to 20.
    const struct
    {
        int total;
        int page;
        const char* buttons;
        bool previous;
        bool next;
    } cases[] = {
        {61, 1, "1 2 3", false, true},
        {61, 3, "1 2 3", true, false},
        {270, 9, "1 2 3 4 5 6 7 8 9", true, false},
        {600, 5, "1 2 3 4 5 6 7 8 … 20", true, true},
        {600, 6, "1 … 3 4 5 6 7 8 9 … 20", true, true},
        {600, 16, "1 … 13 14 15 16 17 18 19 20", true, true},
        {600, 20, "1 … 13 14 15 16 17 18 19 20", true, false},
    };
    for (const auto& c : cases) {
        PageNavigateWdt navigation(nullptr);
        navigation.setTotalCount(c.total);
        // The spy is created after setTotalCount, so the single signal counted comes from
        // onGotoPage.
        QSignalSpy changed(&navigation, &PageNavigateWdt::pageChanged);
        navigation.onGotoPage(c.page);
        EXPECT_EQ(visibleButtons(navigation), QString::fromUtf8(c.buttons)) << c.total << " page " << c.page;
        EXPECT_EQ(selectedButton(navigation), QString::number(c.page)) << c.total << " page " << c.page;
        EXPECT_EQ(navigation.previousButton()->isEnabled(), c.previous) << c.page;
        EXPECT_EQ(navigation.nextButton()->isEnabled(), c.next) << c.page;
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.first().first().toInt(), c.page);
    }
}

TEST(FeedNavigation, NoPagesBeforeTheTotalAndNoStepsPastTheEnds)
{
    PageNavigateWdt navigation(nullptr);
    // Before any total is set, not even page 1 is shown.
    EXPECT_EQ(visibleButtons(navigation), QString());
    QSignalSpy changed(&navigation, &PageNavigateWdt::pageChanged);

    navigation.setTotalCount(61);
    // Previous emits nothing on page 1. Two Next clicks reach page 3 of 3, and a further Next
    // emits nothing, so the count stays at two.
    navigation.onPreviousPage();
    EXPECT_EQ(changed.count(), 0) << "Previous on page 1";
    navigation.nextButton()->click();
    navigation.nextButton()->click();
    EXPECT_EQ(navigation.currentPage(), 3);
    navigation.onNextPage();
    EXPECT_EQ(changed.count(), 2) << "Next on the last page";
    // With three pages, index 1 holds page 2.
    navigation.pageButtons().at(1)->click();
    EXPECT_EQ(navigation.currentPage(), 2);
    navigation.previousButton()->click();
    EXPECT_EQ(navigation.currentPage(), 1);

    // reset hides every button and goes back to page 1.
    navigation.reset();
    EXPECT_EQ(visibleButtons(navigation), QString());
    EXPECT_EQ(navigation.currentPage(), 1);
}

TEST(FeedNavigation, TheGoToBoxTakesPagesFromOne)
{
    PageNavigateWdt navigation(nullptr);
    navigation.setTotalCount(600);
    QSignalSpy changed(&navigation, &PageNavigateWdt::pageChanged);
    GotoPageFrm* box = navigation.gotoFrame();
    // Pages that do not exist are told of in a notice, and nothing changes:
    // the screenshot tests, with the notice's Chinese text.
    for (const char* typed : {"7", "20", "1"}) {
        // The last page, a middle page and the first page are each accepted and emit exactly once.
        changed.clear();
        box->edit()->setText(QString::fromLatin1(typed));
        box->button()->click();
        const int page = QByteArray(typed).toInt();
        ASSERT_EQ(changed.count(), 1) << typed;
        EXPECT_EQ(changed.first().first().toInt(), page);
        EXPECT_EQ(navigation.currentPage(), page) << typed;
        EXPECT_EQ(selectedButton(navigation), QString::number(page)) << typed;
        EXPECT_EQ(box->edit()->text(), QString::fromLatin1(typed)) << "the box keeps its text";
    }
    // Enter goes as the button does; a held one goes once, not on each repeat.
    for (const bool repeat : {false, true}) {
        changed.clear();
        box->edit()->setText(QStringLiteral("5"));
        // The last constructor argument is autorepeat: a repeated Return must not emit again while
        // the first press still emits once.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        QApplication::sendEvent(box->edit(), &enter);
        EXPECT_EQ(changed.count(), repeat ? 0 : 1) << "repeat " << repeat;
    }
}

// Records for the entry list: no sender, so no avatar is fetched.
std::vector<std::unique_ptr<SDynData>> makeRecords(int firstSeq, int count, qint64 newestTime, int step = -60)
{
    // Records get consecutive seqIds from firstSeq and content r followed by the seqId. Their
    // times fall by step seconds from newestTime, so with the default of -60 the third record is
    // 120 seconds older.
    std::vector<std::unique_ptr<SDynData>> records;
    for (int i = 0; i < count; ++i) {
        auto record = std::make_unique<SDynData>(SDynData::Text);
        record->seqId = firstSeq + i;
        record->content = QStringLiteral("r%1").arg(firstSeq + i);
        record->time = QDateTime::fromSecsSinceEpoch(newestTime + qint64(step) * i);
        records.push_back(std::move(record));
    }
    return records;
}

QList<SDynData*> pointers(const std::vector<std::unique_ptr<SDynData>>& records)
{
    // The returned list only points into the vector, which keeps owning the records.
    QList<SDynData*> list;
    for (const auto& record : records)
        list << record.get();
    return list;
}

QString summaryOf(const SingleDynamicWdt* entry)
{
    // The summary label is found by object name inside the entry's header.
    return entry->header()->findChild<QLabel*>(QStringLiteral("SummaryInfoWdt_Summary"))->text();
}

QStringList summaries(const DynamicPage& page)
{
    QStringList texts;
    for (const SingleDynamicWdt* entry : page.entries())
        texts << summaryOf(entry);
    return texts;
}

TEST(FeedEntryList, FiveHundredEntriesAtMostTrimmedAtTheFarEnd)
{
    // 490 records are shown and 30 more are added, so 520 entries are trimmed to kMaxEntries, 500
    // here, at the end away from the new ones. Backward, the 30 go below and r0 to r19 leave the
    // top, leaving r20 to r519. Forward, r490 to r519 go on top in list order and r470 to r489
    // leave the bottom, so r469 ends the list.
    const struct
    {
        bool backward;
        const char* first;
        const char* last;
    } cases[] = {
        {true, "r20", "r519"},  // older records go below: the top ones go
        {false, "r490", "r469"}, // newer records go on top: the bottom ones go
    };
    for (const auto& c : cases) {
        DynamicPage page(nullptr);
        const auto shown = makeRecords(0, 490, 2000000000);
        page.addDynInfo(pointers(shown), true);
        ASSERT_EQ(page.entries().size(), 490);
        const auto more = makeRecords(490, 30, c.backward ? 1000000000 : 2100000000);
        page.addDynInfo(pointers(more), c.backward);
        const QStringList texts = summaries(page);
        ASSERT_EQ(texts.size(), DynamicPage::kMaxEntries) << c.backward;
        EXPECT_EQ(texts.first(), QString::fromLatin1(c.first)) << c.backward;
        EXPECT_EQ(texts.last(), QString::fromLatin1(c.last)) << c.backward;
        EXPECT_EQ(page.pooledCount(), 0) << "the removed widgets were reused";

        // A trimmed record does not come back (and takes no entry's place);
        // one without a sequence number always comes.
        const auto again = makeRecords(c.backward ? 0 : 489, 1, 1500000000);
        // The record added again is r0 when going backward, trimmed off the top, or r489 when
        // going forward, trimmed off the bottom. It has a seqId, so the list stays unchanged.
        page.addDynInfo(pointers(again), true);
        EXPECT_EQ(summaries(page), texts);
        // With seqId -1 the record is never treated as already seen. Adding it twice appends two
        // entries while the count stays at 500, and the last two summaries are its content.
        again.front()->seqId = -1;
        page.addDynInfo(pointers(again), true);
        page.addDynInfo(pointers(again), true);
        ASSERT_EQ(page.entries().size(), DynamicPage::kMaxEntries);
        EXPECT_EQ(summaries(page).mid(498), (QStringList{again.front()->content, again.front()->content}));
    }
}

TEST(FeedEntryList, NewerRecordsGoOnTopInListOrderAndTheTimeRangeWidens)
{
    // Older records added backward sit below. Newer records added forward go on top in their own
    // order, not reversed. The range widens to 1765600000 at the top and 1765500000 - 120 at the
    // bottom, which is the time of the third older record.
    DynamicPage page(nullptr);
    EXPECT_TRUE(page.isEmpty());
    const auto older = makeRecords(1, 3, 1765500000);
    page.addDynInfo(pointers(older), true);
    const auto newer = makeRecords(10, 2, 1765600000);
    page.addDynInfo(pointers(newer), false);
    EXPECT_EQ(summaries(page), (QStringList{"r10", "r11", "r1", "r2", "r3"}));
    EXPECT_EQ(page.newestTime().toSecsSinceEpoch(), 1765600000);
    EXPECT_EQ(page.oldestTime().toSecsSinceEpoch(), 1765500000 - 120);

    // A null pointer in the list is skipped without adding an entry.
    page.addDynInfo({nullptr}, true);
    EXPECT_EQ(page.entries().size(), 5);

    // A reset also forgets the seqIds already shown, so the same three records can be added again.
    page.onResetDynData();
    EXPECT_TRUE(page.isEmpty());
    page.addDynInfo(pointers(older), true);
    EXPECT_EQ(page.entries().size(), 3) << "a reset forgets what was shown";
}

// The parser gives one file record per attachment of a message, all with the
// message's sequence number; the list shows each of them.
TEST(FeedEntryList, EveryFileOfAMessageIsShown)
{
    DynamicPage page(nullptr);
    std::vector<std::unique_ptr<SDynData>> files;
    // All three records share seqId 74, and the third repeats the second's name and url, so only
    // two entries result.
    for (const char* name : {"现场.png", "清单.xlsx", "清单.xlsx"}) {
        auto record = std::make_unique<SDynData>(SDynData::File);
        record->seqId = 74;
        record->content = QStringLiteral("发送了附件");
        record->time = QDateTime::fromSecsSinceEpoch(1765536000);
        record->data.insert("f_attach_name", QString::fromUtf8(name));
        record->data.insert("f_attach_url", QStringLiteral("file/%1").arg(QString::fromUtf8(name)));
        files.push_back(std::move(record));
    }
    page.addDynInfo(pointers(files), true);
    EXPECT_EQ(page.entries().size(), 2) << "the same file twice is one entry";
}

class FeedViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each view test starts with groups served and answered and no recorded requests. setGroup
        // then picks the group size.
        FeedTestEnvironment::serveGroups();
        FeedTestEnvironment::answerGroups(true);
        FeedTestEnvironment::backend().clear();
    }
};

TEST_F(FeedViewTest, AGroupOfSeventyFiveGivesThreePagesOfWhichTheFirstHoldsThirty)
{
    // 75 records at 30 per page give 3 pages. The first fetch is recorded as the pair (25, 50),
    // that is 75 - 50 and 50. Page 1 shows the 30 newest, from record 75 down.
    FeedTestEnvironment::setGroup(75);
    ProjectFeedPage page(true);
    page.resize(900, 700);
    page.setProjUserId(QStringLiteral("p-e2e"), feedsamples::kUserId);
    ASSERT_TRUE(waitUntil([&] { return page.navigation()->pageCount() == 3; }));
    EXPECT_EQ(visibleButtons(*page.navigation()), "1 2 3");
    EXPECT_EQ(page.getProjId(), "p-e2e");

    page.fetchMoreDynData(true, true);
    auto* list = page.scrollArea()->findChild<DynamicPage*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !list->isEmpty() && !list->isBuilding(); }));
    EXPECT_EQ(list->entries().size(), 30);
    EXPECT_EQ(summaryOf(list->entries().first()), "第75条动态");
    EXPECT_EQ(feedtest::pageRequests(), (QList<QPair<int, int>>{{25, 50}})) << "the first fetch asks for 50";

    // Page 2 is shown at once from the held records 26 to 75, so it starts at 45. After the older
    // ones are fetched, it holds 30 entries, 45 down to 16.
    page.navigation()->onGotoPage(2);
    ASSERT_FALSE(list->entries().isEmpty()) << "the page shows its first record at once";
    EXPECT_EQ(summaryOf(list->entries().first()), "第45条动态") << "records 26 to 45 are held";
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() == 30; })) << "the older ones arrive and the page is shown again";
    EXPECT_EQ(summaryOf(list->entries().first()), "第45条动态");
    EXPECT_EQ(summaryOf(list->entries().last()), "第16条动态");

    // Another project: back to page 1 of nothing until its group is known.
    page.setProjUserId(QStringLiteral("p-e2e-2"), feedsamples::kUserId);
    EXPECT_EQ(page.navigation()->currentPage(), 1);
}

TEST_F(FeedViewTest, APushReloadsTheCurrentPageAndOnPageOneClearsTheCount)
{
    // With 90 records, page 2 shows 60 down to 31. The pushed record 91 sets the new-message count
    // to 1 and reloads the current page, which shifts by one so that page 2 starts at 61.
    FeedTestEnvironment::setGroup(90);
    ProjectFeedPage page(true);
    page.resize(900, 700);
    QSignalSpy counts(&page, &ProjectFeedPage::newMsgNum);
    page.setProjUserId(feedsamples::kProjectId, feedsamples::kUserId);
    ASSERT_TRUE(waitUntil([&] { return page.navigation()->pageCount() == 3; }));
    auto* list = page.scrollArea()->findChild<DynamicPage*>();
    page.fetchMoreDynData(true, true);
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() == 30; }));

    page.navigation()->onGotoPage(2);
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() == 30; }));
    EXPECT_EQ(summaryOf(list->entries().first()), "第60条动态");

    counts.clear();
    ASSERT_TRUE(FeedTestEnvironment::backend().push(
        feedsamples::bytesOf(feedsamples::generatedPage(feedsamples::kGroupId, 90, 1, 91))));
    ASSERT_TRUE(waitUntil([&] { return page.scrollArea()->getNewMsgNum() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return summaryOf(list->entries().first()) == "第61条动态"; }))
        << "page 2 shown again with the new record on page 1";
    EXPECT_EQ(page.navigation()->currentPage(), 2);

    // goTop goes to page 1, showing 91 first, and clears the count, so newMsgNum's last value is
    // 0.
    page.goTop();
    EXPECT_EQ(page.navigation()->currentPage(), 1);
    EXPECT_EQ(summaryOf(list->entries().first()), "第91条动态");
    EXPECT_EQ(page.scrollArea()->getNewMsgNum(), 0);
    EXPECT_EQ(counts.last().first().toInt(), 0);

    page.goTop();
    EXPECT_EQ(page.navigation()->currentPage(), 1) << "no new records: nothing changes";
}

TEST_F(FeedViewTest, TheBarAndTheListAreAlwaysOnTheSamePage)
{
    FeedTestEnvironment::setGroup(90);
    ProjectFeedPage page(true);
    page.resize(900, 700);
    page.setProjUserId(feedsamples::kProjectId, feedsamples::kUserId);
    ASSERT_TRUE(waitUntil([&] { return page.navigation()->pageCount() == 3; }));
    auto* list = page.scrollArea()->findChild<DynamicPage*>();
    page.fetchMoreDynData(true, true);
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() == 30; }));
    PageNavigateWdt* bar = page.navigation();
    // onPage waits until the bar, its highlighted button, the scroll area's page and the first
    // summary all agree, since the list fills asynchronously.
    auto onPage = [&](int number, const char* top) {
        return waitUntil([&] {
            return bar->currentPage() == number && selectedButton(*bar) == QString::number(number)
                   && page.scrollArea()->currentPage() == number && !list->entries().isEmpty()
                   && summaryOf(list->entries().first()) == QString::fromUtf8(top);
        });
    };

    bar->pageButtons().at(1)->click();
    ASSERT_TRUE(onPage(2, "第60条动态"));
    // The host asks for page 1 when it finds the list empty (a tab shown
    // again): the bar follows.
    page.onGotoPage(1);
    ASSERT_TRUE(onPage(1, "第90条动态"));
    EXPECT_FALSE(bar->previousButton()->isEnabled());
    bar->nextButton()->click();
    EXPECT_TRUE(onPage(2, "第60条动态")) << "Next goes to page 2, not past it";

    // A page past the end is the last one.
    bar->onGotoPage(999);
    EXPECT_TRUE(onPage(3, "第30条动态"));
    EXPECT_FALSE(bar->nextButton()->isEnabled());

    // Another feed starts again on page 1, the bar and the list alike.
    page.setProjUserId(QStringLiteral("p-other"), feedsamples::kUserId);
    EXPECT_EQ(bar->currentPage(), 1);
    EXPECT_EQ(page.scrollArea()->currentPage(), 1);
}

TEST_F(FeedViewTest, TheEndlessViewLoadsOlderRecordsAtItsBottomAndWithTheWheel)
{
    // For a group of 200, the first fetch is recorded as (150, 50), yet only 20 entries show per
    // load. Scrolling to the bottom adds 20 more, so the list runs from 200 down to 161.
    FeedTestEnvironment::setGroup(200);
    QWidget holder;
    auto* view = new DynScrollArea(true, &holder);
    holder.resize(800, 600);
    view->resize(800, 600);
    holder.show();
    view->setProjUserId(QStringLiteral("p-endless"), feedsamples::kUserId);
    auto* list = view->findChild<DynamicPage*>();
    view->fetchMoreDynData(true, true);
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() == 20; })) << "of the 50 asked for, 20 show";
    EXPECT_EQ(feedtest::pageRequests(), (QList<QPair<int, int>>{{150, 50}}));
    ASSERT_TRUE(waitUntil([&] { return view->verticalScrollBar()->maximum() > 0; }));
    // Entries get the view's parent as their host widget.
    EXPECT_EQ(list->entries().first()->hostWidget(), &holder);

    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() == 40; })) << "20 more at the bottom";
    EXPECT_EQ(summaryOf(list->entries().last()), "第161条动态");

    // With everything in sight the wheel loads: down older, up newer.
    DynScrollArea few(true);
    // Three records in a 3000-pixel view leave no scroll bar, so only the wheel can trigger a
    // load. The backend is cleared so that pageRequests holds only the wheel's request.
    FeedTestEnvironment::setGroup(3);
    few.resize(800, 3000);
    few.show();
    few.setProjUserId(QStringLiteral("p-few"), feedsamples::kUserId);
    auto* fewList = few.findChild<DynamicPage*>();
    few.fetchMoreDynData(false, true);
    ASSERT_TRUE(waitUntil([&] { return fewList->entries().size() == 3; }));
    ASSERT_FALSE(few.verticalScrollBar()->isVisible());
    FeedTestEnvironment::backend().clear();
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    // The event goes to the viewport, and its angle delta of 120 on the y axis is one notch up.
    QCoreApplication::sendEvent(few.viewport(), &up);
    ASSERT_TRUE(FeedTestEnvironment::backend().waitForRequests(1, 3000, CmdGroupMessages));
    EXPECT_EQ(feedtest::pageRequests(), (QList<QPair<int, int>>{{3, 5}})) << "nothing newer held: ask from the high mark";
}

// Records pushed in a burst, however long their texts, reach the page
// without the window stopping to answer: the page shows the newest 30 and
// the event loop never stands still for long.
TEST_F(FeedViewTest, ABurstOfLongPushedRecordsLeavesTheWindowAnswering)
{
    using feedsamples::RecordKind;
    const struct
    {
        const char* name;
        int count;
        bool mixed;
    } bursts[] = {
        {"200 project changes with long addresses", 200, false},
        {"600 records of every kind", 600, true},
    };
    // Far above what a person calls answering, and far below a window that
    // lays out every record again for every push.
    constexpr qint64 kLongestGapMs = 2500;
    // For each burst, a fresh page is filled from a 75-record group. Records 76 onwards are then
    // pushed all at once, and EventLoopGaps measures the longest stall while the list catches up.
    for (const auto& burst : bursts) {
        SCOPED_TRACE(burst.name);
        FeedTestEnvironment::setGroup(75);
        ProjectFeedPage page(true);
        page.resize(1100, 900);
        page.show();
        page.setProjUserId(feedsamples::kProjectId, feedsamples::kUserId);
        auto* list = page.scrollArea()->findChild<DynamicPage*>();
        page.fetchMoreDynData(true, true);
        ASSERT_TRUE(waitUntil([&] { return list->entries().size() == 30; }));

        QList<QByteArray> pushes;
        const int last = 75 + burst.count;
        for (int seq = 76; seq <= last; ++seq) {
            // Mixed bursts cycle through RecordKind by seq modulo 6. The other burst uses project
            // changes only.
            const RecordKind kind = burst.mixed ? RecordKind(seq % 6) : RecordKind::ProjectChange;
            pushes << feedsamples::bytesOf(feedsamples::pushedRecord(kind, seq, 10000, 1766000000 + seq));
        }
        for (const QByteArray& push : qAsConst(pushes))
            ASSERT_TRUE(FeedTestEnvironment::backend().push(push));
        // The wait ends only when the summary of the last pushed record, beginning with # and its
        // number and a space, heads the page.
        const QString newest = QStringLiteral("#%1 ").arg(last);
        EventLoopGaps gaps;
        ASSERT_TRUE(waitUntil(
            [&] {
                return list->entries().size() == 30 && summaryOf(list->entries().first()).startsWith(newest);
            },
            180000));
        EXPECT_LT(gaps.longestMs(), kLongestGapMs);
        std::printf("%s: longest gap of the event loop %lld ms\n", burst.name, gaps.longestMs());
        // The expected total is the 50 records of the first fetch plus every pushed record.
        EXPECT_EQ(page.scrollArea()->dynDataCtrler()->fetchDynData(1, 1000).size(), 50 + burst.count)
            << "every record is held";
    }
}

TEST(FeedHost, InstallingReplacesTheHost)
{
    // The installed host starts null, and only the stored pointer is compared, so the placeholder
    // addresses are never dereferenced here. Resetting it to null at the end keeps later tests
    // free of a host.
    EXPECT_EQ(ProjectFeedPage::infoInterface(), nullptr);
    auto* first = reinterpret_cast<KexonInformation*>(0x10);
    auto* second = reinterpret_cast<KexonInformation*>(0x20);
    ProjectFeedPage::InstallKexonInformation(first);
    EXPECT_EQ(ProjectFeedPage::infoInterface(), first);
    ProjectFeedPage::InstallKexonInformation(second);
    EXPECT_EQ(ProjectFeedPage::infoInterface(), second);
    ProjectFeedPage::InstallKexonInformation(nullptr);
}

} // namespace
