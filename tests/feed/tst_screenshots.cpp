// Pictures of the project feed as a person sees it, for a look by eye:
// written to <build>/screenshots/. The sample project's page and pushes come
// from the fake backend, pictures from the test HTTP server; the weather
// record, which the backend never sends, is added directly. Runs under Xvfb
// when the build machine has it.
#include "FeedTestEnvironment.h"

#include "TaskBoardSeed.h"
#include "WaitUntil.h"
#include "details/AbsContentWdt.h"
#include "details/DynDataController.h"
#include "details/DynamicPage.h"
#include "details/PageNavigateWdt.h"
#include "details/PageViewScrollArea.h"
#include "details/SDynData.h"
#include "details/SingleDynamicWdt.h"
#include "details/SummaryInfoWdt.h"

#include "AppLoaders.h"
#include "LocalClock.h"
#include "NoticeDuring.h"
#include "ProjectFeedPage.h"
#include "QtPrinters.h"
#include "Screenshots.h"
#include "TextFit.h"
#include "ThumbnailLabel.h"
#include "VQButton.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using feedtest::FeedTestEnvironment;

auto* const environment = ::testing::AddGlobalTestEnvironment(new FeedTestEnvironment);

// The day the pictures show: the sample's pages are dated from it.
const QDate kShownDay(2025, 12, 13);

fake::Reply sample(const QString& file)
{
    pb_clt_t_user message;
    EXPECT_TRUE(feedsamples::load(file, message)) << file.toStdString();
    fake::seed::dateFrom(kShownDay, message);
    return fake::Reply::message(message);
}

// The shipped style sheet and Chinese texts, a fixed "now", and the sample
// project's page served by the backend.
void useShippedLooksAndSamplePage()
{
    const TempProgramFolder& folder = FeedTestEnvironment::folder();
    ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
    ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("language/chinese/ProjectFeed.qm")));
    loadLanguage(QStringLiteral("chinese"));
    loadStyleSheet(QString());
    LocalClock::setSource([] { return QDateTime(kShownDay, QTime(10, 0)); });

    fake::FakeBackend& backend = FeedTestEnvironment::backend();
    backend.setHandler([](const fake::Request& request) {
        if (request.command == CmdProjectGroups)
            return sample(QStringLiteral("%1.txt").arg(CmdProjectGroups));
        if (request.command == CmdGroupMessages)
            return sample(QStringLiteral("%1.txt").arg(CmdGroupMessages));
        return fake::Reply::code(0);
    });
}

// The group claims 75 records (three pages); the server keeps the 12 of the
// sample page and sends them again for every request of records.
void claimThreePagesOfRecords()
{
    FeedTestEnvironment::backend().setHandler([](const fake::Request& request) {
        if (request.command == CmdProjectGroups)
            return fake::Reply::message(feedsamples::groupInfo(feedsamples::kGroupId, 75, 0));
        if (request.command == CmdGroupMessages)
            return sample(QStringLiteral("%1.txt").arg(CmdGroupMessages));
        return fake::Reply::code(0);
    });
}

// Shows the sample project's first page in page; the page's list once its
// records are entries, null when they never come.
DynamicPage* openSamplePage(ProjectFeedPage& page)
{
    page.resize(1100, 900);
    page.show();
    page.setProjUserId(feedsamples::kProjectId, feedsamples::kUserId);
    page.fetchMoreDynData(true, true);
    auto* list = page.scrollArea()->findChild<DynamicPage*>();
    return waitUntil([&] { return list->entries().size() >= 12; }) ? list : nullptr;
}

