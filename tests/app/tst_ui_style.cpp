// The look read at start-up: widget style, style sheet and the test flag.
#include "Session/UIStyle.h"

#include "BraskSettings.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QStyle>

namespace {

// The widget style under the style sheet (a sheet wraps the style in one of its own).
QString baseStyleName()
{
    const QString sheet = qApp->styleSheet();
    qApp->setStyleSheet(QString());
    const QString name = QApplication::style()->objectName();
    qApp->setStyleSheet(sheet);
    return name;
}

TEST(UIStyle, WithoutSettingsTheProgramKeepsQtsLookAndTheDefaultSheet)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile("qss/default.qss", "QLabel { color: #123456; }"));
    const QString styleBefore = baseStyleName();

    loadUIStyle();
    EXPECT_EQ(baseStyleName(), styleBefore);
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel { color: #123456; }"));
    EXPECT_EQ(BraskSettings().groupValue("QssFile", "UIStyle").toString(), QStringLiteral("default.qss"));
    EXPECT_FALSE(isTestVersion());
}

TEST(UIStyle, TheSettingsNameTheStyleAndTheSheetAndTheVersionFileTheTestFlag)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile("qss/other.qss", "QFrame { border: none; }"));
    ASSERT_TRUE(folder.writeFile("config/config", R"({"test": 1})"));
    ASSERT_TRUE(folder.writeFile("config/settings.ini", "[Style]\nUIStyle=Windows\n[UIStyle]\nQssFile=other.qss\n"));
    QFile::setPermissions(folder.filePath("config/settings.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    loadUIStyle();
    EXPECT_EQ(baseStyleName(), QStringLiteral("windows"));
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QFrame { border: none; }"));
    EXPECT_TRUE(isTestVersion());

    // A style Qt does not offer changes nothing; a missing file clears the flag.
    ASSERT_TRUE(folder.writeFile("config/settings.ini", "[Style]\nUIStyle=NoSuchStyle\n[UIStyle]\nQssFile=other.qss\n"));
    QFile::remove(folder.filePath("config/config"));
    loadUIStyle();
    EXPECT_EQ(baseStyleName(), QStringLiteral("windows"));
    EXPECT_FALSE(isTestVersion());
}

} // namespace
