// Feed entries: the header line (relative time, avatars fetched once per
// sender, the person card) and the text, project-change, weather and file
// contents, with the host's calls.
#include "FakeHost.h"
#include "FeedTestEnvironment.h"
#include "ScreenScale.h"

#include "WaitUntil.h"
#include "details/AttachWdt.h"
#include "details/DynDataController.h"
#include "details/DynamicPage.h"
#include "details/EditProjectWdt.h"
#include "details/PlainTextWdt.h"
#include "details/SDynData.h"
#include "details/SingleDynamicWdt.h"
#include "details/SummaryInfoWdt.h"

#include "BoundedPictureLater.h"
#include "PictureBombs.h"
#include "details/TaskReportWdt.h"
#include "details/WeatherForecastWdt.h"

#include "DldPictureLabel.h"
#include "FileDisplayWdt.h"
#include "PictureFileWdt.h"
#include "TileFolders.h"
#include "PictureViewDlg.h"

#include "LocalClock.h"
#include "PictureFunctions.h"
#include "ProjectFeedPage.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

using feedtest::FeedTestEnvironment;

// Tests the feed's entries: the header line's relative time under a pinned clock, avatar downloads
// served by a test HTTP server, the person card and other host calls, and the text,
// project-change, weather, file and task-report contents. The global environment (Google Test
// takes ownership of it) holds the server's routes and its log of requests, which persist from
// test to test; FeedEntryTest clears both before each test. Host calls go to a FakeHost that
// ScopedHost installs in a static slot of ProjectFeedPage, so it must be installed before the
// click it should record. Time strings read LocalClock's source, which a test pins and then
// clears.
auto* const environment = ::testing::AddGlobalTestEnvironment(new FeedTestEnvironment);

// Installs the host for one test and takes it away afterwards.
class ScopedHost
{
public:
    // The slot is static, so only one host is installed at a time; the destructor empties it,
    // which WithoutAHostClicksDoNothing asserts at its start.
    explicit ScopedHost(KexonInformation* host) { ProjectFeedPage::InstallKexonInformation(host); }
    ~ScopedHost() { ProjectFeedPage::InstallKexonInformation(nullptr); }
};

// Sends a left press and then a release at (2, 2) straight to the widget with sendEvent, so the
// widget need not be shown; it must be at least three pixels wide and tall for the point to fall
// inside it.
void click(QWidget* widget)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    // The entries answer a click in a queued call.
    EXPECT_TRUE(waitUntil(queuedEventsHaveRun()));
}

// Each record has a fixed time, so entries never depend on the real clock. seq defaults to -1 for
// tests that ignore order. The tests keep each unique_ptr alive for the whole test, because
// addDynInfo is given raw pointers.
std::unique_ptr<SDynData> record(int type, const QString& sender, int seq = -1)
{
    auto result = std::make_unique<SDynData>(type);
    result->senderId = sender;
    result->senderName = QStringLiteral("成员");
    result->content = QStringLiteral("发布了通知");
    result->jobType = QStringLiteral("施工员");
    result->seqId = seq;
    result->time = QDateTime::fromSecsSinceEpoch(1765500000);
    return result;
}

// The route is "/head/" plus the upper-case hex MD5 (32 characters) of the UTF-8 id followed by
// kAvatarSalt, then ".png@!sm". The server must be given this exact path for the entry's request
// to be answered.
QByteArray avatarRoute(const QString& userId)
{
    const QByteArray hash = QCryptographicHash::hash(userId.toUtf8() + contenthost::kAvatarSalt, QCryptographicHash::Md5)
                                .toHex()
                                .toUpper();
    return "/head/" + hash + ".png@!sm";
}

// Matches with endsWith, so a request under a prefix, such as the "/cdn/" path served in
// AHeaderGoneMidDownloadLetsTheNextEntryTryAgain, still counts.
int avatarRequests(const QString& userId)
{
    int count = 0;
    for (const TestHttpServer::Request& request : FeedTestEnvironment::http().requests())
        count += request.path().endsWith(avatarRoute(userId)) ? 1 : 0;
    return count;
}