TEST(FeedScreenshots, OneEntryOfEachKind)
{
    useShippedLooksAndSamplePage();
    fake::FakeBackend& backend = FeedTestEnvironment::backend();
    const QList<QColor> faces{QColor(0x4a, 0x90, 0xd9), QColor(0xe0, 0x7b, 0x39), QColor(0x3d, 0xa8, 0x6b),
                              QColor(0x9b, 0x59, 0xb6)};
    FeedTestEnvironment::routes().serve("@!sm", TestHttpServer::Reply::withStatus(200, contenthost::png(100, 100, faces.at(0))));
    int face = 0;
    for (const char* user : {"10001", "10005", "10006", "10008"}) {
        const QByteArray hash = QCryptographicHash::hash(QByteArray(user) + contenthost::kAvatarSalt, QCryptographicHash::Md5)
                                    .toHex()
                                    .toUpper();
        FeedTestEnvironment::routes().serve("/head/" + hash + ".png@!sm",
                                            TestHttpServer::Reply::withStatus(200, contenthost::png(70, 70, faces.at(face++))));
    }

    ProjectFeedPage page(true);
    DynamicPage* list = openSamplePage(page);
    ASSERT_NE(list, nullptr);

    for (const char* push : {"pushes/invited.txt", "pushes/task.txt", "pushes/report.txt", "pushes/file.txt",
                             "pushes/project.txt", "pushes/hostile.txt"}) {
        pb_clt_t_user message;
        ASSERT_TRUE(feedsamples::load(QString::fromLatin1(push), message));
        ASSERT_TRUE(backend.push(feedsamples::bytesOf(message)));
    }
    auto* weather = new SDynData(SDynData::Weather);
    weather->content = QStringLiteral("今日天气提醒");
    weather->senderId = QStringLiteral("10000");
    weather->senderName = QStringLiteral("项目助手");
    weather->headerPath = QStringLiteral(":/icon/resources/images/secretary.png");
    weather->jobType = QStringLiteral("其他");
    weather->time = QDateTime(kShownDay, QTime(7, 30));
    weather->data = {{"f_prj_name", "滨江花园二期"}, {"f_weather_info", "雷阵雨 18~24℃"}, {"f_date", "2025-12-13"},
                     {"f_weather_type", 1}, {"f_reminder_title", "注意高处作业防雷"}};
    page.scrollArea()->dynDataCtrler()->addDynData(weather);
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() >= 20; }));
    // The served avatars and every thumbnail have arrived before the grab.
    const QSet<QString> servedFaces{"10001", "10005", "10006", "10008"};
    ASSERT_TRUE(waitUntil([&] {
        for (const SingleDynamicWdt* entry : list->entries()) {
            if (servedFaces.contains(entry->header()->userId()) && entry->header()->headerPath().isEmpty())
                return false;
        }
        for (const ThumbnailLabel* thumbnail : page.findChildren<ThumbnailLabel*>()) {
            if (thumbnail->isDownloading())
                return false;
        }
        return !list->isBuilding();
    }));
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));

    QSet<QString> kinds;
    for (const SingleDynamicWdt* entry : list->entries()) {
        if (entry->content())
            kinds.insert(QString::fromLatin1(entry->content()->metaObject()->className()));
    }
    EXPECT_EQ(kinds, (QSet<QString>{"PlainTextWdt", "EditProjectWdt", "WeatherForecastWdt", "AttachWdt", "TaskInfoWdt",
                                     "TaskReportWdt"}));

    ASSERT_TRUE(page.grab().toImage().save(screenshotFolder() + QStringLiteral("/feed_page.png")));

    // The go-to box and its button join: the box's open right side is the
    // button's left edge.
    auto* gotoEdit = page.findChild<QLineEdit*>(QStringLiteral("PageNavigateWdt_gotoPageEdit"));
    auto* gotoButton = page.findChild<QPushButton*>(QStringLiteral("PageNavigateWdt_gotoPageBtn"));
    ASSERT_NE(gotoEdit, nullptr);
    ASSERT_NE(gotoButton, nullptr);
    EXPECT_EQ(gotoEdit->mapTo(&page, QPoint(gotoEdit->width(), 0)).x(), gotoButton->mapTo(&page, QPoint(0, 0)).x());
    // Its text, white on the button's blue, keeps clear of the button's edges.
    const QImage button = gotoButton->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    int textLeft = button.width();
    int textRight = -1;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x) {
            const QColor pixel = button.pixelColor(x, y);
            if (pixel.alpha() == 255 && pixel.red() > 160 && pixel.green() > 160) {
                textLeft = qMin(textLeft, x);
                textRight = qMax(textRight, x);
            }
        }
    ASSERT_GE(textRight, textLeft) << "no text on the go-to button";
    EXPECT_GE(textLeft, 8) << "room before the text";
    EXPECT_GE(button.width() - 1 - textRight, 8) << "room after the text";
    EXPECT_EQ(TextFit::cutIn(gotoButton), QStringList());
    list->resize(list->width(), list->sizeHint().height());
    ASSERT_TRUE(list->grab().toImage().save(screenshotFolder() + QStringLiteral("/feed_entries.png")));
    LocalClock::setSource({});
}

