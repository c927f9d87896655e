// The version decision, the package's place, the hand-over before the
// sign-in (only for an announcement the publisher signed), and the updater
// started from its private copy (a stub that records how it was started).
#include "CheckUpdate/CheckUpdateActivity.h"
#include "CheckUpdate/UpdaterFiles.h"

#include "MessageCapture.h"
#include "PackageSigner.h"
#include "StubRecord.h"
#include "TempProgramFolder.h"
#include "TestHttpServer.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <unistd.h>

namespace {

class UpdateCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StubRecord::installAt(folder.filePath(UpdaterFiles::program())));
        for (const QString& library : UpdaterFiles::libraries())
            ASSERT_TRUE(folder.writeFile(library, "library " + library.toUtf8()));
        ASSERT_TRUE(folder.writeFile("qss/default.qss", "QWidget {}"));
        setInstalledVersion("12");
        setServer(QJsonObject{{"version", "13"}, {"update", 0}, {"dl_url", "http://127.0.0.1:1/pkg/KexonSetup.run"}});
    }

    void setInstalledVersion(const QString& version)
    {
        ASSERT_TRUE(folder.writeFile("config/config", QJsonDocument(QJsonObject{{"channel", 1000}, {"version", version}}).toJson()));
    }
    void setServer(const QJsonObject& server)
    {
        ASSERT_TRUE(folder.writeFile("config/kexon", QJsonDocument(server).toJson()));
    }
    QString privateFile(const QString& relative) const
    {
        return folder.filePath(QStringLiteral("DVNUpdate/") + relative);
    }
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A remote configuration that announces version with the package's
    // digest and the publisher's signature.
    QByteArray signedConfiguration(int version, int update, const char* package) const
    {
        return QJsonDocument(QJsonObject{{"version", QString::number(version)},
                                         {"update", update},
                                         {"dl_url", QStringLiteral("http://127.0.0.1:1/dl/") + package},
                                         {"dl_sha256", PackageSigner::digestText(kPackage)},
                                         {"dl_signature", publisher.announce(version, kPackage)}})
            .toJson();
    }

    const QByteArray kPackage = "package";
    const PackageSigner publisher = PackageSigner::generate();
    TempProgramFolder folder;
};

TEST_F(UpdateCheckTest, ComparesVersionsAsNumbers)
{
    struct Case
    {
        const char* installed; // nullptr: no local version file
        QJsonValue announced;  // undefined: no server file
        bool update;
    };
    const Case cases[] = {
        {"12", "12", false},
        {"12", "13", true},
        {"12", "9", false},
        {"9", "10", true},       // not compared as text
        {"12", "1.0.2", false},  // no decimal integer: 0
        {"12", 13, false},       // a number, not a text: 0
        {nullptr, "1", true},    // nothing installed counts as 0
        {"12", QJsonValue(QJsonValue::Undefined), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installed ? c.installed : "-") + " / " + QJsonDocument(QJsonObject{{"v", c.announced}}).toJson(QJsonDocument::Compact).toStdString());
        QFile::remove(folder.filePath("config/config"));
        QFile::remove(folder.filePath("config/kexon"));
        if (c.installed)
            setInstalledVersion(QString::fromLatin1(c.installed));
        if (!c.announced.isUndefined())
            setServer(QJsonObject{{"version", c.announced}, {"dl_url", "http://h/p/x.run"}});
        ServerConfigInfo record;
        EXPECT_EQ(CheckUpdateActivity::needUpdate(record), c.update);
        EXPECT_EQ(CheckUpdateActivity::needUpdate(), c.update);
        if (!c.announced.isUndefined())
            EXPECT_EQ(record.dl_url, QStringLiteral("http://h/p/x.run"));
    }
}