TEST(FeedHeader, TimesRelativeToNow)
{
    // The clock is one minute past midnight, so a time two minutes earlier on the previous
    // calendar day reads "1 days ago": the day boundary decides, not the 24-hour span. Up to 59
    // seconds back, and any time ahead, reads "Just now"; exactly 60 seconds back reads "1 minutes
    // ago".
    const QDateTime now(QDate(2025, 12, 12), QTime(0, 1, 0));
    LocalClock::setSource([now] { return now; });
    const struct
    {
        QDateTime time;
        const char* text;
    } cases[] = {
        {QDateTime(), "Invalid time"},
        {now.addSecs(-59), "Just now"},
        {now.addSecs(30), "Just now"},
        {now.addSecs(-60), "1 minutes ago"},
        {now.addSecs(-1), "Just now"},
        {QDateTime(QDate(2025, 12, 11), QTime(23, 59)), "1 days ago"},
        {QDateTime(QDate(2025, 12, 9), QTime(12, 0)), "3 days ago"},
    };
    // The case's time is streamed into the failure message, so a failure names the case.
    for (const auto& c : cases)
        EXPECT_EQ(SummaryInfoWdt::getTimeStr(c.time), QString::fromLatin1(c.text)) << c.time.toString().toStdString();

    // At noon, earlier times on the same day show minutes or hours, and the hours are truncated:
    // 3599 s gives 59 minutes, 3601 s gives 1 hour, and 11 h 59 s gives 11 hours.
    const QDateTime noon(QDate(2025, 12, 12), QTime(12, 0, 0));
    LocalClock::setSource([noon] { return noon; });
    EXPECT_EQ(SummaryInfoWdt::getTimeStr(noon.addSecs(-3599)), "59 minutes ago");
    EXPECT_EQ(SummaryInfoWdt::getTimeStr(noon.addSecs(-3601)), "1 hours ago");
    EXPECT_EQ(SummaryInfoWdt::getTimeStr(noon.addSecs(-11 * 3600 - 59)), "11 hours ago");

    // setTime keeps the time and updateTime recomputes the text from the clock: 120 s back at
    // setTime, then the clock moves 600 s on, so 720 s reads "12 minutes ago".
    SummaryInfoWdt header(nullptr);
    header.setTime(noon.addSecs(-120));
    EXPECT_EQ(header.findChild<QLabel*>("SummaryInfoWdt_JobTime")->text(), "2 minutes ago");
    LocalClock::setSource([noon] { return noon.addSecs(600); });
    header.updateTime();
    EXPECT_EQ(header.findChild<QLabel*>("SummaryInfoWdt_JobTime")->text(), "12 minutes ago");
    LocalClock::setSource({});
}

class FeedEntryTest : public ::testing::Test
{
protected:
    // The routes and the request log live in the global environment. Without clearing them,
    // avatarRequests would also count an earlier test's requests, and an earlier route could
    // answer this test.
    void SetUp() override
    {
        FeedTestEnvironment::routes().clear();
        FeedTestEnvironment::http().clearRequests();
    }
};

TEST_F(FeedEntryTest, TwentyEntriesOfOneSenderFetchItsAvatarOnceAndAllShowIt)
{
    // The 100 ms delay keeps the first download pending while all twenty entries are added, so a
    // single request proves that entries waiting for the same sender share it.
    auto reply = TestHttpServer::Reply::withStatus(200, contenthost::png(70, 70, Qt::red));
    reply.delayMs = 100;
    FeedTestEnvironment::routes().serve(avatarRoute("10021"), reply);
    DynamicPage page(nullptr);
    std::vector<std::unique_ptr<SDynData>> records;
    QList<SDynData*> list;
    for (int i = 0; i < 20; ++i) {
        records.push_back(record(SDynData::Text, "10021", 100 + i));
        list << records.back().get();
    }
    // The records go in together as one list; the entry added later with false is expected at
    // entries().first(), ahead of these.
    page.addDynInfo(list, true);
    const QString avatar = avatarFilePath("10021");
    ASSERT_TRUE(waitUntil([&] {
        for (const SingleDynamicWdt* entry : page.entries()) {
            if (entry->header()->headerPath() != avatar)
                return false;
        }
        return true;
    }));
    // Twenty entries produce one request; the file on disk is what the header paths point to.
    EXPECT_EQ(avatarRequests("10021"), 1);
    EXPECT_TRUE(QFile::exists(avatar));

    // Known now: the next entry shows it at once.
    auto later = record(SDynData::Text, "10021", 200);
    page.addDynInfo({later.get()}, false);
    EXPECT_EQ(page.entries().first()->header()->headerPath(), avatar);
    EXPECT_EQ(avatarRequests("10021"), 1);
}

