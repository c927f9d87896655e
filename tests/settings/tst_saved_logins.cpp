#include "BraskSettings.h"
#include "SettingsTestSupport.h"
#include "TempProgramFolder.h"
#include "details/PasswordCipher.h"
#include "details/PasswordKey.h"

#include <QRegularExpression>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

UserLoginConfigInfo login(const QString& user, const QString& password = QString(), bool remember = false)
{
    UserLoginConfigInfo info;
    info.user = user;
    info.phone = QStringLiteral("138") + user;
    info.password = password;
    info.rememberPassword = remember;
    return info;
}

QStringList users(const QList<UserLoginConfigInfo>& list)
{
    QStringList names;
    for (const UserLoginConfigInfo& info : list)
        names << info.user;
    return names;
}

class SavedLoginsTest : public ::testing::Test
{
protected:
    QString iniPath() const { return folder.filePath(QStringLiteral("config/settings.ini")); }
    QStringList groups() const { return QSettings(iniPath(), QSettings::IniFormat).childGroups(); }
    QString storedPassword(const QString& group) const
    {
        return QSettings(iniPath(), QSettings::IniFormat).value(group + QStringLiteral("/password")).toString();
    }

    TempProgramFolder folder;
};

} // namespace

TEST_F(SavedLoginsTest, RecordIsOneGroupWithBooleansAsWords)
{
    UserLoginConfigInfo info = login(QStringLiteral("alice"), QStringLiteral("pw"), true);
    info.isCancellation = true;
    EXPECT_TRUE(BraskSettings().saveLoginInfo(info));

    QString text = fileText(iniPath());
    const QString password = storedPassword(QStringLiteral("user0-_-alice"));
    EXPECT_EQ(PasswordCipher(PasswordKey::defaultKey()).decryptText(password), QStringLiteral("pw"));
    // Base64 may end in "=", which the store quotes.
    text.replace(QRegularExpression(QStringLiteral("password=.*\\n")), QStringLiteral("password=*\n"));
    EXPECT_EQ(text, QStringLiteral("[user0-_-alice]\nautoLoginOn=false\nisCancellation=true\npassword=*\n"
                                   "phone=138alice\nrememberPassword=true\n"));
}

TEST_F(SavedLoginsTest, LastSavedComesFirst)
{
    struct Step { QString save; QStringList groups; };
    const Step steps[] = {
        {QStringLiteral("alice"), {QStringLiteral("user0-_-alice")}},
        {QStringLiteral("bob"), {QStringLiteral("user0-_-bob"), QStringLiteral("user1-_-alice")}},
        {QStringLiteral("alice"), {QStringLiteral("user0-_-alice"), QStringLiteral("user1-_-bob")}},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(BraskSettings().saveLoginInfo(login(step.save)));
        EXPECT_EQ(groups(), step.groups) << step.save.toStdString();
    }
    QList<UserLoginConfigInfo> list;
    EXPECT_TRUE(BraskSettings().loadLoginInfo(list));
    EXPECT_EQ(users(list), (QStringList{QStringLiteral("alice"), QStringLiteral("bob")}));
}

TEST_F(SavedLoginsTest, SaveMergesWithWhatTheFileHolds)
{
    writeFixture(folder, QStringLiteral("config/settings.ini"),
                 "[main]\nclosePolicy=true\n\n"
                 "[user0-_-alice]\nphone=1\n\n"
                 "[user3-_-alice]\nphone=3\n\n"
                 "[userX]\nphone=x\n\n"
                 "[user1-_-a-_-b]\nphone=ab\n\n"
                 "[user10-_-zed]\nphone=10\n\n"
                 "[user2-_-carol]\nphone=2\n");
    QList<UserLoginConfigInfo> list;
    list << login(QStringLiteral("already there"));
    EXPECT_TRUE(BraskSettings().loadLoginInfo(list));
    // Name order: user0-_-alice, user10-_-zed, user2-_-carol, user3-_-alice (a repeat, skipped).
    EXPECT_EQ(users(list), (QStringList{QStringLiteral("already there"), QStringLiteral("alice"),
                                        QStringLiteral("zed"), QStringLiteral("carol")}));
    EXPECT_EQ(list.at(1).phone, QStringLiteral("1"));

    EXPECT_TRUE(BraskSettings().saveLoginInfo(login(QStringLiteral("dave"))));
    EXPECT_EQ(groups(), (QStringList{QStringLiteral("main"), QStringLiteral("user0-_-dave"),
                                     QStringLiteral("user1-_-a-_-b"), QStringLiteral("user1-_-alice"),
                                     QStringLiteral("user2-_-zed"), QStringLiteral("user3-_-carol"),
                                     QStringLiteral("userX")}));
    UserLoginConfigInfo alice;
    EXPECT_TRUE(BraskSettings().loadLoginInfo(QStringLiteral("alice"), alice));
    EXPECT_EQ(alice.phone, QStringLiteral("1"));
}

