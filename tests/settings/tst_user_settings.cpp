#include "SettingsTestSupport.h"
#include "TempProgramFolder.h"
#include "UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class UserSettingsTest : public ::testing::Test
{
protected:
    QString iniPath(const QString& user = QStringLiteral("u42")) const
    {
        return folder.filePath(QStringLiteral("UserData/%1/Project.ini").arg(user));
    }

    TempProgramFolder folder;
};

QStringList recent(const UserSettings& settings)
{
    QStringList list{QStringLiteral("stale")};
    settings.recentPlan(list);
    return list;
}

} // namespace

TEST_F(UserSettingsTest, DefaultsBeforeAnythingIsStored)
{
    UserSettings settings(QStringLiteral("u42"));
    EXPECT_EQ(settings.currentProject(), QString());
    EXPECT_TRUE(recent(settings).isEmpty());
    EXPECT_TRUE(settings.askDeleteTask());
    EXPECT_EQ(settings.loadCloudFileDownloadPath(), QString());
    EXPECT_TRUE(settings.loadPrjDynSeqId().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("UserData/u42"))))
        << "reading creates neither the user's folder nor the file";
}

TEST_F(UserSettingsTest, KeysLandInTheMainGroup)
{
    {
        UserSettings settings(QStringLiteral("u42"));
        settings.setCurrentProject(QStringLiteral("p7"));
        settings.setAskDeleteTask(false);
        settings.saveCloudFileDownloadPath(QStringLiteral("/home/me/dl"));
        settings.appendRecentPlan(QStringLiteral("p1"), QStringLiteral("a"));
    }
    EXPECT_EQ(fileText(iniPath()), QStringLiteral("[main]\nAskDeleteTask=false\nCloudFileInfo=/home/me/dl\n"
                                                  "RecentPlan=p1$a\ncurrent=p7\n"));
    UserSettings next(QStringLiteral("u42"));
    EXPECT_EQ(next.currentProject(), QStringLiteral("p7"));
    EXPECT_FALSE(next.askDeleteTask());
    EXPECT_EQ(next.loadCloudFileDownloadPath(), QStringLiteral("/home/me/dl"));
    EXPECT_EQ(recent(next), QStringList{QStringLiteral("p1$a")});
    EXPECT_FALSE(QFile(iniPath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST_F(UserSettingsTest, RecentPlansKeepTheNewestThree)
{
    UserSettings settings(QStringLiteral("u42"));
    for (const char* plan : {"p1", "p2", "p3", "p4"})
        settings.appendRecentPlan(QLatin1String(plan), QStringLiteral("a"));
    EXPECT_EQ(recent(settings),
              (QStringList{QStringLiteral("p2$a"), QStringLiteral("p3$a"), QStringLiteral("p4$a")}));

    const QStringList five{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5")};
    settings.setRecentPlan(five);
    settings.appendRecentPlan(QStringLiteral("6"), QStringLiteral("x"));
    EXPECT_EQ(recent(settings), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                             QStringLiteral("5"), QStringLiteral("6$x")}));
}

TEST_F(UserSettingsTest, SequenceIdsMergeAndIgnoreInvalidPairs)
{
    {
        UserSettings settings(QStringLiteral("u42"));
        settings.savePrjDynSeqId(QString(), 5);
        settings.savePrjDynSeqId(QStringLiteral("neg"), -1);
        settings.savePrjDynSeqId(QHash<QString, int>());
        EXPECT_FALSE(QFileInfo::exists(iniPath()));
        settings.savePrjDynSeqId(QStringLiteral("p0"), 0);
        settings.savePrjDynSeqId(QHash<QString, int>{{QStringLiteral("p1"), 10}});
        settings.savePrjDynSeqId(QHash<QString, int>{{QStringLiteral("p2"), 20}});
    }
    EXPECT_EQ(fileText(iniPath()), QStringLiteral("[PrjDynSeqId]\np0=0\np1=10\np2=20\n"));
    const QHash<QString, int> expected{
        {QStringLiteral("p0"), 0}, {QStringLiteral("p1"), 10}, {QStringLiteral("p2"), 20}};
    EXPECT_EQ(UserSettings(QStringLiteral("u42")).loadPrjDynSeqId(), expected);
}

TEST_F(UserSettingsTest, UsersHaveTheirOwnFiles)
{
    UserSettings(QStringLiteral("a")).setCurrentProject(QStringLiteral("pa"));
    UserSettings(QStringLiteral("b")).setCurrentProject(QStringLiteral("pb"));
    EXPECT_EQ(UserSettings(QStringLiteral("a")).currentProject(), QStringLiteral("pa"));
    EXPECT_EQ(UserSettings(QStringLiteral("b")).currentProject(), QStringLiteral("pb"));
}

TEST_F(UserSettingsTest, UserTextMustBeOneFolderName)
{
    for (const char* user : {"", ".", "..", "../escape", "a/b", "a\\b", "10001;evil"}) {
        UserSettings settings{QLatin1String(user)};
        settings.setCurrentProject(QStringLiteral("p"));
        settings.setAskDeleteTask(false);
        EXPECT_EQ(settings.currentProject(), QString()) << user;
        EXPECT_TRUE(settings.askDeleteTask()) << user;
    }
    const QStringList written = QDir(folder.path()).entryList(QStringList{QStringLiteral("*.ini")},
                                                               QDir::Files);
    EXPECT_TRUE(written.isEmpty());
    EXPECT_TRUE(QDir(folder.filePath(QStringLiteral("UserData"))).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("escape"))));
}