// After a 404 the first entry's path stays empty for 100 ms. A second entry then fetches again
// against a route that now answers 200, and the first entry is also expected to show the file: two
// requests in all.
TEST_F(FeedEntryTest, AFailedAvatarIsTriedAgainByTheNextEntry)
{
    FeedTestEnvironment::routes().serve(avatarRoute("10022"), TestHttpServer::Reply::withStatus(404));
    DynamicPage page(nullptr);
    auto first = record(SDynData::Text, "10022", 1);
    page.addDynInfo({first.get()}, true);
    ASSERT_TRUE(FeedTestEnvironment::http().waitForRequests(1));
    EXPECT_TRUE(nothingHappens([&] { return !page.entries().first()->header()->headerPath().isEmpty(); }, 100))
        << "the default avatar stays";

    FeedTestEnvironment::routes().serve(avatarRoute("10022"), TestHttpServer::Reply::withStatus(200, contenthost::png(70, 70)));
    auto second = record(SDynData::Text, "10022", 2);
    page.addDynInfo({second.get()}, true);
    ASSERT_TRUE(waitUntil([&] { return page.entries().first()->header()->headerPath() == avatarFilePath("10022"); }));
    EXPECT_EQ(avatarRequests("10022"), 2);
}

// What comes as an avatar but is no picture (an HTML page, a GIF without a
// frame) is a failed download: the entry keeps the default avatar, the copy
// goes, and the next entry of that sender tries again. One whose decode
// would hold far more than an avatar (declaring 30,000 x 30,000 pixels) is
// whole, the avatar the sender has: the entries keep the default avatar,
// and the copy stays, known as refused, so that no entry of that sender
// fetches or decodes it again.
TEST_F(FeedEntryTest, AnAvatarThatIsNoPictureIsAFailedDownloadOneRefusedIsNotFetchedAgain)
{
    // A refused or failed avatar must leave this resource shown, never an empty label.
    const QString defaultAvatar = QStringLiteral(":/icon/resources/images/default_header.png");
    const struct
    {
        const char* id;
        QByteArray body;
        bool kept;
    } cases[] = {
        {"10041", PictureBombs::htmlPage(), false},
        {"10042", PictureBombs::gif({70, 70}, 0), false},
        {"10043", PictureBombs::png({30000, 30000}, 0), true},
    };
    // Each case has its own sender id, so its request count and avatar file do not mix with
    // another case's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        FeedTestEnvironment::routes().serve(avatarRoute(id), TestHttpServer::Reply::withStatus(200, c.body));
        DynamicPage page(nullptr);
        auto first = record(SDynData::Text, id, 1);
        page.addDynInfo({first.get()}, true);
        // The first entry must issue exactly one request before anything is judged.
        ASSERT_TRUE(waitUntil([&] { return avatarRequests(id) == 1; }));
        // A refused picture still fills headerPath, because its copy is kept; a failed download
        // leaves it empty for the whole 200 ms.
        if (c.kept)
            EXPECT_TRUE(waitUntil([&] { return !page.entries().first()->header()->headerPath().isEmpty(); }));
        else
            EXPECT_TRUE(nothingHappens([&] { return !page.entries().first()->header()->headerPath().isEmpty(); }, 200));
        auto* shown = page.entries().first()->header()->findChild<QLabel*>(QStringLiteral("SummaryInfoWdt_headerLbl"));
        ASSERT_NE(shown, nullptr);
        // In both outcomes the label keeps showing the default picture for 200 ms and its pixmap
        // is not null.
        EXPECT_TRUE(nothingHappens([&] { return shownPictureFile(shown) != defaultAvatar; }, 200));
        EXPECT_FALSE(shown->pixmap(Qt::ReturnByValue).isNull()) << "the avatar's place is empty";
        EXPECT_EQ(QFile::exists(avatarFilePath(id)), c.kept) << "kept as an avatar";

        // The second entry tells the two outcomes apart: a kept, refused avatar gets no second
        // request within 300 ms, while a failed one is requested a second time.
        auto second = record(SDynData::Text, id, 2);
        page.addDynInfo({second.get()}, true);
        if (c.kept)
            EXPECT_TRUE(nothingHappens([&] { return avatarRequests(id) > 1; }, 300)) << "fetched again";
        else
            EXPECT_TRUE(waitUntil([&] { return avatarRequests(id) == 2; })) << "not tried again";
    }
}