// The group claims 75 records, of which the server keeps the 12 of the sample
// page (13 entries): page 2 asks for older ones and gets none. It says so where its
// entries would be, in Chinese, readable, instead of staying an empty grey
// page; while the answer is on its way it says nothing yet.
TEST(FeedScreenshots, APageThatComesBackEmptySaysSo)
{
    useShippedLooksAndSamplePage();
    claimThreePagesOfRecords();
    ProjectFeedPage page(true);
    DynamicPage* list = openSamplePage(page);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() == 13 && !list->isBuilding(); }));
    ASSERT_EQ(page.navigation()->pageCount(), 3);
    EXPECT_FALSE(list->isEmptyNoteShown()) << "a page with records";

    // The answer for page 2 is held back until the page has been looked at
    // while it is on its way: on the transport's thread it could otherwise
    // come before the click is over.
    fake::FakeBackend& backend = FeedTestEnvironment::backend();
    const int asked = backend.requests(CmdGroupMessages).size();
    backend.holdReplies(CmdGroupMessages);
    page.navigation()->pageButtons().at(1)->click();
    EXPECT_TRUE(list->entries().isEmpty());
    EXPECT_FALSE(list->isEmptyNoteShown()) << "the older records are on their way";
    const bool sent = waitUntil([&] { return backend.requests(CmdGroupMessages).size() > asked; });
    EXPECT_FALSE(list->isEmptyNoteShown()) << "the older records are still on their way";
    backend.releaseReplies(CmdGroupMessages);
    ASSERT_TRUE(sent) << "page 2 was never asked for";
    ASSERT_TRUE(waitUntil([&] { return list->isEmptyNoteShown(); }));
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));

    const QImage shown = page.grab().toImage();
    ASSERT_TRUE(shown.save(screenshotFolder() + QStringLiteral("/feed_empty_page.png")));
    auto* note = list->findChild<QLabel*>(QStringLiteral("DynamicPage_EmptyNote"));
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), QStringLiteral("暂无更多动态"));
    // In sight, wide enough for its text, and drawn: pixels of its colour in
    // the middle of the page.
    QWidget* view = page.scrollArea()->viewport();
    const QRect inView(note->mapTo(view, QPoint(0, 0)), note->size());
    EXPECT_TRUE(view->rect().contains(inView)) << inView.x() << "," << inView.y();
    EXPECT_GE(note->contentsRect().width(), note->fontMetrics().horizontalAdvance(note->text()));
    EXPECT_GE(note->contentsRect().height(), note->fontMetrics().height());
    const QRect inPage(note->mapTo(&page, QPoint(0, 0)), note->size());
    const QColor ink(0x8a, 0x96, 0xa3);
    int inked = 0;
    int left = inPage.right();
    int right = inPage.left();
    for (int y = inPage.top(); y <= inPage.bottom(); ++y) {
        for (int x = inPage.left(); x <= inPage.right(); ++x) {
            if (qAbs(shown.pixelColor(x, y).lightness() - ink.lightness()) < 24) {
                ++inked;
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    EXPECT_GT(inked, 30) << "the text is drawn";
    EXPECT_LT(qAbs((left + right) / 2 - inPage.center().x()), 20) << "the text stands in the middle";

    // Back on page 1 the note goes.
    page.navigation()->pageButtons().at(0)->click();
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() == 13; }));
    EXPECT_FALSE(list->isEmptyNoteShown());
    LocalClock::setSource({});
}

// The text of the notice shown while action runs ("" for none), and what of
// it is cut or sticks out of the notice.
struct Notice
{
    QString text;
    QStringList faults;
};

