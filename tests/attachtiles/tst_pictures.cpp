// The picture functions and the one road from a server key to a local path.
#include "PictureFileWdt.h"
#include "PictureFunctions.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "ScreenScale.h"
#include "ScopedTempLocation.h"
#include "TempProgramFolder.h"
#include "TileFolders.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates any missing parent folders first, so a test can write straight into a nested path.
// Returns false if the file cannot be opened or if fewer bytes were written than given.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Saves a solid dark-cyan picture in the given format whatever the path's suffix is, so a test can
// make a file whose content and name disagree.
bool savePicture(const QString& path, const QSize& size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image.save(path, format);
}

// Loads the outline icon resource for a file type name. A null image means no such resource, which
// the test checks before it compares anything.
QImage shapeIcon(const QString& type)
{
    return QImage(QStringLiteral(":/icon/Resources/images/%1_Shape.png").arg(type));
}

TEST(TilePictures, OnlyTheFourPictureSuffixesInLowerCaseArePictures)
{
    const struct
    {
        const char* path;
        int kind;
    } cases[] = {
        {"a.jpg", PictureFileKind},  {"a.png", PictureFileKind},        {"a.bmp", PictureFileKind},
        {"a.jpeg", PictureFileKind}, {"file/ab.jpg", PictureFileKind},  {"x.JPG", OtherFileKind},
        {"a.Png", OtherFileKind},    {"a.gif", OtherFileKind},          {"a.jpg.txt", OtherFileKind},
        {"jpg", OtherFileKind},      {"", OtherFileKind},               {"dir.png/readme", OtherFileKind},
    };
    // The cases expect only an exact lower-case last suffix to count as a picture. "x.JPG" and
    // "a.Png" are other files, as are "a.jpg.txt", a bare "jpg" with no dot, and "dir.png/readme",
    // whose match sits in a folder name.
    for (const auto& c : cases)
        EXPECT_EQ(pictureFileType(QString::fromUtf8(c.path)), c.kind) << c.path;
}

TEST(TilePictures, PicturesShowThemselvesAndOtherFilesTheirTypesOutline)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pngNamedJpg = folder.filePath("wrong.jpg");
    const QString pngNamedCapitalJpg = folder.filePath("caps.JPG");
    // This file holds PNG content under a .jpg name. The label must still reach 64x48, which shows
    // the format is read from the file's bytes rather than its suffix.
    ASSERT_TRUE(savePicture(pngNamedJpg, QSize(64, 48), "PNG"));
    ASSERT_TRUE(savePicture(pngNamedCapitalJpg, QSize(64, 48), "PNG"));
    ASSERT_TRUE(writeFile(folder.filePath("tiny.png"), "x"));

    QLabel label;
    // An empty returned size means the picture is shown later, so the test polls with waitUntil
    // until the pixmap reaches 64x48 instead of checking at once.
    EXPECT_TRUE(setFilePixmap(&label, pngNamedJpg).isEmpty()) << "a picture from outside comes later";
    ASSERT_TRUE(waitUntil([&] { return label.pixmap(Qt::ReturnByValue).size() == QSize(64, 48); }))
        << "found to be PNG from its first bytes";
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).toImage().pixelColor(1, 1), QColor(Qt::darkCyan));

    const struct
    {
        QString path;
        const char* icon;
    } others[] = {
        {pngNamedCapitalJpg, "jpg"}, {"plan.docx", "doc"}, {"a.Png", "file"}, {"clip.mp4", "file"}, {"book", "file"},
    };
    // Each non-picture gets its type's outline icon, and the returned size must equal that icon's
    // size. caps.JPG is real PNG content but is expected to show the jpg outline, while "a.Png"
    // falls back to the plain file outline.
    for (const auto& other : others) {
        const QSize size = setFilePixmap(&label, other.path);
        const QImage expected = shapeIcon(QString::fromLatin1(other.icon));
        ASSERT_FALSE(expected.isNull()) << other.icon;
        EXPECT_EQ(size, expected.size()) << other.path.toStdString();
        // Compared premultiplied, the form a pixmap keeps: undoing the
        // premultiplication is lossy for partly transparent pixels.
        constexpr QImage::Format kShownForm = QImage::Format_ARGB32_Premultiplied;
        EXPECT_EQ(label.pixmap(Qt::ReturnByValue).toImage().convertToFormat(kShownForm),
                  expected.convertToFormat(kShownForm))
            << other.path.toStdString();
    }

    // A one-byte .png file is expected to return an empty size, just as a missing file does.
    EXPECT_TRUE(setFilePixmap(&label, folder.filePath("tiny.png")).isEmpty()) << "too short to sniff: its suffix, no picture";
    EXPECT_TRUE(setFilePixmap(&label, folder.filePath("missing.png")).isEmpty());
}