// The page is rebuilt while an avatar loads, and the header that fetches it is
// given to another sender after an entry of the first one has taken its turn:
// that entry still gets the avatar, and the other sender's follows.
TEST_F(FeedEntryTest, AHeaderTakenForAnotherSenderFinishesTheAvatarOthersWaitFor)
{
    // 10031's avatar is slow (300 ms) and 10032's is immediate, so the rebuild at onResetDynData
    // happens while 10031's download is still pending.
    auto slow = TestHttpServer::Reply::withStatus(200, contenthost::png(70, 70, Qt::green));
    slow.delayMs = 300;
    FeedTestEnvironment::routes().serve(avatarRoute("10031"), slow);
    FeedTestEnvironment::routes().serve(avatarRoute("10032"),
                                        TestHttpServer::Reply::withStatus(200, contenthost::png(70, 70, Qt::blue)));
    DynamicPage page(nullptr);
    // A preset headerPath fetches nothing, so the single request awaited below is 10031's.
    auto fixed = record(SDynData::Text, "10033", 1);
    fixed->headerPath = QStringLiteral(":/icon/resources/images/secretary.png"); // no avatar download
    auto first = record(SDynData::Text, "10031", 2);
    auto second = record(SDynData::Text, "10031", 3);
    page.addDynInfo({fixed.get(), first.get(), second.get()}, true);
    ASSERT_TRUE(FeedTestEnvironment::http().waitForRequests(1));

    // Rebuilding drops the three entries while 10031's download runs; the new pair reuses headers
    // and asks for 10031 again and then 10032. One request per sender proves that the pending
    // download finishes for the waiting entry rather than starting over.
    page.onResetDynData();
    auto again = record(SDynData::Text, "10031", 4);
    auto other = record(SDynData::Text, "10032", 5);
    page.addDynInfo({again.get(), other.get()}, true);
    ASSERT_EQ(page.entries().size(), 2);
    ASSERT_TRUE(waitUntil([&] {
        return page.entries().at(0)->header()->headerPath() == avatarFilePath("10031")
            && page.entries().at(1)->header()->headerPath() == avatarFilePath("10032");
    }));
    EXPECT_EQ(avatarRequests("10031"), 1);
    EXPECT_EQ(avatarRequests("10032"), 1);
}

// The file route stops partway through the body, so the first header is destroyed while its
// download is still open.
TEST_F(FeedEntryTest, AHeaderGoneMidDownloadLetsTheNextEntryTryAgain)
{
    TestHttpServer::FileRoute stalled;
    stalled.content = contenthost::png(70, 70);
    stalled.stallAfter = 10;
    FeedTestEnvironment::http().serveFile("/cdn/" + avatarRoute("10024"), stalled);
    {
        SummaryInfoWdt header(nullptr);
        header.setUserInfo(QString(), "10024", "n", "其他");
        ASSERT_TRUE(FeedTestEnvironment::http().waitForRequests(1));
    }
    SummaryInfoWdt next(nullptr);
    next.setUserInfo(QString(), "10024", "n", "其他");
    ASSERT_TRUE(FeedTestEnvironment::http().waitForRequests(2));

    // With the log cleared, any request from these two ids would show up in requestCount.
    FeedTestEnvironment::http().clearRequests();
    for (const char* unsafe : {"../10024", "10024x"}) {
        SummaryInfoWdt header(nullptr);
        header.setUserInfo(QString(), QString::fromLatin1(unsafe), "n", "其他");
    }
    EXPECT_TRUE(nothingHappens([] { return FeedTestEnvironment::http().requestCount() > 0; }, 100))
        << "ids that are not all digits fetch nothing";
}