TEST_F(UpdateCheckTest, ThePackageKeepsOnlyASafeNameInTheConfigurationFolder)
{
    const QString config = folder.filePath("config/");
    struct Case
    {
        const char* url;
        QString path;
    };
    const Case cases[] = {
        {"http://host/dl/KexonSetup-1.3.run", config + "KexonSetup-1.3.run"},
        {"setup.run", config + "setup.run"},
        {"http://host/dl/setup.run?x=1#y", config + "setup.run"},
        {"http://host/dl/settings.ini", QString()},
        {"http://host/dl/kexon", QString()},
        {"http://host/dl/config", QString()},
        {"http://host/dl/", QString()},
        {"http://host/dl/..", QString()},
        {"", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(CheckUpdateActivity::localPackagePath(QString::fromLatin1(c.url)), c.path);
    }
}

TEST_F(UpdateCheckTest, StartsTheUpdaterFromItsPrivateCopy)
{
    StubRecord record(folder.path());
    ASSERT_TRUE(CheckUpdateActivity::startUpdater(1));
    ASSERT_TRUE(record.waitForStarts(1));
    EXPECT_EQ(record.starts().first(), (QStringList{privateFile("DVNUpdate"), "1"}));

    EXPECT_TRUE(QFileInfo(privateFile("DVNUpdate")).isExecutable());
    for (const QString& library : UpdaterFiles::libraries())
        EXPECT_EQ(contents(privateFile(library)), "library " + library.toUtf8());
    EXPECT_EQ(contents(privateFile("config/kexon")), contents(folder.filePath("config/kexon")));
    EXPECT_EQ(contents(privateFile("config/config")), contents(folder.filePath("config/config")));
    EXPECT_EQ(contents(privateFile("qss/default.qss")), "QWidget {}");
    EXPECT_FALSE(QFileInfo::exists(privateFile(UpdaterFiles::program())));
}

TEST_F(UpdateCheckTest, TheCopyIsMadeOnceAndRebuiltAfterAnInstallation)
{
    StubRecord record(folder.path());
    ASSERT_TRUE(CheckUpdateActivity::startUpdater(0));
    ASSERT_TRUE(folder.writeFile("DVNUpdate/left-by-the-first-copy", "x"));

    // Same installed version: only the configuration is refreshed, with the
    // package that was downloaded meanwhile.
    setServer(QJsonObject{{"version", "14"}});
    ASSERT_TRUE(folder.writeFile("config/KexonSetup.run", "package"));
    ASSERT_TRUE(CheckUpdateActivity::startUpdater(2));
    EXPECT_TRUE(QFileInfo::exists(privateFile("left-by-the-first-copy")));
    EXPECT_EQ(contents(privateFile("config/kexon")), contents(folder.filePath("config/kexon")));
    EXPECT_EQ(contents(privateFile("config/KexonSetup.run")), "package");

    // An installation changed the installed version: the copy is made anew.
    setInstalledVersion("14");
    ASSERT_TRUE(CheckUpdateActivity::startUpdater(1));
    EXPECT_FALSE(QFileInfo::exists(privateFile("left-by-the-first-copy")));
    EXPECT_TRUE(QFileInfo(privateFile("DVNUpdate")).isExecutable());

    ASSERT_TRUE(record.waitForStarts(3));
    QStringList modes;
    for (const QStringList& start : record.starts())
        modes << start.mid(1).join(' ');
    EXPECT_EQ(modes, (QStringList{"0", "2", "1"}));
}

TEST_F(UpdateCheckTest, AMissingUpdaterIsReported)
{
    ASSERT_TRUE(QFile::remove(folder.filePath(UpdaterFiles::program())));
    EXPECT_FALSE(CheckUpdateActivity::startUpdater(1));
}

TEST_F(UpdateCheckTest, TheCheckBeforeTheSignInHandsOverOnlyWhenItShould)
{
    TestHttpServer server;
    ASSERT_TRUE(folder.writeFile("config/settings.ini",
                                 "[Server]\nconfigUrl=" + server.url("/util/info.php").toUtf8() + "\n"));
    ASSERT_TRUE(folder.writeFile("config/update_key.pem", publisher.publicKeyPem()));
    StubRecord record(folder.path());

    struct Case
    {
        const char* name;
        QByteArray reply; // the remote configuration
        bool packageHere;
        CheckUpdateActivity::CheckState state;
        const char* mode; // the updater's argument; nullptr: not started
    };
    const Case cases[] = {
        {"same version", signedConfiguration(12, 3, "KexonSetup.run"), false, CheckUpdateActivity::NothingToDo, nullptr},
        {"update at start-up", signedConfiguration(13, 3, "KexonSetup.run"), false, CheckUpdateActivity::UpdaterStarted, "1"},
        {"newer, no update asked", signedConfiguration(13, 0, "KexonSetup.run"), false, CheckUpdateActivity::NothingToDo, nullptr},
        {"newer, package here", signedConfiguration(13, 0, "KexonSetup.run"), true, CheckUpdateActivity::UpdaterStarted, "2"},
        {"package here, same version", signedConfiguration(12, 0, "KexonSetup.run"), true, CheckUpdateActivity::NothingToDo, nullptr},
        {"the settings file is no package", signedConfiguration(13, 0, "settings.ini"), false, CheckUpdateActivity::NothingToDo, nullptr},
        {"no configuration", "<html>busy</html>", true, CheckUpdateActivity::ConfigNotFetched, nullptr},
    };
    QStringList expectedModes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply("/util/info.php", TestHttpServer::Reply::json(c.reply));
        QFile::remove(folder.filePath("config/KexonSetup.run"));
        if (c.packageHere)
            ASSERT_TRUE(folder.writeFile("config/KexonSetup.run", "package"));
        EXPECT_EQ(CheckUpdateActivity::startCheck(), c.state);
        if (c.mode)
            expectedModes << QString::fromLatin1(c.mode);
    }
    ASSERT_TRUE(record.waitForStarts(expectedModes.size()));
    EXPECT_TRUE(nothingHappens([&] { return record.starts().size() > expectedModes.size(); }, 200));
    QStringList modes;
    for (const QStringList& start : record.starts())
        modes << start.mid(1).join(' ');
    EXPECT_EQ(modes, expectedModes);

    // An updater that cannot start leaves the user to sign in.
    server.setReply("/util/info.php", TestHttpServer::Reply::json(signedConfiguration(13, 3, "KexonSetup.run")));
    ASSERT_TRUE(QFile::remove(folder.filePath(UpdaterFiles::program())));
    QDir(folder.filePath("DVNUpdate")).removeRecursively();
    EXPECT_EQ(CheckUpdateActivity::startCheck(), CheckUpdateActivity::NothingToDo);
}