// The avatar's mask: a disc with a smooth rim, scaled to the size asked for.
TEST(TilePictures, AMaskShapesTheWidgetWithASmoothRim)
{
    // A 10x10 filled pixmap stretched to 70x70 makes the whole widget opaque, so any transparency
    // rimOf finds comes from the mask alone.
    QPixmap filled(10, 10);
    filled.fill(Qt::darkCyan);
    QLabel avatar;
    avatar.setScaledContents(true);
    avatar.setPixmap(filled);
    avatar.resize(70, 70);
    // A mask resource that does not load makes setWidgetMask return false and leaves the widget
    // unshaped, so its corner alpha stays 255.
    EXPECT_FALSE(setWidgetMask(&avatar, QSize(70, 70), QStringLiteral(":/icon/resources/images/no_mask.png")));
    EXPECT_EQ(ScreenScale::rimOf(&avatar).cornerAlpha, 255) << "no picture, no shape";

    ASSERT_TRUE(setWidgetMask(&avatar, QSize(70, 70), QStringLiteral(":/icon/resources/images/picture_mask.png")));
    const ScreenScale::Rim rim = ScreenScale::rimOf(&avatar);
    EXPECT_EQ(rim.middleAlpha, 255);
    EXPECT_EQ(rim.cornerAlpha, 0) << "the corners are cut off";
    // More than 70 partly transparent pixels along the rim is taken as a smooth, anti-aliased edge
    // rather than a stepped one.
    EXPECT_GT(rim.partlyShown, 70) << "the rim is stepped, not smooth";

    // At 140x70 the mask is stretched to fill the widget. Point (120, 35) stays opaque and the
    // corner (139, 0) is cut away, which a centred 70x70 disc would not give.
    avatar.resize(140, 70);
    ASSERT_TRUE(setWidgetMask(&avatar, QSize(140, 70), QStringLiteral(":/icon/resources/images/picture_mask.png")));
    const QImage wide = avatar.grab().toImage();
    EXPECT_EQ(qAlpha(wide.pixel(120, 35)), 255) << "scaled without keeping the aspect ratio";
    EXPECT_EQ(qAlpha(wide.pixel(139, 0)), 0);
}