// Sender "10000" and an empty sender keep the arrow cursor and open no card; only "10025" gets the
// pointing hand, and it gets one card call for the name and one for the avatar.
TEST_F(FeedEntryTest, OnlyRealSendersOpenTheirCard)
{
    FakeHost host;
    host.cardName = QStringLiteral("新名字");
    ScopedHost installed(&host);
    QWidget holder;
    auto* entry = new SingleDynamicWdt(&holder);
    entry->setHostWidget(&holder);
    // The card returns cardName, so each of the two card calls for "10025" emits one rename: two
    // signals, both carrying the new name.
    QSignalSpy renamed(entry, &SingleDynamicWdt::userInfoChanged);
    const struct
    {
        const char* sender;
        Qt::CursorShape cursor;
        const char* call;
    } cases[] = {{"10000", Qt::ArrowCursor, nullptr}, {"", Qt::ArrowCursor, nullptr}, {"10025", Qt::PointingHandCursor, "card 10025"}};
    for (const auto& c : cases) {
        host.calls.clear();
        auto data = record(SDynData::Text, QString::fromLatin1(c.sender));
        data->headerPath = QStringLiteral(":/icon/resources/images/secretary.png"); // no avatar download
        entry->setDynData(*data);
        auto* name = entry->header()->findChild<VQLabel*>("SummaryInfoWdt_UserName");
        auto* avatar = entry->header()->findChild<QLabel*>("SummaryInfoWdt_headerLbl");
        EXPECT_EQ(name->cursor().shape(), c.cursor) << c.sender;
        EXPECT_EQ(avatar->cursor().shape(), c.cursor) << c.sender;
        click(name);
        click(avatar);
        if (c.call)
            EXPECT_EQ(host.calls, (QStringList{c.call, c.call})) << c.sender;
        else
            EXPECT_TRUE(host.calls.isEmpty()) << c.sender;
    }
    ASSERT_EQ(renamed.count(), 2);
    EXPECT_EQ(renamed.first(), (QList<QVariant>{"10025", "新名字"}));
    // The card's parent is the widget given to setHostWidget.
    EXPECT_EQ(host.parents.first(), &holder);

    // A second click while the card is open opens nothing more.
    host.calls.clear();
    auto* name = entry->header()->findChild<VQLabel*>("SummaryInfoWdt_UserName");
    // The nested click runs while the card is showing, and only the outer click reaches the host.
    host.whileShowingCard = [name] { click(name); };
    click(name);
    EXPECT_EQ(host.calls, QStringList{"card 10025"});
    host.whileShowingCard = nullptr;

    // A card that comes back without a name, or refused, changes nothing.
    renamed.clear();
    // An empty name with a result of 1, then a name with a result of 0: neither emits
    // userInfoChanged.
    host.cardName.clear();
    click(name);
    host.cardName = QStringLiteral("x");
    host.cardResult = 0;
    click(name);
    EXPECT_EQ(renamed.count(), 0);

    // The page was rebuilt while the card was open: nothing is emitted by the gone entry.
    host.cardResult = 1;
    // The entry is deleted during the card; the test passes when the click returns without
    // anything reaching the deleted entry, and the holder has no entries left.
    host.whileShowingCard = [entry] { delete entry; };
    click(name);
    EXPECT_EQ(holder.findChildren<SingleDynamicWdt*>().size(), 0);
}

TEST_F(FeedEntryTest, WithoutAHostClicksDoNothing)
{
    // Relies on every earlier ScopedHost having emptied the slot.
    ASSERT_EQ(ProjectFeedPage::infoInterface(), nullptr);
    auto data = record(SDynData::ProjectChanged, "10026");
    data->headerPath = QStringLiteral(":/icon/resources/images/secretary.png");
    // Without this text a ProjectChanged record gets no content widget (see
    // TextShowsRichTextOnlyWhenThereIsSome), and findChild<VQButton*> below would return null.
    data->data.insert("text", "<p>项目名称 : 滨江</p>");
    SingleDynamicWdt entry(nullptr);
    entry.setDynData(*data);
    click(entry.header()->findChild<VQLabel*>("SummaryInfoWdt_UserName"));
    entry.content()->findChild<VQButton*>()->click();

    QVariantHash file{{"f_attach_name", "a.txt"}, {"f_attach_id", "f-1"}};
    AttachWdt attach(file, nullptr);
    attach.setAttrs({{"upload", true}});
    attach.initContent();
    attach.findChild<VQButton*>()->click();
    SUCCEED() << "nothing to call, nothing called";
}