Notice checkedNoticeDuring(const std::function<void()>& action)
{
    Notice seen;
    seen.text = noticeDuring(action, [&seen](QWidget* window, QLabel* label) {
        seen.faults = TextFit::cutIn(window) + TextFit::outsideParent(window);
        const QRect inWindow(label->mapTo(window, QPoint(0, 0)), label->size());
        if (!window->rect().contains(inWindow))
            seen.faults << QStringLiteral("the text leaves its notice");
        const TextFit::Wrapped lines =
            TextFit::wrapped(label->text(), label->font(), label->contentsRect().width(), QTextOption::WordWrap);
        if (lines.height > label->contentsRect().height() + 1)
            seen.faults << QStringLiteral("the text needs %1 px of height, has %2")
                               .arg(lines.height)
                               .arg(label->contentsRect().height());
    });
    return seen;
}

// The go-to box by keyboard: a page typed and Enter shows it, as the button
// does. The box takes every digit of a page past the last; a page that does
// not exist (past the last, 0, letters, which the box refuses) says so in a
// notice, whole and in Chinese, and the page shown stays as it was.
TEST(FeedScreenshots, TheGoToBoxGoesOnEnterAndSaysWhenThereIsNoSuchPage)
{
    useShippedLooksAndSamplePage();
    claimThreePagesOfRecords();
    ProjectFeedPage page(true);
    DynamicPage* list = openSamplePage(page);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() == 13 && !list->isBuilding(); }));
    PageNavigateWdt* bar = page.navigation();
    ASSERT_EQ(bar->pageCount(), 3);
    auto* edit = page.findChild<QLineEdit*>(QStringLiteral("PageNavigateWdt_gotoPageEdit"));
    auto* button = page.findChild<QPushButton*>(QStringLiteral("PageNavigateWdt_gotoPageBtn"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(button, nullptr);
    QSignalSpy changed(bar, &PageNavigateWdt::pageChanged);
    auto type = [edit](const QString& keys) {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, keys);
    };

    type(QStringLiteral("2"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1) << "Enter goes to the page typed";
    EXPECT_EQ(changed.takeFirst().first().toInt(), 2);
    EXPECT_EQ(bar->currentPage(), 2);
    // The button still goes there too.
    type(QStringLiteral("1"));
    button->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().first().toInt(), 1);
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() == 13 && !list->isBuilding(); }));
    const QList<SingleDynamicWdt*> shown = list->entries();

    const struct
    {
        const char* typed;
        const char* told;
    } cases[] = {
        {"4", "第4页不存在，请输入1到3之间的页码。"},
        {"10", "第10页不存在，请输入1到3之间的页码。"},
        {"999", "第999页不存在，请输入1到3之间的页码。"},
        {"0", "请输入1到3之间的页码。"},
        {"abc", "请输入1到3之间的页码。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        type(QString::fromLatin1(c.typed));
        if (QByteArray(c.typed).toInt() > 0)
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed)) << "every digit typed stays";
        const Notice notice = checkedNoticeDuring([edit] { QTest::keyClick(edit, Qt::Key_Return); });
        EXPECT_EQ(notice.text, QString::fromUtf8(c.told));
        EXPECT_EQ(notice.faults, QStringList());
        EXPECT_EQ(changed.count(), 0);
        EXPECT_EQ(bar->currentPage(), 1);
        EXPECT_EQ(list->entries(), shown) << "what was shown stays";
    }
    LocalClock::setSource({});
}

// What a label reads, without the invisible break opportunities.
QString readText(const QLabel* label)
{
    return label->text().remove(QChar(0x200B));
}

// The share of a rectangle of the picture that is not white.
double notWhite(const QImage& picture, const QRect& area)
{
    int marked = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x, ++all) {
            if (picture.pixelColor(x, y) != QColor(Qt::white))
                ++marked;
        }
    }
    return all ? double(marked) / all : 0.0;
}

SDynData* unbreakableRecord(int type, int letters, int minutesAgo)
{
    auto* record = new SDynData(type);
    record->senderId = QStringLiteral("10003");
    record->senderName = QStringLiteral("李监理");
    record->jobType = QStringLiteral("其他");
    record->time = QDateTime(kShownDay, QTime(10, 0)).addSecs(-60 * minutesAgo);
    const QString xs(letters, QLatin1Char('X'));
    if (type == SDynData::Task) {
        record->content = QStringLiteral("发布了任务");
        record->data = {{"taskid", "t-xx"}, {"desc", xs}, {"type", "验收项"}, {"location", xs},
                        {"people", "王工"}, {"time", "截止时间 2025-12-20 17:00"}};
    } else {
        record->content = xs;
    }
    return record;
}