TEST_F(SavedLoginsTest, LoadOneFillsTheRecordOrOnlyTheUser)
{
    UserLoginConfigInfo saved = login(QStringLiteral("bob"), QString::fromUtf8("p&ss=%密"), true);
    saved.autoLoginOn = true;
    BraskSettings().saveLoginInfo(saved);

    UserLoginConfigInfo found;
    EXPECT_TRUE(BraskSettings().loadLoginInfo(QStringLiteral("bob"), found));
    EXPECT_EQ(found.user, saved.user);
    EXPECT_EQ(found.phone, saved.phone);
    EXPECT_EQ(found.password, saved.password);
    EXPECT_TRUE(found.rememberPassword);
    EXPECT_TRUE(found.autoLoginOn);
    EXPECT_FALSE(found.isCancellation);

    UserLoginConfigInfo missing;
    missing.phone = QStringLiteral("untouched");
    missing.rememberPassword = true;
    EXPECT_FALSE(BraskSettings().loadLoginInfo(QStringLiteral("Bob"), missing));
    EXPECT_EQ(missing.user, QStringLiteral("Bob"));
    EXPECT_EQ(missing.phone, QStringLiteral("untouched"));
    EXPECT_TRUE(missing.rememberPassword);
}

TEST_F(SavedLoginsTest, EmptyUserIsRefused)
{
    EXPECT_FALSE(BraskSettings().saveLoginInfo(login(QString())));
    EXPECT_TRUE(groups().isEmpty());
}

TEST_F(SavedLoginsTest, UndecipherablePasswordLoadsEmptyButTheRecordLoads)
{
    QByteArray wrongVersion = QByteArray::fromBase64("AwK1zVavqdnPuTmGSQ==");
    wrongVersion[0] = 4;
    writeFixture(folder, QStringLiteral("config/settings.ini"),
                 "[user0-_-alice]\nphone=1\npassword=" + wrongVersion.toBase64() + "\nautoLoginOn=true\n");
    LogCapture log;
    UserLoginConfigInfo alice;
    EXPECT_TRUE(BraskSettings().loadLoginInfo(QStringLiteral("alice"), alice));
    EXPECT_EQ(alice.password, QString());
    EXPECT_TRUE(alice.autoLoginOn);
    EXPECT_TRUE(log.messages().contains(QStringLiteral("Invalid version or not a cyphertext.")));
}

TEST_F(SavedLoginsTest, KeyComesFromTheSettingWithTheDefaultAsFallback)
{
    // A password written under the default key, as files written before the setting existed.
    PasswordCipher defaultCipher(PasswordKey::defaultKey());
    writeFixture(folder, QStringLiteral("config/settings.ini"),
                 "[user0-_-alice]\npassword=" + defaultCipher.encryptText(QStringLiteral("old")).toLatin1() + "\n");
    UserLoginConfigInfo alice;
    BraskSettings().loadLoginInfo(QStringLiteral("alice"), alice);
    EXPECT_EQ(alice.password, QStringLiteral("old"));

    // A configured key is used for writing and reading.
    writeFixture(folder, QStringLiteral("config/settings.ini"), "[Cipher]\nPasswordKey=00000000000000AB\n");
    BraskSettings().saveLoginInfo(login(QStringLiteral("bob"), QStringLiteral("new")));
    EXPECT_EQ(PasswordCipher(0xAB).decryptText(storedPassword(QStringLiteral("user0-_-bob"))),
              QStringLiteral("new"));
    UserLoginConfigInfo bob;
    BraskSettings().loadLoginInfo(QStringLiteral("bob"), bob);
    EXPECT_EQ(bob.password, QStringLiteral("new"));
}

TEST_F(SavedLoginsTest, NoPasswordOrKeyIsLogged)
{
    writeFixture(folder, QStringLiteral("config/settings.ini"), "[Cipher]\nPasswordKey=not-hex\n");
    LogCapture log;
    BraskSettings().saveLoginInfo(login(QStringLiteral("alice"), QStringLiteral("hunter2")));
    UserLoginConfigInfo alice;
    BraskSettings().loadLoginInfo(QStringLiteral("alice"), alice);
    EXPECT_EQ(alice.password, QStringLiteral("hunter2"));
    for (const QString& line : log.messages()) {
        EXPECT_FALSE(line.contains(QStringLiteral("hunter2"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("not-hex"))) << line.toStdString();
    }
}