TEST_F(FeedEntryTest, TheHeaderLine)
{
    SummaryInfoWdt header(nullptr);
    header.setUserInfo(":/icon/resources/images/new_member.png", "10027", "<b>王工</b>", "施工员");
    header.setSummary("邀请了<i>张三</i>");
    header.setTime(QDateTime::currentDateTime());
    header.layoutUI();
    // The header is capped at the avatar's 70 pixels.
    EXPECT_EQ(header.maximumHeight(), 70);
    auto* avatar = header.findChild<QLabel*>("SummaryInfoWdt_headerLbl");
    EXPECT_EQ(avatar->size(), QSize(70, 70));
    // A round avatar has a transparent corner and an opaque middle.
    const ScreenScale::Rim rim = ScreenScale::rimOf(avatar);
    EXPECT_EQ(rim.cornerAlpha, 0) << "the avatar is not round";
    EXPECT_EQ(rim.middleAlpha, 255);
    // The markup in the name and the summary must show as literal text, not be rendered.
    for (const char* name : {"SummaryInfoWdt_UserName", "SummaryInfoWdt_Summary"})
        EXPECT_EQ(header.findChild<QLabel*>(name)->textFormat(), Qt::PlainText) << name;
    // Two labels share this object name, the job and the time; with an empty job only the time
    // remains, and layoutUI brings the job label back.
    EXPECT_EQ(header.findChildren<QLabel*>("SummaryInfoWdt_JobTime").size(), 2);

    header.setUserJob(QString());
    EXPECT_EQ(header.findChildren<QLabel*>("SummaryInfoWdt_JobTime").size(), 1) << "no job, no job label";
    header.setUserJob("安全员");
    header.layoutUI();
    EXPECT_EQ(header.findChildren<QLabel*>("SummaryInfoWdt_JobTime").size(), 2);
}

TEST(FeedContents, TextShowsRichTextOnlyWhenThereIsSome)
{
    // An empty hash builds no label at all.
    PlainTextWdt empty({}, nullptr);
    empty.initContent();
    EXPECT_EQ(empty.findChild<QLabel*>(), nullptr);

    // The text is shown as rich text, so the escaped &lt;b&gt; appears as literal tags rather than
    // bold.
    PlainTextWdt text({{"text", "<p style = 'margin:10px'>项目名称 : &lt;b&gt;滨江&lt;/b&gt;</p>"}}, nullptr);
    text.initContent();
    auto* label = text.findChild<QLabel*>("PlainTextWdt_Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::RichText);
    EXPECT_TRUE(label->wordWrap());

    // A ProjectChanged record with content but no data gets no widget, and an unknown type gets
    // none even when it has text.
    SDynData bare(SDynData::ProjectChanged);
    bare.content = QStringLiteral("修改了项目");
    EXPECT_EQ(createContentWdt(bare), nullptr) << "no data, no content widget";
    SDynData unknown(SDynData::TaskReport + 10);
    unknown.content = QStringLiteral("x");
    unknown.data.insert("text", "x");
    EXPECT_EQ(createContentWdt(unknown), nullptr);
}

// The look comes from f_weather_type (1 and 7 here), or from the f_weather_info text when there is
// no type. A year-month-day date shows as month-day after the project name and a dot; a date in
// another form shows nothing after the dot.
TEST(FeedContents, WeatherEntries)
{
    const struct
    {
        QVariantHash content;
        const char* look;
        const char* projectAndDate;
        bool reminder;
    } cases[] = {
        {{{"f_prj_name", "Tower"}, {"f_date", "2015-11-25"}, {"f_weather_type", 1}, {"f_reminder_title", "注意防雷"}},
         "ThunderShower", "Tower.11-25", true},
        {{{"f_prj_name", "Tower"}, {"f_date", "25/11/2015"}, {"f_weather_type", 7}}, "Cloudy", "Tower.", false},
        {{{"f_weather_info", "多云"}}, "Cloudy", ".", false},
    };
    for (const auto& c : cases) {
        WeatherForecastWdt weather(c.content, nullptr);
        weather.initContent();
        EXPECT_EQ(weather.objectName(), QString::fromLatin1(c.look));
        EXPECT_EQ(weather.findChild<QLabel*>("WeatherForecastWdt_ProjTime")->text(), QString::fromLatin1(c.projectAndDate));
        auto* mark = weather.findChild<QLabel*>("WeatherForecastWdt_Mark");
        EXPECT_EQ(mark != nullptr, c.reminder) << c.look;
        // The reminder mark is 20 pixels wider than its text needs.
        if (mark)
            EXPECT_EQ(mark->width(), mark->sizeHint().width() + 20);
    }
}

TEST(FeedContents, CornerButtonsStayTwentyPixelsFromTheEdgesAndCallTheHost)
{
    FakeHost host;
    ScopedHost installed(&host);
    EditProjectWdt project({{"text", "x"}}, nullptr);
    project.initContent();
    project.resize(600, 200);
    project.show();
    auto* more = project.findChild<VQButton*>();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->text(), "More");
    // QRect::right() is x + width - 1, so right() - 20 - 1 means a 20-pixel gap; the same gap
    // after a resize to 700 x 260 shows that the button follows the size.
    EXPECT_EQ(more->geometry().right(), project.rect().right() - 20 - 1);
    EXPECT_EQ(more->geometry().bottom(), project.rect().bottom() - 20 - 1);
    project.resize(700, 260);
    EXPECT_EQ(more->geometry().right(), project.rect().right() - 21);
    more->click();
    // With a host installed, More makes the single call "project".
    EXPECT_EQ(host.calls, QStringList{"project"});
}