// A text with no break point (a key held down, a long number) used to widen
// every entry of the page past the view; one of 200,000 characters blanked
// the whole page.
TEST(FeedScreenshots, AnUnbreakableTextStaysInsideItsEntry)
{
    useShippedLooksAndSamplePage();
    ProjectFeedPage page(true);
    DynamicPage* list = openSamplePage(page);
    ASSERT_NE(list, nullptr);

    DynDataController* controller = page.scrollArea()->dynDataCtrler();
    controller->addDynData(unbreakableRecord(SDynData::Text, 5000, 1));
    controller->addDynData(unbreakableRecord(SDynData::Task, 5000, 2));
    controller->addDynData(unbreakableRecord(SDynData::Text, 200000, 3));
    page.onGotoPage(1);
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() >= 15 && !list->isBuilding(); }));
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));

    ASSERT_TRUE(page.grab().toImage().save(screenshotFolder() + QStringLiteral("/feed_unbreakable_text.png")));
    QWidget* view = page.scrollArea()->viewport();
    EXPECT_LE(list->width(), view->width()) << "the page is no wider than the view";
    const QImage shown = page.grab().toImage().copy(QRect(view->mapTo(&page, QPoint(0, 0)), view->size()));
    for (const SingleDynamicWdt* entry : list->entries()) {
        const QString summary = readText(entry->header()->findChild<QLabel*>(QStringLiteral("SummaryInfoWdt_Summary")));
        const std::string which = summary.left(20).toStdString();
        const QRect inList(entry->mapTo(list, QPoint(0, 0)), entry->size());
        EXPECT_LE(inList.right(), list->width() - 1) << which;
        // The time and the corner button stay inside the entry.
        for (const QWidget* part : entry->findChildren<QWidget*>()) {
            const bool corner = part->objectName() == QLatin1String("SummaryInfoWdt_JobTime")
                                || qobject_cast<const QPushButton*>(part);
            if (!corner || !part->isVisibleTo(entry))
                continue;
            const QRect inEntry(part->mapTo(entry, QPoint(0, 0)), part->size());
            EXPECT_TRUE(entry->rect().contains(inEntry)) << which << " " << qPrintable(part->objectName());
        }
        // Every entry in sight shows its avatar in its top left corner,
        // drawn, not left white.
        const auto* avatar = entry->header()->findChild<QWidget*>(QStringLiteral("SummaryInfoWdt_headerLbl"));
        ASSERT_NE(avatar, nullptr);
        const QPoint entryInView = entry->mapTo(view, QPoint(0, 0));
        if (entryInView.y() < 0 || entryInView.y() + 130 > view->height())
            continue;
        const QRect inView(avatar->mapTo(view, QPoint(0, 0)), avatar->size());
        EXPECT_TRUE(QRect(entryInView, QSize(150, 130)).contains(inView)) << which;
        EXPECT_GT(notWhite(shown, inView.intersected(view->rect())), 0.3) << which;
    }

    // The long texts wrap inside their entry; the longest is cut with "...".
    QStringList cut;
    const QLabel* description = nullptr;
    for (const SingleDynamicWdt* entry : list->entries()) {
        const QString summary = readText(entry->header()->findChild<QLabel*>(QStringLiteral("SummaryInfoWdt_Summary")));
        if (summary.startsWith(QStringLiteral("XXX")))
            cut << summary;
        if (const auto* label = entry->findChild<QLabel*>(QStringLiteral("TaskInfoWdt_Desc"))) {
            if (readText(label).startsWith(QStringLiteral("XXX")))
                description = label;
        }
    }
    ASSERT_EQ(cut.size(), 2);
    for (const QString& text : cut) {
        EXPECT_EQ(text.size(), 1003);
        EXPECT_TRUE(text.endsWith(QStringLiteral("X..."))) << text.right(10).toStdString();
    }
    ASSERT_NE(description, nullptr);
    const QWidget* task = description->parentWidget();
    EXPECT_LE(description->geometry().right(), task->width() - 1);
    EXPECT_GT(description->height(), 5 * description->fontMetrics().height()) << "many lines, not one wide one";

    LocalClock::setSource({});
}

} // namespace
