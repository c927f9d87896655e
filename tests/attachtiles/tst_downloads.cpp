// Thumbnail labels, avatars and the large-picture viewer against the test HTTP
// server as content host: what is downloaded, where it is kept, what is shown,
// and what happens to a download whose widget goes first.
#include "TilesTestEnvironment.h"

#include "AppLoaders.h"
#include "BoundedPictureLater.h"
#include "DldPictureLabel.h"
#include "PictureFileWdt.h"
#include "PictureBombs.h"
#include "PictureFunctions.h"
#include "PictureViewDlg.h"
#include "Screenshots.h"
#include "TextFit.h"
#include "TileFolders.h"
#include "VQDialog.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMovie>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

using tilestest::TilesTestEnvironment;

auto* const environment = ::testing::AddGlobalTestEnvironment(new TilesTestEnvironment);

TestHttpServer& http()
{
    return TilesTestEnvironment::http();
}


QSize shownSize(const QLabel& label)
{
    return label.pixmap(Qt::ReturnByValue).size();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Every file below the program folder (which holds the temporary location).
QStringList allFiles()
{
    QStringList files;
    QDirIterator it(TilesTestEnvironment::folder().path(), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Where the viewer's label lies once its layout has run.
QRect viewerLabelArea(PictureViewDlg& viewer)
{
    viewer.layout()->activate();
    auto* label = viewer.findChild<QLabel*>(QStringLiteral("PictureViewLbl"));
    return label ? label->geometry() : QRect();
}

class TileDownloadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TilesTestEnvironment::clearRoutes();
        http().clearRequests();
    }
};

TEST_F(TileDownloadsTest, AThumbnailIsDownloadedOnceAndThenShownFromItsCopy)
{
    TilesTestEnvironment::serve("/file/aa01.png@!sm", TestHttpServer::Reply::withStatus(200, contenthost::png(30, 20)));
    const QString folder = TileFolders::feedFolder();
    DldPictureLabel first(nullptr);
    first.setPicture("file/aa01.png", folder);
    ASSERT_TRUE(first.isDownloading());
    ASSERT_TRUE(waitUntil([&] { return !first.isDownloading(); }));
    EXPECT_TRUE(waitUntil([&] { return shownSize(first) == QSize(30, 20); }));
    EXPECT_EQ(first.localPath(), folder + "/file/aa01.png");
    EXPECT_TRUE(QFileInfo::exists(folder + "/file/aa01.png"));
    EXPECT_EQ(http().requestCount(), 1);

    DldPictureLabel second(nullptr);
    second.setPicture("file/aa01.png", folder);
    EXPECT_FALSE(second.isDownloading());
    EXPECT_TRUE(waitUntil([&] { return shownSize(second) == QSize(30, 20); }));
    EXPECT_EQ(http().requestCount(), 1) << "the copy is used";

    PictureFileWdt tile(nullptr);
    tile.setFile("file/aa01.png", TileFolders::root());
    ASSERT_TRUE(waitUntil([&] { return !tile.isDownloading(); }));
    EXPECT_EQ(tile.localPath(), TileFolders::root() + "/file/aa01.png") << "tiles keep thumbnails in the root";
    EXPECT_TRUE(waitUntil([&] { return shownSize(tile) == QSize(30, 20); }));
}

TEST_F(TileDownloadsTest, HostileKeysWriteNothingAndAskForNothing)
{
    const QStringList before = allFiles();
    for (const char* key : {"../../escape.png", "file/../../../x.png", "/tmp/abs.png", "file//a.png", "..", "a\\..\\b.png"}) {
        DldPictureLabel label(nullptr);
        setFilePixmap(&label, QStringLiteral(":/icon/resources/images/thumb.png"));
        label.setPicture(QString::fromUtf8(key), TileFolders::feedFolder());
        EXPECT_FALSE(label.isDownloading()) << key;
        EXPECT_TRUE(label.localPath().isEmpty()) << key;
        EXPECT_EQ(shownSize(label), QSize(100, 100)) << "the placeholder stays: " << key;
    }
    PictureViewDlg viewer(QStringLiteral("../../escape.png"), TileFolders::feedFolder(), nullptr);
    viewer.loadLargePicture(QStringLiteral("../../escape.png"), TileFolders::feedFolder());
    EXPECT_TRUE(viewer.largePicturePath().isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(http().requestCount(), 0);
    EXPECT_EQ(allFiles(), before);
}

TEST_F(TileDownloadsTest, AFailedThumbnailKeepsThePlaceholderAndAFileShowsItsType)
{
    DldPictureLabel label(nullptr);
    setFilePixmap(&label, QStringLiteral(":/icon/resources/images/thumb.png"));
    label.setPicture("file/missing01.png", TileFolders::feedFolder());
    ASSERT_TRUE(waitUntil([&] { return !label.isDownloading(); }));
    EXPECT_EQ(shownSize(label), QSize(100, 100));
    EXPECT_FALSE(QFileInfo::exists(label.localPath()));

    http().clearRequests();
    DldPictureLabel document(nullptr);
    document.setPicture("file/plan01.pdf", TileFolders::feedFolder());
    EXPECT_FALSE(document.isDownloading());
    EXPECT_TRUE(document.toolTip().contains("file/plan01.pdf"));
    EXPECT_EQ(shownSize(document), QImage(":/icon/Resources/images/pdf_Shape.png").size());
    EXPECT_EQ(http().requestCount(), 0);
}

TEST_F(TileDownloadsTest, AvatarsGoToTheAvatarCacheForNumericIdsOnly)
{
    TilesTestEnvironment::serve(".png@!sm", TestHttpServer::Reply::withStatus(200, contenthost::png(70, 70)));
    PictureFileWdt avatar(nullptr);
    const QString path = avatar.downloadAvatar("10007");
    EXPECT_EQ(path, TilesTestEnvironment::folder().filePath("UserData/header/10007.png"));
    ASSERT_TRUE(waitUntil([&] { return !avatar.isDownloading(); }));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(waitUntil([&] { return shownSize(avatar) == QSize(70, 70); }));

    http().clearRequests();
    for (const char* id : {"", "../10007", "abc"}) {
        PictureFileWdt refused(nullptr);
        EXPECT_TRUE(refused.downloadAvatar(QString::fromUtf8(id)).isEmpty()) << id;
        EXPECT_FALSE(refused.isDownloading()) << id;
    }
    QApplication::processEvents();
    EXPECT_EQ(http().requestCount(), 0);
}

// What a server sends as a picture that is none, or one whose decode would
// hold far more than a picture a window shows (a few hundred bytes declaring
// 30,000 x 30,000 pixels), shows nothing: a thumbnail keeps its placeholder,
// an avatar the picture it showed. A copy that is no picture counts as a
// failed download and goes, so that the next showing asks again. One refused
// is whole and stays: the next label of it shows the same at once, asking
// the server for nothing. Nothing of such a picture is decoded.
TEST_F(TileDownloadsTest, WhatIsNoPictureIsAFailedDownloadWhatIsRefusedStaysUnshown)
{
    const QString placeholder = QStringLiteral(":/icon/resources/images/thumb.png");
    const QString defaultAvatar = QStringLiteral(":/icon/resources/images/default_header.png");
    const struct
    {
        const char* name;
        QByteArray body;
        bool kept;
    } cases[] = {
        {"an HTML page", PictureBombs::htmlPage(), false},
        {"an empty GIF", PictureBombs::gif({70, 70}, 0), false},
        {"a PNG of 30,000 x 30,000", PictureBombs::png({30000, 30000}, 0), true},
        {"a JPEG of 30,000 x 30,000", PictureBombs::jpeg({30000, 30000}), true},
    };
    int served = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TilesTestEnvironment::clearRoutes();
        TilesTestEnvironment::serve(".png@!sm", TestHttpServer::Reply::withStatus(200, c.body));
        const QString key = QStringLiteral("file/served%1.png").arg(++served);
        DldPictureLabel thumbnail(nullptr);
        setFilePixmap(&thumbnail, placeholder);
        thumbnail.setPicture(key, TileFolders::feedFolder());
        PictureFileWdt avatar(nullptr);
        avatar.setFixedSize(30, 30);
        setFilePixmap(&avatar, defaultAvatar);
        const QString avatarFile = avatar.downloadAvatar(QStringLiteral("1010%1").arg(served));
        ASSERT_TRUE(waitUntil([&] { return !thumbnail.isDownloading() && !avatar.isDownloading(); }));
        const auto copiesAsExpected = [&] {
            return QFileInfo::exists(thumbnail.localPath()) == c.kept && QFileInfo::exists(avatarFile) == c.kept;
        };
        if (c.kept)
            EXPECT_TRUE(nothingHappens([&] { return !copiesAsExpected(); }, 300)) << "a whole copy is kept";
        else
            EXPECT_TRUE(waitUntil(copiesAsExpected)) << "a copy that is no picture is not kept";
        EXPECT_EQ(shownPictureFile(&thumbnail), placeholder);
        EXPECT_EQ(shownSize(thumbnail), QSize(100, 100)) << "the placeholder stays";
        EXPECT_EQ(shownPictureFile(&avatar), defaultAvatar) << "the avatar shown before stays";
        EXPECT_FALSE(avatar.pixmap(Qt::ReturnByValue).isNull());

        const int requests = http().requestCount();
        DldPictureLabel next(nullptr);
        setFilePixmap(&next, placeholder);
        next.setPicture(key, TileFolders::feedFolder());
        EXPECT_EQ(next.isDownloading(), !c.kept);
        ASSERT_TRUE(waitUntil([&] { return !next.isDownloading(); }));
        EXPECT_TRUE(nothingHappens([&] { return shownPictureFile(&next) != placeholder; }, 200));
        EXPECT_EQ(http().requestCount(), requests + (c.kept ? 0 : 1));
    }
}

// A large picture costs what it is shown at, not what the file holds: a
// thumbnail of a camera's 4000 x 3000 photo in a feed's 100-pixel label, and
// that photo as an avatar of 30 pixels, keep pictures just covering the label.
TEST_F(TileDownloadsTest, APictureIsKeptAtTheSizeItIsShown)
{
    TilesTestEnvironment::serve(".png@!sm", TestHttpServer::Reply::withStatus(200, contenthost::png(4000, 3000)));
    DldPictureLabel thumbnail(nullptr);
    thumbnail.setFixedSize(100, 100);
    thumbnail.setPicture(QStringLiteral("file/photo01.png"), TileFolders::feedFolder());
    PictureFileWdt avatar(nullptr);
    avatar.setFixedSize(30, 30);
    avatar.downloadAvatar(QStringLiteral("10120"));
    const qreal scale = thumbnail.devicePixelRatioF();
    EXPECT_TRUE(waitUntil([&] { return shownSize(thumbnail) == QSize(133, 100) * scale; }))
        << shownSize(thumbnail).width() << " x " << shownSize(thumbnail).height();
    EXPECT_TRUE(waitUntil([&] { return shownSize(avatar) == QSize(40, 30) * scale; }))
        << shownSize(avatar).width() << " x " << shownSize(avatar).height();
}

// The label goes while its download hangs: the download is cancelled and its
// end reaches nobody (checked under the sanitizers).
TEST_F(TileDownloadsTest, ALabelDestroyedMidDownload)
{
    TestHttpServer::FileRoute stalled;
    stalled.content = contenthost::png(300, 300);
    stalled.stallAfter = 100;
    http().serveFile("/cdn//file/stall01.png@!sm", stalled);
    auto label = std::make_unique<DldPictureLabel>(nullptr);
    label->setPicture("file/stall01.png", TileFolders::feedFolder());
    ASSERT_TRUE(label->isDownloading());
    ASSERT_TRUE(http().waitForRequests(1));
    label.reset();

    auto viewer = std::make_unique<PictureViewDlg>(QStringLiteral("file/stall01.png"), TileFolders::feedFolder(), nullptr);
    http().serveFile("/cdn//file/stall01.png@!lg", stalled);
    viewer->show();
    ASSERT_TRUE(http().waitForRequests(2));
    viewer.reset();

    PictureFileWdt avatar(nullptr);
    avatar.downloadAvatar("10008");
    avatar.downloadAvatar("10008"); // the first download is given up for the second
    EXPECT_TRUE(nothingHappens([] { return QFileInfo::exists(TileFolders::feedFolder() + "/file/stall01.png"); }, 200));
}

// Two labels of one picture in one folder (the same report in both feeds, or
// an entry rebuilt while its old thumbnail still loads) share one local file:
// both end up showing the picture, also when the first label goes meanwhile.
TEST_F(TileDownloadsTest, LabelsOfOnePictureShareItsDownload)
{
    TestHttpServer::FileRoute slow;
    slow.content = contenthost::png(40, 30);
    slow.chunkSize = 64;
    slow.chunkDelayMs = 5;
    http().serveFile("/cdn//file/shared01.png@!sm", slow);
    http().serveFile("/cdn//file/shared02.png@!sm", slow);
    const QString folder = TileFolders::feedFolder();

    DldPictureLabel first(nullptr);
    DldPictureLabel second(nullptr);
    first.setPicture("file/shared01.png", folder);
    second.setPicture("file/shared01.png", folder);
    ASSERT_TRUE(waitUntil([&] { return !first.isDownloading() && !second.isDownloading(); }));
    waitUntil([&] { return shownSize(first) == QSize(40, 30) && shownSize(second) == QSize(40, 30); });
    EXPECT_EQ(shownSize(first), QSize(40, 30));
    EXPECT_EQ(shownSize(second), QSize(40, 30));
    EXPECT_EQ(http().requestCount(), 1);

    auto leaving = std::make_unique<DldPictureLabel>(nullptr);
    DldPictureLabel staying(nullptr);
    leaving->setPicture("file/shared02.png", folder);
    ASSERT_TRUE(http().waitForRequests(2));
    staying.setPicture("file/shared02.png", folder);
    leaving.reset();
    ASSERT_TRUE(waitUntil([&] { return shownSize(staying) == QSize(40, 30); }));
    EXPECT_EQ(QImage(folder + "/file/shared02.png").size(), QSize(40, 30));
}

TEST_F(TileDownloadsTest, TheViewerFitsTheLargePictureIntoItsBox)
{
    const struct
    {
        QSize picture;
        QSize dialog;
    } cases[] = {
        {{1000, 800}, {600, 480}},
        {{300, 200}, {600, 400}},
        {{40, 30}, {600, 600}},   // both sides round to 0: the whole box
        {{2000, 500}, {600, 200}}, // 600 x 150, held at the dialog's minimum height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.picture.width()).arg(c.picture.height()).toStdString());
        const QString file = TileFolders::feedFolder() + QStringLiteral("/sizes/%1x%2.png").arg(c.picture.width()).arg(c.picture.height());
        ASSERT_TRUE(writeBytes(file, contenthost::png(c.picture.width(), c.picture.height())));
        PictureViewDlg viewer(QStringLiteral("none"), QString(), nullptr);
        viewer.setPicturePath(file);
        EXPECT_TRUE(waitUntil([&] { return viewer.size() == c.dialog; })) << "decoded off the window's thread";
        // The picture fills the dialog inside its margins, in proportion.
        const QRect shown = viewerLabelArea(viewer);
        const QRect room = viewer.rect().adjusted(5, 5, -5, -5);
        EXPECT_TRUE(room.contains(shown)) << ::testing::PrintToString(shown) << " in " << ::testing::PrintToString(room);
        EXPECT_TRUE(shown.width() == room.width() || shown.height() == room.height()) << ::testing::PrintToString(shown) << " in " << ::testing::PrintToString(room);
        EXPECT_NEAR(double(shown.width()) / shown.height(), double(c.picture.width()) / c.picture.height(), 0.02);
        EXPECT_LE((shown.center() - room.center()).manhattanLength(), 1);
    }
    // Until the picture is there, the waiting animation shows in the middle
    // at its own size.
    PictureViewDlg viewer(QStringLiteral("none"), QString(), nullptr);
    viewer.setPicturePath(TileFolders::feedFolder() + "/sizes/missing.png");
    EXPECT_EQ(viewer.size(), QSize(500, 500));
    const QRect waiting = viewerLabelArea(viewer);
    EXPECT_EQ(waiting.size(), QSize(48, 48));
    EXPECT_LE((waiting.center() - viewer.rect().center()).manhattanLength(), 1);
}

TEST_F(TileDownloadsTest, TheViewerKeepsTheLargePictureBesideTheThumbnail)
{
    EXPECT_EQ(largePictureKey("file/ab.cd.png"), "file/ab.cd_larger.png");
    EXPECT_EQ(largePictureKey("file/noext"), "file/noext");

    TilesTestEnvironment::serve("/file/big01.png@!lg", TestHttpServer::Reply::withStatus(200, contenthost::png(900, 600)));
    {
        PictureViewDlg viewer(QStringLiteral("file/big01.png"), TileFolders::feedFolder(), nullptr);
        viewer.show();
        ASSERT_TRUE(waitUntil([&] { return viewer.size() == QSize(600, 400); }));
        // The picture is decoded at the size the viewer shows, not the file's,
        // and stays: no frame of the waiting animation comes over it.
        auto* label = viewer.findChild<QLabel*>(QStringLiteral("PictureViewLbl"));
        ASSERT_NE(label, nullptr);
        const QSize decoded = QSize(600, 400) * label->devicePixelRatioF();
        EXPECT_EQ(label->pixmap(Qt::ReturnByValue).size(), decoded);
        EXPECT_TRUE(nothingHappens([&] { return label->pixmap(Qt::ReturnByValue).size() != decoded; }, 300));
        EXPECT_EQ(viewer.largePicturePath(), TileFolders::feedFolder() + "/file/big01_larger.png");
        EXPECT_TRUE(QFileInfo::exists(viewer.largePicturePath()));
    }
    EXPECT_EQ(http().requestCount(), 1);
    PictureViewDlg again(QStringLiteral("file/big01.png"), TileFolders::feedFolder(), nullptr);
    again.show();
    EXPECT_TRUE(waitUntil([&] { return again.size() == QSize(600, 400); })) << "shown from the copy";
    EXPECT_EQ(http().requestCount(), 1);
}

// A large picture that does not come, comes as no picture or has no place in
// the cache: the waiting ends and a short text, whole and in the middle, says
// so in the shipped look; the viewer still closes by its button and by Esc.
TEST_F(TileDownloadsTest, TheViewerSaysWhyThereIsNoPicture)
{
    struct ShippedLook
    {
        ~ShippedLook() { qApp->setStyleSheet(QString()); }
    } look;
    ASSERT_TRUE(TilesTestEnvironment::folder().copyFromBuild(QStringLiteral("qss/default.qss")));
    loadStyleSheet(QString());
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    const struct
    {
        const char* name;
        const char* key;
        int status; // 0: nothing served, the host answers 404
        QByteArray body;
        QString text;
        bool kept;
    } cases[] = {
        {"refused", "file/refused01.png", 403, "forbidden", QStringLiteral("下载失败"), false},
        {"missing", "file/missing02.png", 0, {}, QStringLiteral("下载失败"), false},
        {"not a picture", "file/junk01.png", 200, "<html>no picture here</html>", QStringLiteral("图片无法显示"), false},
        {"a picture bomb", "file/bomb01.png", 200, PictureBombs::png({20000, 20000}, 0), QStringLiteral("图片无法显示"),
         true},
        {"a key that leaves the cache", "file/../junk02.png", 0, {}, QStringLiteral("图片无法显示"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray key(c.key);
        if (c.status)
            TilesTestEnvironment::serve("/" + key + "@!lg", TestHttpServer::Reply::withStatus(c.status, c.body));
        const int requests = http().requestCount();
        for (const bool byEsc : {false, true}) {
            PictureViewDlg viewer(QString::fromUtf8(key), TileFolders::feedFolder(), nullptr);
            viewer.show();
            QLabel* failure = nullptr;
            const bool shown = waitUntil([&] {
                failure = viewer.findChild<QLabel*>(QStringLiteral("PictureViewDlg_failure"));
                return failure && failure->isVisible();
            });
            EXPECT_TRUE(shown) << "no text in the picture's place";
            if (!shown)
                continue;
            viewer.layout()->activate();
            EXPECT_EQ(failure->text(), c.text);
            EXPECT_EQ(viewer.findChild<QMovie*>(), nullptr) << "the waiting animation has ended";
            EXPECT_FALSE(viewer.findChild<QLabel*>(QStringLiteral("PictureViewLbl"))->isVisible());
            EXPECT_EQ(TextFit::cutIn(&viewer), QStringList());
            EXPECT_EQ(TextFit::outsideParent(&viewer), QStringList());
            EXPECT_LE((failure->geometry().center() - viewer.rect().center()).manhattanLength(), 2);
            EXPECT_GT(warningColourPixels(failure->grab().toImage()), 20) << "the text is drawn in the warning colour";
            EXPECT_EQ(QFileInfo::exists(viewer.largePicturePath()), c.kept)
                << "only a whole copy that is refused is kept, known as such";

            if (byEsc)
                QTest::keyClick(&viewer, Qt::Key_Escape);
            else
                viewer.findChild<QToolButton*>(QStringLiteral("PictureViewDlg_closeBtn"))->click();
            EXPECT_FALSE(viewer.isVisible());
        }
        if (c.kept)
            EXPECT_EQ(http().requestCount(), requests + 1) << "the second opening fetches nothing";
    }
}

TEST_F(TileDownloadsTest, AClickOnAThumbnailRunsTheViewerOverItsDimmedDialog)
{
    ASSERT_TRUE(writeBytes(TileFolders::feedFolder() + "/file/click01.png", contenthost::png(20, 20)));
    ASSERT_TRUE(writeBytes(TileFolders::feedFolder() + "/file/click01_larger.png", contenthost::png(800, 800)));
    VQDialog host(nullptr);
    auto* frame = new QWidget(&host);
    auto* label = new DldPictureLabel(frame);
    label->setPicture("file/click01.png", TileFolders::feedFolder());
    host.show();

    qreal opacityWhileShown = -1;
    QSize viewerSize;
    // The viewer is closed once its picture is there (decoded off the
    // window's thread), or after a while without it.
    QElapsedTimer shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* viewer = qobject_cast<PictureViewDlg*>(window);
            if (!viewer || !viewer->isVisible())
                continue;
            if (!shown.isValid())
                shown.start();
            if (viewer->size() == QSize(500, 500) && shown.elapsed() < 10000)
                continue;
            viewerSize = viewer->size();
            opacityWhileShown = host.windowOpacity();
            viewer->accept();
        }
    });
    poll.start(10);
    label->onViewPicture(QStringLiteral("file/click01.png"));
    poll.stop();
    EXPECT_EQ(viewerSize, QSize(600, 600));
    EXPECT_EQ(opacityWhileShown, 0.0);
    EXPECT_EQ(host.windowOpacity(), 1.0);

    // A label that shows no picture opens nothing.
    auto* document = new DldPictureLabel(frame);
    document->setPicture("file/doc01.txt", TileFolders::feedFolder());
    bool opened = false;
    const auto viewerShown = [&opened] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* viewer = qobject_cast<PictureViewDlg*>(window); viewer && viewer->isVisible()) {
                opened = true;
                viewer->reject(); // a viewer run by mistake must not hold the test
            }
        }
        return opened;
    };
    QTimer::singleShot(50, &host, viewerShown);
    document->onViewPicture(QStringLiteral("file/doc01.txt"));
    EXPECT_TRUE(nothingHappens(viewerShown, 100));
}

} // namespace