// Where nothing of the round avatar shows, a press is not the avatar's: it
// goes to what lies below it.
TEST(TilePictures, OnlyPressesOnTheRoundAvatarOpenWhatItOpens)
{
    QWidget window;
    window.resize(110, 110);
    PictureFileWdt avatar(&window);
    avatar.setGeometry(20, 20, 70, 70);
    ASSERT_TRUE(setWidgetMask(&avatar, QSize(70, 70), QStringLiteral(":/icon/resources/images/picture_mask.png")));
    int opened = 0;
    avatar.connectClicked(&window, [&opened] { ++opened; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const struct
    {
        QPoint at; // on the avatar
        bool opens;
    } presses[] = {
        {{1, 1}, false}, {{68, 1}, false}, {{1, 68}, false}, {{68, 68}, false},
        {{35, 35}, true}, {{35, 2}, true}, {{2, 35}, true},
    };
    for (const auto& press : presses) {
        // Reset before each press so one press's count cannot carry into the next.
        opened = 0;
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, avatar.mapTo(&window, press.at));
        // The click handler may run through queued events, so the count is checked only after
        // those have run.
        EXPECT_TRUE(waitUntil(queuedEventsHaveRun()));
        EXPECT_EQ(opened, press.opens ? 1 : 0) << press.at.x() << "," << press.at.y();
    }
}

TEST(TilePictures, AvatarFilesOnlyForNumericUserIds)
{
    TempProgramFolder program;
    ASSERT_TRUE(program.isValid());
    EXPECT_EQ(avatarFilePath("123"), program.filePath("UserData/header/123.png"));
    // Empty, non-digit, path-like, signed, space-padded and non-ASCII-digit ids must all give no
    // path and fail isAvatarUserId.
    for (const char* id : {"", "12a", "../1", "1/2", "-1", "1 ", "١٢"}) {
        EXPECT_TRUE(avatarFilePath(QString::fromUtf8(id)).isEmpty()) << id;
        EXPECT_FALSE(isAvatarUserId(QString::fromUtf8(id))) << id;
    }
}

TEST(TileFolders, AKeyBecomesAPathOnlyWhenEveryElementIsASafeName)
{
    const struct
    {
        const char* folder;
        const char* key;
        const char* path;
    } cases[] = {
        {"/r", "file/ab12.png", "/r/file/ab12.png"},
        {"/r/", "file/ab12.png", "/r/file/ab12.png"},
        {"/r", "名字 (1).pdf", "/r/名字 (1).pdf"},
        {"/r", "../x", ""},
        {"/r", "file/../../x", ""},
        {"/r", "file/./x", ""},
        {"/r", "/etc/passwd", ""},
        {"/r", "file//x", ""},
        {"/r", "file/", ""},
        {"/r", "a\\..\\b", ""},
        {"/r", "file/a\nb", ""},
        {"/r", "", ""},
        {"", "file/a.png", ""},
    };
    // A trailing slash on the folder is absorbed, and spaces or non-ASCII names are kept. Any "."
    // or ".." element, an absolute key, an empty element from "//" or a trailing "/", a backslash,
    // a newline, an empty key or an empty folder all give an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(TileFolders::localPathForKey(QString::fromUtf8(c.folder), QString::fromUtf8(c.key)),
                  QString::fromUtf8(c.path))
            << c.key;
}

TEST(TileFolders, EverythingLiesInTheUsersPrivateFolder)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // ScopedTempLocation points the temporary location at this test's own folder for the test's
    // lifetime, so root() is created inside it.
    ScopedTempLocation location(temp.path());
    const QString root = TileFolders::root();
    ASSERT_FALSE(root.isEmpty());
    EXPECT_TRUE(root.startsWith(temp.path() + "/"));
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(root).constData(), &info), 0);
    // The permission bits must be exactly 0700: only the owner may read, write or enter the root.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(TileFolders::feedFolder(), root + "/Kexon");
    EXPECT_TRUE(QFileInfo(root + "/Kexon").isDir());
    EXPECT_EQ(TileFolders::openedFileFolder(), root + "/Kexon/file");
}

TEST(TileFolders, NoRootWhenThePrivateFolderIsTaken)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ScopedTempLocation location(temp.path());
    // Someone made the folder's name a link to a folder of their own.
    QTemporaryDir elsewhere;
    // A symbolic link to another folder is placed where the per-user folder would be created,
    // named with the current user id. root() is expected to return empty rather than use it, and
    // that empty result carries through feedFolder and localPathForKey.
    ASSERT_TRUE(QFile::link(elsewhere.path(), temp.filePath(QStringLiteral("kx-temp-%1").arg(getuid()))));
    EXPECT_TRUE(TileFolders::root().isEmpty());
    EXPECT_TRUE(TileFolders::feedFolder().isEmpty());
    EXPECT_TRUE(TileFolders::localPathForKey(TileFolders::feedFolder(), "file/a.png").isEmpty());
}

} // namespace