// Sizes below 1 KB, and negative ones, read "0KB"; 1048575 truncates to "1023KB" instead of
// rounding up to 1 MB; 1572864 is 1.5 × 1048576, giving "1.5MB"; 2147483647, the largest int,
// reads "2.0GB".
TEST(FeedContents, FileEntries)
{
    const struct
    {
        int bytes;
        const char* text;
    } sizes[] = {{0, "0KB"}, {-5, "0KB"}, {500, "0KB"}, {1048575, "1023KB"}, {1572864, "1.5MB"}, {1073741824, "1.0GB"},
                 {2147483647, "2.0GB"}};
    for (const auto& s : sizes)
        EXPECT_EQ(AttachWdt::sizeText(s.bytes), QString::fromLatin1(s.text)) << s.bytes;

    FakeHost host;
    ScopedHost installed(&host);
    // The name label appears only when there is an f_attach_name, and the view button only with
    // the "upload" attribute. A missing id still calls the host, with an empty id ("file ").
    const struct
    {
        QVariantHash content;
        QVariantHash attrs;
        bool name;
        bool view;
        const char* call;
    } cases[] = {
        {{{"f_attach_name", "施工.docx"}, {"f_attach_size", 1572864}, {"f_attach_id", "f-4001"}}, {{"upload", true}}, true,
         true, "file f-4001"},
        {{{"f_attach_name", "旧.dwg"}, {"f_attach_size", 500}}, {}, true, false, nullptr},
        {{{"f_attach_size", 10}}, {{"upload", true}}, false, true, "file "},
    };
    for (const auto& c : cases) {
        host.calls.clear();
        AttachWdt file(c.content, nullptr);
        file.setAttrs(c.attrs);
        file.initContent();
        EXPECT_EQ(file.findChild<QLabel*>("AttachWdt_Name") != nullptr, c.name);
        // The info label shows exactly sizeText of the size, and 0KB when the size is missing.
        EXPECT_EQ(file.findChild<QLabel*>("AttachWdt_Info")->text(), AttachWdt::sizeText(c.content.value("f_attach_size").toInt()));
        auto* view = file.findChild<VQButton*>();
        ASSERT_EQ(view != nullptr, c.view);
        if (view) {
            view->click();
            EXPECT_EQ(host.calls, QStringList{QString::fromLatin1(c.call)});
        }
    }
}

// The seconds the voice players of a widget show, e.g. "12\"", sorted.
QStringList voiceSeconds(const QWidget* widget)
{
    QStringList seconds;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        // Voice players are found by the trailing double quote of their seconds label.
        if (label->text().endsWith(QLatin1Char('"')))
            seconds << label->text();
    }
    // Sorted, so the result does not depend on the order findChildren returns.
    seconds.sort();
    return seconds;
}

