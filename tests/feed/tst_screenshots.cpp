// Pictures of the project feed as a person sees it, for a look by eye:
// written to <build>/screenshots/. The sample project's page and pushes come
// from the fake backend, pictures from the test HTTP server; the weather
// record, which the backend never sends, is added directly. Runs under Xvfb
// when the build machine has it.
#include "FeedTestEnvironment.h"

#include "details/AbsContentWdt.h"
#include "details/DynDataController.h"
#include "details/DynamicPage.h"
#include "details/PageViewScrollArea.h"
#include "details/SDynData.h"
#include "details/SingleDynamicWdt.h"

#include "AppLoaders.h"
#include "LocalClock.h"
#include "ProjectFeedPage.h"
#include "Screenshots.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

namespace {

using feedtest::FeedTestEnvironment;
using feedtest::waitUntil;

auto* const environment = ::testing::AddGlobalTestEnvironment(new FeedTestEnvironment);

fake::Reply sample(const char* file)
{
    pb_clt_t_user message;
    EXPECT_TRUE(feedsamples::load(QString::fromLatin1(file), message)) << file;
    return fake::Reply::message(message);
}

TEST(FeedScreenshots, OneEntryOfEachKind)
{
    const TempProgramFolder& folder = FeedTestEnvironment::folder();
    ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
    ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("language/chinese/ProjectFeed.qm")));
    loadLanguage(QStringLiteral("chinese"));
    loadStyleSheet(QString());
    LocalClock::setSource([] { return QDateTime(QDate(2025, 12, 13), QTime(10, 0)); });

    fake::FakeBackend& backend = FeedTestEnvironment::backend();
    backend.setHandler([](const fake::Request& request) {
        if (request.command == feedtest::CmdProjectGroups)
            return sample("805.txt");
        if (request.command == feedtest::CmdGroupMessages)
            return sample("514.txt");
        return fake::Reply::code(0);
    });
    const QList<QColor> faces{QColor(0x4a, 0x90, 0xd9), QColor(0xe0, 0x7b, 0x39), QColor(0x3d, 0xa8, 0x6b),
                              QColor(0x9b, 0x59, 0xb6)};
    FeedTestEnvironment::routes().serve("@!sm", TestHttpServer::Reply::withStatus(200, contenthost::png(100, 100, faces.at(0))));
    int face = 0;
    for (const char* user : {"10001", "10003", "10004", "10008"}) {
        const QByteArray hash = QCryptographicHash::hash(QByteArray(user) + contenthost::kAvatarSalt, QCryptographicHash::Md5)
                                    .toHex()
                                    .toUpper();
        FeedTestEnvironment::routes().serve("/head/" + hash + ".png@!sm",
                                            TestHttpServer::Reply::withStatus(200, contenthost::png(70, 70, faces.at(face++))));
    }

    ProjectFeedPage page(true);
    page.resize(1100, 900);
    page.show();
    page.setProjUserId(feedsamples::kProjectId, feedsamples::kUserId);
    page.fetchMoreDynData(true, true);
    auto* list = page.scrollArea()->findChild<DynamicPage*>();
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() >= 12; }));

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
    weather->time = QDateTime(QDate(2025, 12, 13), QTime(7, 30));
    weather->data = {{"f_prj_name", "滨江花园二期"}, {"f_weather_info", "雷阵雨 18~24℃"}, {"f_date", "2025-12-13"},
                     {"f_weather_type", 1}, {"f_reminder_title", "注意高处作业防雷"}};
    page.scrollArea()->dynDataCtrler()->addDynData(weather);
    ASSERT_TRUE(waitUntil([&] { return list->entries().size() >= 20; }));
    feedtest::settle(1500); // avatars and thumbnails arrive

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
    list->resize(list->width(), list->sizeHint().height());
    ASSERT_TRUE(list->grab().toImage().save(screenshotFolder() + QStringLiteral("/feed_entries.png")));
    LocalClock::setSource({});
}

} // namespace