// An update at start-up, or a package already here, that cannot be verified
// would make the updater take over at every start only to fail: the user
// signs in as usual, and the log says whether the key file or the
// announcement is at fault.
TEST_F(UpdateCheckTest, AnAnnouncementThatCannotBeVerifiedLeavesTheUserToSignIn)
{
    TestHttpServer server;
    ASSERT_TRUE(folder.writeFile("config/settings.ini",
                                 "[Server]\nconfigUrl=" + server.url("/util/info.php").toUtf8() + "\n"));
    StubRecord record(folder.path());
    const QString keyFile = folder.filePath("config/update_key.pem");
    const QByteArray rsaKey = PackageSigner::rsaPublicKeyPem();
    QJsonObject garbled = QJsonDocument::fromJson(signedConfiguration(13, 3, "KexonSetup.run")).object();
    garbled.insert("dl_signature", QString::fromLatin1(QByteArray(64, '\x5a').toBase64()));
    QJsonObject unsigned_ = garbled;
    unsigned_.remove("dl_signature");
    struct Case
    {
        const char* name;
        const char* key; // the key file's contents; nullptr: no key file
        QByteArray reply;
        bool packageHere;
        QString logged;
    };
    const QByteArray rightKey = publisher.publicKeyPem();
    const Case cases[] = {
        {"no key file", nullptr, signedConfiguration(13, 3, "KexonSetup.run"), false, keyFile + " is missing"},
        {"an empty key file", "", signedConfiguration(13, 3, "KexonSetup.run"), false, keyFile + " holds no Ed25519"},
        {"an RSA key", rsaKey.constData(), signedConfiguration(13, 3, "KexonSetup.run"), false, keyFile + " holds no Ed25519"},
        {"a garbage signature", rightKey.constData(), QJsonDocument(garbled).toJson(), false, "signature does not verify"},
        {"no signature", rightKey.constData(), QJsonDocument(unsigned_).toJson(), false, "no well-formed"},
        {"a package here, no key file", nullptr, signedConfiguration(13, 0, "KexonSetup.run"), true, keyFile + " is missing"},
        {"a package here, a garbage signature", rightKey.constData(), QJsonDocument(garbled).toJson(), true,
         "signature does not verify"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(keyFile);
        if (c.key)
            ASSERT_TRUE(folder.writeFile("config/update_key.pem", c.key));
        QFile::remove(folder.filePath("config/KexonSetup.run"));
        if (c.packageHere)
            ASSERT_TRUE(folder.writeFile("config/KexonSetup.run", "package"));
        server.setReply("/util/info.php", TestHttpServer::Reply::json(c.reply));
        MessageCapture messages;
        EXPECT_EQ(CheckUpdateActivity::startCheck(), CheckUpdateActivity::NothingToDo);
        EXPECT_TRUE(messages.contains(c.logged)) << messages.lines().join('\n').toStdString();
    }
    EXPECT_TRUE(nothingHappens([&] { return !record.starts().isEmpty(); }, 200)) << "the updater never started";
}

TEST_F(UpdateCheckTest, CopiesFoldersWholeButNeverOverAnything)
{
    ASSERT_TRUE(folder.writeFile("from/a.txt", "a"));
    ASSERT_TRUE(folder.writeFile("from/.hidden", "h"));
    ASSERT_TRUE(folder.writeFile("from/sub/b.txt", "b"));
    ASSERT_TRUE(folder.writeFile("elsewhere/c.txt", "c"));
    ASSERT_EQ(::symlink(QFile::encodeName(folder.filePath("elsewhere")).constData(),
                        QFile::encodeName(folder.filePath("from/link")).constData()), 0);

    EXPECT_TRUE(copyDirectory(folder.filePath("from"), folder.filePath("to")));
    EXPECT_EQ(contents(folder.filePath("to/a.txt")), "a");
    EXPECT_EQ(contents(folder.filePath("to/.hidden")), "h");
    EXPECT_EQ(contents(folder.filePath("to/sub/b.txt")), "b");
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("to/link"))) << "folder links are not followed";

    EXPECT_FALSE(copyDirectory(folder.filePath("from"), folder.filePath("to")));
    EXPECT_FALSE(copyDirectory(folder.filePath("from/a.txt"), folder.filePath("to/a.txt")));
    EXPECT_TRUE(copyDirectory(folder.filePath("from/a.txt"), folder.filePath("to/new.txt")));
    EXPECT_FALSE(copyDirectory(folder.filePath("missing"), folder.filePath("to/missing")));
}

} // namespace