TEST(FeedReports, TheReportItsAttachmentsAndTheTaskItCameFrom)
{
    // Thumbnail paths are this folder, then "/", then the attachment path.
    DynDataController::s_dynTmpDir = TileFolders::feedFolder();
    QWidget host;
    TaskReportWdt report({{"content", "钢筋已绑扎完毕"},
                          {"attach_list", QStringList{"file/pic01.jpg", "验收记录.pdf"}},
                          {"task_desc", "梁板验收"},
                          {"taskid", "t-1"}},
                         nullptr);
    report.setHostWidget(&host);
    report.initContent();
    EXPECT_EQ(report.findChild<QLabel*>("TaskReportWdt_Text")->textFormat(), Qt::PlainText);
    EXPECT_EQ(report.findChild<QLabel*>("TaskReportWdt_TaskDescLbl")->text(), "Come from task 梁板验收");
    // The .jpg attachment becomes a 100 x 100 thumbnail and the .pdf a file tile keyed by its
    // name.
    auto* thumbnail = report.findChild<DldPictureLabel*>();
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->size(), QSize(100, 100));
    EXPECT_EQ(thumbnail->localPath(), DynDataController::s_dynTmpDir + "/file/pic01.jpg");
    auto* file = report.findChild<FileDisplayWdt*>();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->key(), "验收记录.pdf");
    EXPECT_EQ(file->pictureLabel()->size(), QSize(100, 100));
    EXPECT_EQ(file->pictureLabel()->cursor().shape(), Qt::ArrowCursor) << "the feed's tiles open nothing";

    report.resize(600, 300);
    report.show();
    auto* view = report.findChild<VQButton*>();
    ASSERT_NE(view, nullptr);
    // Right gap 20 and bottom gap 15, since right() and bottom() are one less than the edges.
    EXPECT_EQ(view->geometry().right(), report.rect().right() - 21);
    EXPECT_EQ(view->geometry().bottom(), report.rect().bottom() - 16);

    // The host is installed only after initContent, so the view button is expected to look up the
    // host at click time; the call's parent is the widget given to setHostWidget.
    FakeHost fake;
    ScopedHost installed(&fake);
    view->click();
    EXPECT_EQ(fake.calls, QStringList{"task t-1 flow"});
    EXPECT_EQ(fake.parents.first(), &host);
}

TEST(FeedReports, VoicesAndWhatIsLeftOut)
{
    // Both .amr paths become voice players: one shows report_play_time (8 seconds) and the other,
    // without a length, shows 1 second. The task description is then shown empty, and without a
    // taskid there is no View button.
    TaskReportWdt voices({{"content", "file/c.amr"}, {"report_play_time", 8}, {"task_desc", "file/d.amr"}}, nullptr);
    voices.initContent();
    EXPECT_EQ(voiceSeconds(&voices), (QStringList{"1\"", "8\""})) << "a voice without its length shows 1 second";
    EXPECT_EQ(voices.findChild<QLabel*>("TaskInfoWdt_Desc")->text(), "Come from task ");
    EXPECT_EQ(voices.findChild<VQButton*>(), nullptr) << "no task id, no View";
    EXPECT_EQ(voices.findChild<QLabel*>("TaskReportWdt_Text"), nullptr);

    // With attachments only, there is one file tile and neither a text label nor a spacer.
    TaskReportWdt onlyFiles({{"attach_list", QStringList{"a.txt"}}}, nullptr);
    onlyFiles.initContent();
    EXPECT_EQ(onlyFiles.findChild<QLabel*>("TaskReportWdt_Text"), nullptr);
    EXPECT_EQ(onlyFiles.findChildren<FileDisplayWdt*>().size(), 1);
    EXPECT_EQ(onlyFiles.findChild<QLabel*>("TaskReportWdt_Spacer"), nullptr);
}

TEST(FeedReports, AThumbnailOpensTheLargePictureOverTheHost)
{
    QWidget host;
    host.show();
    TaskReportWdt report({{"attach_list", QStringList{"file/pic02.jpg"}}}, &host);
    report.setHostWidget(&host);
    report.initContent();
    QSize viewerSize;
    QWidget* viewerParent = nullptr;
    // Closes any visible PictureViewDlg after 50 ms. The checks below run only after onViewPicture
    // returns, so the test relies on that call blocking until the viewer is accepted.
    QTimer::singleShot(50, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* viewer = qobject_cast<PictureViewDlg*>(window); viewer && viewer->isVisible()) {
                viewerParent = viewer->parentWidget();
                viewerSize = viewer->size();
                viewer->accept();
            }
        }
    });
    report.onViewPicture(QStringLiteral("file/pic02.jpg"));
    EXPECT_EQ(viewerParent, &host);
    // The picture is never served, so the viewer keeps its 500 x 500 waiting size.
    EXPECT_EQ(viewerSize, QSize(500, 500)) << "waiting for the picture";
}

} // namespace
