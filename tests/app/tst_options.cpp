// The options dialog and the autostart entry it writes.
#include "Settings/AutorunSetting.h"
#include "Settings/SettingsDialog.h"

#include "BraskSettings.h"
#include "CheckBoxItemValueWidget.h"
#include "ComboxItemValueWidget.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        ASSERT_TRUE(m_folder.copyFromBuild(QStringLiteral("resources/combox/closePolicy")));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    QString entryFile() const { return m_config.path() + QStringLiteral("/autostart/Vequa.desktop"); }
    QByteArray entry() const
    {
        QFile file(entryFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static CheckBoxItemValueWidget* checkBox(SettingsDialog& dialog, const char* name)
    {
        for (auto* box : dialog.findChildren<CheckBoxItemValueWidget*>())
            if (box->name() == QLatin1String(name))
                return box;
        return nullptr;
    }
    static void pressOk(SettingsDialog& dialog)
    {
        for (auto* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("确定"))
                return button->click();
        ADD_FAILURE() << "no OK button";
    }
    static QVariant option(const char* key) { return BraskSettings().optionValue(QLatin1String(key)); }

    TempProgramFolder m_folder;
    QTemporaryDir m_config;
    QByteArray m_oldConfig;
};

TEST_F(OptionsTest, AFirstRunShowsTheDefaultsAndOkStoresThemAndTheEntry)
{
    SettingsDialog dialog(nullptr);
    ASSERT_NE(checkBox(dialog, "autorun"), nullptr);
    EXPECT_EQ(checkBox(dialog, "autorun")->checkState(), Qt::Checked);
    EXPECT_EQ(checkBox(dialog, "autoUpdate")->checkState(), Qt::Unchecked);
    auto* policy = dialog.findChild<ComboxItemValueWidget*>();
    ASSERT_NE(policy, nullptr);
    EXPECT_EQ(policy->currentText(), QStringLiteral("关闭时最小化到系统托盘"));
    // Showing the values writes nothing.
    EXPECT_FALSE(QFile::exists(entryFile()));
    EXPECT_FALSE(option("autorun").isValid());

    pressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(option("autorun").toInt(), 2);
    EXPECT_EQ(option("autoUpdate").toInt(), 0);
    EXPECT_TRUE(option("closePolicy").toBool());
    EXPECT_TRUE(entry().contains("\nExec=" + AutorunSetting::execValue(QCoreApplication::applicationFilePath()).toUtf8() + "\n"));
}

TEST_F(OptionsTest, UncheckingRemovesTheEntryAndTheQuitPolicyReadsFalse)
{
    ASSERT_TRUE(AutorunSetting::writeRunEntry(true, QCoreApplication::applicationFilePath()));
    {
        SettingsDialog dialog(nullptr);
        checkBox(dialog, "autorun")->setCheckState(Qt::Unchecked);
        checkBox(dialog, "autoUpdate")->setCheckState(Qt::Checked);
        auto* policy = dialog.findChild<ComboxItemValueWidget*>();
        policy->setCurrentText(QStringLiteral("关闭时退出程序"));
        pressOk(dialog);
    }
    EXPECT_EQ(option("autorun").toInt(), 0);
    EXPECT_EQ(option("autoUpdate").toInt(), 2);
    EXPECT_FALSE(BraskSettings().optionValue(QStringLiteral("closePolicy"), true).toBool());
    EXPECT_FALSE(QFile::exists(entryFile()));

    // The next dialog shows what was stored; closing it without OK stores nothing.
    SettingsDialog again(nullptr);
    EXPECT_EQ(checkBox(again, "autorun")->checkState(), Qt::Unchecked);
    EXPECT_EQ(again.findChild<ComboxItemValueWidget*>()->currentText(), QStringLiteral("关闭时退出程序"));
    checkBox(again, "autorun")->setCheckState(Qt::Checked);
    again.reject();
    EXPECT_EQ(option("autorun").toInt(), 0);
    EXPECT_FALSE(QFile::exists(entryFile()));
}

struct ExecCase
{
    const char* program;
    const char* exec;
};

class ExecValueTest : public OptionsTest, public ::testing::WithParamInterface<ExecCase>
{
};

TEST_P(ExecValueTest, TheProgramPathIsOneQuotedArgument)
{
    const QString program = QString::fromUtf8(GetParam().program);
    ASSERT_TRUE(AutorunSetting::writeRunEntry(true, program));
    EXPECT_EQ(entry(), QByteArray("[Desktop Entry]\nType=Application\nName=Kexon\nExec=") + GetParam().exec
                           + "\nTerminal=false\n");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ExecValueTest,
    ::testing::Values(ExecCase{"/opt/kexon/Vequa", R"("/opt/kexon/Vequa")"},
                      // A space stays inside the quotes; '"' and '$' take a backslash,
                      // which the entry file's own escaping doubles.
                      ExecCase{"/opt/my apps/a\"b$c/Vequa", R"("/opt/my apps/a\\"b\\$c/Vequa")"},
                      ExecCase{"/opt/x`y%z\\w/程序", R"("/opt/x\\`y%%z\\\\w/程序")"}));

TEST_F(OptionsTest, AControlCharacterWritesNothingAndRemovingAMissingEntryIsNoError)
{
    EXPECT_FALSE(AutorunSetting::writeRunEntry(true, QStringLiteral("/opt/a\nExec=/bin/evil")));
    EXPECT_FALSE(QFile::exists(entryFile()));
    EXPECT_TRUE(AutorunSetting::writeRunEntry(false, QStringLiteral("/opt/kexon/Vequa")));

    ASSERT_TRUE(AutorunSetting::writeRunEntry(true, QStringLiteral("/opt/kexon/Vequa")));
    EXPECT_FALSE(AutorunSetting::writeRunEntry(true, QStringLiteral("/opt/b\tc")));
    EXPECT_TRUE(entry().contains("Exec=\"/opt/kexon/Vequa\"")); // the earlier entry stays whole
}

} // namespace
