#include "BraskSettings.h"
#include "SettingsTestSupport.h"
#include "TempProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class BraskSettingsTest : public ::testing::Test
{
protected:
    QString iniText() const { return fileText(folder.filePath(QStringLiteral("config/settings.ini"))); }

    TempProgramFolder folder;
};

} // namespace

TEST_F(BraskSettingsTest, FreshInstallationGetsTheDefaults)
{
    {
        BraskSettings settings;
        EXPECT_EQ(settings.recentPlanNum(), 3);
        EXPECT_TRUE(settings.lastPosition().isNull());
        EXPECT_EQ(settings.getAvatarUuid(), QString());
        EXPECT_EQ(settings.optionValue(QStringLiteral("closePolicy"), 7).toInt(), 7);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("config/settings.ini"))))
        << "reading alone creates no file";
}

TEST_F(BraskSettingsTest, StyleSheetNameIsWrittenBackWhenMissingOrEmpty)
{
    for (const QByteArray& stored : {QByteArray(), QByteArray("[UIStyle]\nQssFile=\n")}) {
        writeFixture(folder, QStringLiteral("config/settings.ini"), stored);
        {
            BraskSettings settings;
            EXPECT_EQ(settings.qssFile(), QStringLiteral("default.qss"));
        }
        EXPECT_EQ(iniText(), QStringLiteral("[UIStyle]\nQssFile=default.qss\n"));
    }
    writeFixture(folder, QStringLiteral("config/settings.ini"), "[UIStyle]\nQssFile=dark.qss\n");
    EXPECT_EQ(BraskSettings().qssFile(), QStringLiteral("dark.qss"));
}

TEST_F(BraskSettingsTest, WritesGroupsAndKeysAsTheFileLayoutSays)
{
    {
        BraskSettings settings;
        settings.setOptionValue(QStringLiteral("closePolicy"), true);
        settings.setOptionValue(QStringLiteral("autoUpdate"), false);
        settings.saveLastPosition(QRect(10, 20, 300, 400));
        settings.setRecentPlanNum(5);
        EXPECT_TRUE(settings.saveAvatarUuid(QStringLiteral("a1b2")));
    }
    EXPECT_EQ(iniText(), QStringLiteral("[AvatarUuid]\nuuid=a1b2\n\n"
                                        "[Option]\nRecentNum=5\n\n"
                                        "[main]\nautoUpdate=false\nclosePolicy=true\n"
                                        "pos=@Rect(10 20 300 400)\n"));
    BraskSettings next;
    EXPECT_EQ(next.lastPosition(), QRect(10, 20, 300, 400));
    EXPECT_EQ(next.recentPlanNum(), 5);
    EXPECT_EQ(next.getAvatarUuid(), QStringLiteral("a1b2"));
    EXPECT_TRUE(next.optionValue(QStringLiteral("closePolicy")).toBool());
    EXPECT_FALSE(next.optionValue(QStringLiteral("autoUpdate"), true).toBool());
}

TEST_F(BraskSettingsTest, GroupValueReadsGroupsAndTheTopLevel)
{
    writeFixture(folder, QStringLiteral("config/settings.ini"),
                 "[General]\ntop=1\n\n[UIStyle]\nStyle=blue\n\n[main]\nk=m\n");
    BraskSettings settings;
    EXPECT_EQ(settings.groupValue(QStringLiteral("Style"), QStringLiteral("UIStyle"), QStringLiteral("x")),
              QVariant(QStringLiteral("blue")));
    EXPECT_EQ(settings.groupValue(QStringLiteral("k"), QStringLiteral("main")),
              settings.optionValue(QStringLiteral("k")));
    EXPECT_EQ(settings.groupValue(QStringLiteral("top"), QString()).toInt(), 1);
    EXPECT_EQ(settings.groupValue(QStringLiteral("k"), QString(), QStringLiteral("none")),
              QVariant(QStringLiteral("none")));
}

TEST_F(BraskSettingsTest, IgnoredWritesLeaveStoredValues)
{
    {
        BraskSettings settings;
        settings.setRecentPlanNum(4);
        settings.saveAvatarUuid(QStringLiteral("kept"));
        settings.setRecentPlanNum(0);
        settings.setRecentPlanNum(-1);
        EXPECT_FALSE(settings.saveAvatarUuid(QString()));
    }
    BraskSettings settings;
    EXPECT_EQ(settings.recentPlanNum(), 4);
    EXPECT_EQ(settings.getAvatarUuid(), QStringLiteral("kept"));
}

TEST_F(BraskSettingsTest, NonNumericRecentCountReadsAsZero)
{
    writeFixture(folder, QStringLiteral("config/settings.ini"), "[Option]\nRecentNum=many\n");
    EXPECT_EQ(BraskSettings().recentPlanNum(), 0);
}

TEST_F(BraskSettingsTest, RemoveTakesAGroupOrOneEntry)
{
    {
        BraskSettings settings;
        settings.setOptionValue(QStringLiteral("closePolicy"), true);
        settings.saveLastPosition(QRect(1, 2, 3, 4));
        settings.saveAvatarUuid(QStringLiteral("u"));
        settings.setRecentPlanNum(6);
        settings.remove(QStringLiteral("main"));
        settings.remove(QStringLiteral("AvatarUuid/uuid"));
    }
    EXPECT_EQ(iniText(), QStringLiteral("[Option]\nRecentNum=6\n"));
}

TEST_F(BraskSettingsTest, ValuesAreSharedBetweenLiveObjects)
{
    BraskSettings writer;
    BraskSettings reader;
    writer.setOptionValue(QStringLiteral("autoUpdate"), true);
    EXPECT_TRUE(reader.optionValue(QStringLiteral("autoUpdate")).toBool());
}

TEST_F(BraskSettingsTest, FileIsReadableByItsOwnerOnly)
{
    const QString path = folder.filePath(QStringLiteral("config/settings.ini"));
    writeFixture(folder, QStringLiteral("config/settings.ini"), "[main]\na=1\n");
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                               | QFileDevice::ReadGroup);
    for (bool fresh : {false, true}) {
        if (fresh)
            QFile::remove(path);
        BraskSettings().setOptionValue(QStringLiteral("b"), 2);
        const QFileDevice::Permissions permissions = QFile(path).permissions();
        EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                    | QFileDevice::WriteOther))
            << (fresh ? "new file" : "existing file");
        EXPECT_TRUE(permissions & QFileDevice::ReadOwner);
    }
}
