// The avatar panel: the picture is chosen through the file shell, uploaded to
// the fake object store, and the settings get a new avatar stamp.
#include "AppDataEnvironment.h"
#include "DialogDriver.h"

#include "BraskSettings.h"
#include "DlgTitleBar.h"
#include "FileShell.h"
#include "PersonDialogs.h"
#include "SelectAvatar.h"
#include "ShellPages.h"
#include "PrivateFolder.h"
#include "ScopedTempLocation.h"
#include "Session/UserSession.h"
#include "VQButton.h"
#include "VQStaticDialog.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// Initialising this namespace-scope pointer registers the environment during static
// initialisation, so gtest sets it up before any test in this binary runs and takes ownership of
// the object.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// Every test scripts and reads this one shared store. Its recorded operations and scripted
// failures outlast a test unless cleared, which SetUp does.
fake::FakeObjectStore& store() { return AppDataEnvironment::store(); }

// Answers the file chooser with the file the test names.
class ChoosingShell : public FileShell
{
public:
    // The path the next chooseFileToOpen call returns. The tests clear it to make the chooser come
    // back empty.
    QString answer;
    // Counts only chooseFileToOpen calls. The other chooser overrides leave it alone.
    int asked = 0;
    QStringList folders; // where each chooser started

    // Records the starting folder before answering, so a test can check where each chooser opened.
    // The caption and filter arguments are ignored.
    QString chooseFileToOpen(QWidget*, const QString&, const QString& folder, const QString&) override
    {
        ++asked;
        folders << folder;
        return answer;
    }
    // The other shell calls find nothing and open nothing, so the panel can only get a picture
    // through chooseFileToOpen.
    QStringList chooseFilesToOpen(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
    bool open(const QString&) override { return false; }
    void showInFolder(const QString&) override {}
};

// Encodes a 16×16 solid image into memory in the given Qt format ("PNG" or "JPG" here). The tests
// compare store objects byte for byte against this result.
QByteArray pictureBytes(const char* format)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

class SelectAvatarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.isValid());
        ASSERT_TRUE(m_temp.isValid());
        // Both temporary folders are checked before anything is written. m_temp's path goes to
        // ScopedTempLocation, which lives until TearDown resets it last.
        m_tempLocation = std::make_unique<ScopedTempLocation>(m_temp.path());
        // A user of its own: the store keeps every avatar uploaded.
        static int users = 81000;
        // The counter is static, so it survives from test to test and each test gets the next id:
        // 81001, 81002 and so on. avatarKey hashes this id, so keys uploaded by earlier tests
        // never match the current one.
        m_user = QString::number(++users);
        ASSERT_TRUE(UserSession::instance().initialize(m_user));
        auto shell = std::make_unique<ChoosingShell>();
        m_shell = shell.get();
        // install hands back the shell that was in place; it is kept so TearDown can restore it.
        // m_shell is a plain alias that stays valid only while the installed shell lives.
        m_previousShell = FileShell::install(std::move(shell));
        // Failures and operations left by an earlier test are cleared before the panel opens, so
        // the operations list starts empty and no earlier failure leaks into this test.
        store().clearFailures();
        store().clearOperations();
        openPanel();
    }

    void TearDown() override
    {
        // The dialog goes first, and with it the panel it parents. At that point the shell,
        // session and temp location set up in SetUp are still in place; the steps run in the
        // reverse of SetUp's order.
        m_dialog.reset();
        FileShell::install(std::move(m_previousShell));
        UserSession::instance().unInitialize();
        m_tempLocation.reset();
    }

    void openPanel()
    {
        // Each call replaces m_dialog, which destroys the previous dialog together with its panel.
        // The per-case loop relies on this to get a fresh panel. m_panel is owned through Qt
        // parentage and dangles once its dialog is gone.
        m_dialog = std::make_unique<VQStaticDialog>(nullptr);
        m_dialog->setTitleTxt(QStringLiteral("选择头像"));
        m_panel = new SelectAvatar(m_dialog.get());
        m_dialog->setBottomHalf(m_panel);
        m_panel->setAvatarPath(QStringLiteral(":/icon/resources/images/default_header.png"));
        m_dialog->show();
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // The file is created inside m_files. If it cannot be opened, that is recorded as a
        // non-fatal failure and the path is still returned.
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    void choose(const QString& path)
    {
        // The answer must be set before the click, because the tests read asked and folders right
        // after clicking.
        m_shell->answer = path;
        button(QStringLiteral("选择图片"))->click();
    }

    VQButton* button(const QString& text) const
    {
        // Matches by visible label and returns nullptr when no button matches. Callers use the
        // result directly, so every label passed in must exist on the panel.
        for (VQButton* candidate : m_panel->findChildren<VQButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }

    void complete() { button(QStringLiteral("完成"))->click(); }
    // Emits the title bar's close signal directly, which drives whatever the dialog does on a
    // close request.
    void closeByTitleBar() { emit m_dialog->titlebar()->closeSignal(); }

    // Builds the key from the MD5 of the user id followed by the store account's avatar salt, as
    // uppercase hex, under "head/". For user 81001 and suffix "png" this is "head/" + 32 hex
    // digits + ".png".
    QByteArray avatarKey(const char* suffix) const
    {
        const QByteArray hash = QCryptographicHash::hash(m_user.toUtf8() + store().account().avatarSalt.toUtf8(),
                                                         QCryptographicHash::Md5)
                                    .toHex()
                                    .toUpper();
        return "head/" + hash + "." + suffix;
    }

    // The folders avatar copies were made in that still exist.
    QStringList copyFolders() const
    {
        // Lists only the avatar-* directories directly under the user temp folder. An empty list
        // means no copy folder is left.
        const QString userTemp = PrivateFolder::userTemp();
        return QDir(userTemp).entryList({QStringLiteral("avatar-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QString m_user;
    QTemporaryDir m_files;
    QTemporaryDir m_temp;
    std::unique_ptr<ScopedTempLocation> m_tempLocation;
    ChoosingShell* m_shell = nullptr;
    std::unique_ptr<FileShell> m_previousShell;
    std::unique_ptr<VQStaticDialog> m_dialog;
    SelectAvatar* m_panel = nullptr;
    DialogDriver driver;
};

TEST_F(SelectAvatarTest, TheProgramsAvatarSlotMakesThisPanel)
{
    // The person dialogs are registered before ShellPages builds the panel. The test checks that
    // the panel is parented to host and that no notice appeared.
    registerPersonDialogs();
    QWidget host;
    SelectAvatar* panel = ShellPages::createSelectAvatar(&host);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), &host);
    EXPECT_TRUE(driver.notices.isEmpty()) << driver.notices.join(' ').toStdString();
    // Clears the avatar slot again with an empty value so later tests do not see this
    // registration.
    ShellPages::setSelectAvatar({});
}

TEST_F(SelectAvatarTest, NoPictureChosenLeavesTheAvatarAlone)
{
    // With nothing chosen, completing shows one banner, sends nothing to the store and keeps the
    // dialog open.
    complete();
    EXPECT_EQ(driver.banners, QStringList{"头像未更改"});
    EXPECT_TRUE(store().operations().isEmpty());
    EXPECT_TRUE(m_dialog->isVisible());

    m_shell->answer.clear(); // the chooser cancelled
    button(QStringLiteral("选择图片"))->click();
    complete();
    EXPECT_EQ(driver.banners.size(), 2);
    // One chooser call in total shows that completing never opens the chooser itself. The
    // cancelled choice still leaves nothing chosen, so the second completion shows a second
    // banner.
    EXPECT_EQ(m_shell->asked, 1);
}

// The chooser opened in the folder the program was started from; it starts in
// the user's home folder, then at the picture chosen last while that is there.
TEST_F(SelectAvatarTest, TheChooserStartsAtHomeThenAtTheLastPicture)
{
    // Trace of the four clicks: the cancelled one starts at home; choose(photo) still starts at
    // home because nothing is remembered yet; the next starts at photo; after photo is removed it
    // starts at home again.
    const QString home = QDir::homePath();
    m_shell->answer.clear(); // cancelled: nothing to remember
    button(QStringLiteral("选择图片"))->click();
    const QString photo = writeFile(QStringLiteral("photo.png"), pictureBytes("PNG"));
    choose(photo);
    button(QStringLiteral("选择图片"))->click();
    ASSERT_TRUE(QFile::remove(photo));
    button(QStringLiteral("选择图片"))->click();
    EXPECT_EQ(m_shell->folders, (QStringList{home, home, photo, home}));
}

TEST_F(SelectAvatarTest, AJpegGoesUpAsAPngCopyThatIsGoneAfterwards)
{
    // The stamp is read before the upload so the test can show that completing replaces it.
    const QString before = BraskSettings().getAvatarUuid();
    const QByteArray jpeg = pictureBytes("JPG");
    const QString photo = writeFile(QStringLiteral("photo.JPG"), jpeg);
    QSignalSpy finished(m_panel, &SelectAvatar::finish);

    choose(photo);
    complete();
    // The completion button is disabled as soon as completion starts and stays so while the upload
    // runs.
    EXPECT_FALSE(button(QStringLiteral("完成"))->isEnabled());
    ASSERT_TRUE(finished.wait(10000));
    // The object stored under the .png key holds the JPEG bytes unchanged. The copy that goes up
    // is renamed, not re-encoded.
    EXPECT_EQ(store().object(avatarKey("png")), jpeg);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(m_dialog->isVisible()) << "accepted";
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_panel->avatarPath(), photo);
    EXPECT_TRUE(copyFolders().isEmpty());
    EXPECT_TRUE(QFile::exists(photo)) << "the picture itself stays";

    const QString stamp = BraskSettings().getAvatarUuid();
    EXPECT_NE(stamp, before);
    EXPECT_FALSE(QUuid(stamp).isNull());
    // Pending events are processed before the second count check, so a late second finish signal
    // would be caught.
    QApplication::processEvents();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(SelectAvatarTest, EveryPictureGoesUpUnderTheKeyAvatarsAreReadFrom)
{
    // Avatars are read from "head/<hash>.png"; the key takes everything after
    // the upload file's first dot.
    struct Case {
        const char* name;
        const char* format;
    } const cases[] = {
        {"me.png", "PNG"},
        {"icon.PNG", "PNG"},
        {"my.photo.jpg", "JPG"},
        {"a.b.png", "PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().clearOperations();
        // Each case opens a new panel and clears the operations, so the key checks below see only
        // this case's traffic.
        openPanel();
        const QByteArray bytes = pictureBytes(c.format);
        const QString file = writeFile(QString::fromUtf8(c.name), bytes);
        QSignalSpy finished(m_panel, &SelectAvatar::finish);
        choose(file);
        complete();
        ASSERT_TRUE(finished.wait(10000));
        // For "my.photo.jpg", the rule above would give "photo.jpg" if the picture's own name were
        // used. Expecting head/<hash>.png for every case means the uploaded file's name has png as
        // its only suffix.
        EXPECT_EQ(store().object(avatarKey("png")), bytes);
        int sent = 0;
        // Operations with an empty key are skipped. Every keyed operation must target the avatar
        // key, and there must be at least one.
        for (const auto& op : store().operations())
            if (!op.key.isEmpty()) {
                EXPECT_EQ(op.key, avatarKey("png"));
                ++sent;
            }
        EXPECT_GT(sent, 0);
        EXPECT_TRUE(copyFolders().isEmpty()) << "no copy left";
        EXPECT_TRUE(QFile::exists(file)) << "the picture itself stays";
    }
}

TEST_F(SelectAvatarTest, AFailedUploadCanBeDoneAgain)
{
    // Part 1 of the upload is scripted to fail. The test then checks for the failure banner, the
    // dialog still open, the button enabled again and no finish signal.
    store().failPart(1);
    const QString icon = writeFile(QStringLiteral("me.png"), pictureBytes("PNG"));
    QSignalSpy finished(m_panel, &SelectAvatar::finish);
    choose(icon);
    complete();
    ASSERT_TRUE(waitUntil([&] { return !driver.banners.isEmpty(); }, 10000));
    EXPECT_EQ(driver.banners, QStringList{"上传失败"});
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(button(QStringLiteral("完成"))->isEnabled());
    EXPECT_EQ(finished.count(), 0);

    store().clearFailures();
    // After the failures are cleared, completing again uploads the same picture without choosing
    // it anew.
    complete();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(store().hasObject(avatarKey("png")));
}

TEST_F(SelectAvatarTest, APictureDeletedAfterItWasChosenUploadsNothing)
{
    const QString photo = writeFile(QStringLiteral("gone.jpg"), pictureBytes("JPG"));
    choose(photo);
    QFile::remove(photo);
    complete();
    // For the deleted JPEG the banner is already there when completion returns, and the store saw
    // no operation at all.
    EXPECT_EQ(driver.banners, QStringList{"上传失败"}) << "the copy failed";
    EXPECT_TRUE(store().operations().isEmpty());
    EXPECT_TRUE(button(QStringLiteral("完成"))->isEnabled());

    const QString icon = writeFile(QStringLiteral("gone.png"), pictureBytes("PNG"));
    choose(icon);
    QFile::remove(icon);
    complete();
    // For the deleted PNG the banner is awaited rather than read at once, and only the absence of
    // the stored object is checked.
    ASSERT_TRUE(waitUntil([&] { return driver.banners.size() == 2; }, 10000));
    EXPECT_EQ(driver.banners.last(), QStringLiteral("上传失败"));
    EXPECT_FALSE(store().hasObject(avatarKey("png")));
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(SelectAvatarTest, ClosingDuringAnUploadPausesItAndASecondCloseCloses)
{
    // Part 1 is held back for 500. waitForPart makes sure the upload is in flight before the close
    // request.
    store().delayPart(1, 500);
    choose(writeFile(QStringLiteral("slow.png"), pictureBytes("PNG")));
    complete();
    ASSERT_TRUE(store().waitForPart(1));
    // The first close request keeps the dialog open. The upload then ends without a banner and
    // without storing the object, and the button comes back enabled.
    closeByTitleBar();
    EXPECT_TRUE(m_dialog->isVisible());
    ASSERT_TRUE(waitUntil([&] { return button(QStringLiteral("完成"))->isEnabled(); }, 10000))
        << "the paused upload has ended";
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(driver.banners.isEmpty());
    EXPECT_FALSE(store().hasObject(avatarKey("png")));

    closeByTitleBar();
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(SelectAvatarTest, ThePanelDestroyedMidUploadStopsTheUpload)
{
    store().delayPart(1, 500);
    choose(writeFile(QStringLiteral("late.jpg"), pictureBytes("JPG")));
    complete();
    ASSERT_TRUE(store().waitForPart(1));
    // While the upload is held, exactly one copy folder exists. Destroying the dialog and
    // processing events removes it, and nothing is stored.
    EXPECT_EQ(copyFolders().size(), 1);
    m_dialog.reset();
    QApplication::processEvents();
    EXPECT_TRUE(copyFolders().isEmpty());
    EXPECT_FALSE(store().hasObject(avatarKey("png")));
}

} // namespace
