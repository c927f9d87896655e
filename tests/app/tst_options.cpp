// The options dialog and the autostart entry it writes.
#include "Settings/AutorunSetting.h"
#include "Settings/SettingsDialog.h"

#include "BraskSettings.h"
#include "CheckBoxItemValueWidget.h"
#include "ComboxItemValueWidget.h"
#include "ModalAnswer.h"
#include "OwnDisks.h"
#include "TempProgramFolder.h"
#include "VQMessageBox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Each test gets its own temporary XDG config home, so the autostart entry is written under it,
// and a program folder holding the close-policy combo resources; TearDown puts the old variable
// back.
class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // Without these resources the dialog's close-policy combo would have no items to show or
        // pick.
        ASSERT_TRUE(m_folder.copyFromBuild(QStringLiteral("resources/combox/closePolicy")));
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_oldConfig); }

    // The path follows from the XDG_CONFIG_HOME set in SetUp, so every entry the tests check lands
    // inside the temporary folder.
    QString entryFile() const { return m_config.path() + QStringLiteral("/autostart/Vequa.desktop"); }
    QByteArray entry() const
    {
        QFile file(entryFile());
        // A missing or unreadable entry gives an empty array, so the later contains() and equality
        // checks fail instead of aborting.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Matches on the widget's own name(), not its objectName, and returns the first match or null.
    static CheckBoxItemValueWidget* checkBox(SettingsDialog& dialog, const char* name)
    {
        for (auto* box : dialog.findChildren<CheckBoxItemValueWidget*>())
            if (box->name() == QLatin1String(name))
                return box;
        return nullptr;
    }
    static void pressOk(SettingsDialog& dialog)
    {
        // click() returns void, so this return both presses the button and leaves; ADD_FAILURE is
        // non-fatal, so the test goes on to its own checks.
        for (auto* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("确定"))
                return button->click();
        ADD_FAILURE() << "no OK button";
    }
    // Builds a new BraskSettings for each read, so every check reads again rather than through one
    // long-lived object.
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
    // An invalid QVariant means the key is absent, so only pressing OK may store it.
    EXPECT_FALSE(option("autorun").isValid());

    pressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Check states are stored as Qt::CheckState numbers: Checked is 2 and Unchecked is 0, which is
    // why autorun reads 2 and autoUpdate reads 0.
    EXPECT_EQ(option("autorun").toInt(), 2);
    EXPECT_EQ(option("autoUpdate").toInt(), 0);
    EXPECT_TRUE(option("closePolicy").toBool());
    // The newlines on both sides make the match cover the whole Exec line, so a longer or shorter
    // value fails.
    EXPECT_TRUE(entry().contains("\nExec=" + AutorunSetting::execValue(QCoreApplication::applicationFilePath()).toUtf8() + "\n"));
}

TEST_F(OptionsTest, UncheckingRemovesTheEntryAndTheQuitPolicyReadsFalse)
{
    // Writes an entry first so that unchecking autorun has something to remove.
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
    // The default of true means a missing key would read true, so reading false shows that false
    // was stored.
    EXPECT_FALSE(BraskSettings().optionValue(QStringLiteral("closePolicy"), true).toBool());
    EXPECT_FALSE(QFile::exists(entryFile()));

    // The next dialog shows what was stored; closing it without OK stores nothing.
    SettingsDialog again(nullptr);
    EXPECT_EQ(checkBox(again, "autorun")->checkState(), Qt::Unchecked);
    EXPECT_EQ(again.findChild<ComboxItemValueWidget*>()->currentText(), QStringLiteral("关闭时退出程序"));
    checkBox(again, "autorun")->setCheckState(Qt::Checked);
    // Rejecting closes without accepting, so the re-checked box must leave both the stored value
    // and the entry file untouched.
    again.reject();
    EXPECT_EQ(option("autorun").toInt(), 0);
    EXPECT_FALSE(QFile::exists(entryFile()));
}

// The settings file cannot be written: the user is told, the dialog stays
// so that OK can be pressed again, and the file keeps what it held.
struct UnwritableCase
{
    // Printed with failures to say which case went wrong.
    const char* what;
    // Makes the folder config/ (holding settings.ini) unwritable; returns
    // what undoes it, or null when the machine cannot.
    std::function<std::function<void()>(const QString& config)> block;
};

// Each block returns null when it cannot be set up, and the test then fails its ASSERT on the
// returned function.
const UnwritableCase kUnwritable[] = {
    {"a read-only program folder",
     [](const QString& config) -> std::function<void()> {
         // The shared pointer keeps the view alive for as long as the returned undo, and calling
         // the undo drops it.
         auto view = std::make_shared<ReadOnlyView>(config);
         if (!view->isMounted())
             return nullptr;
         return [view]() mutable { view.reset(); };
     }},
    {"a full disk",
     [](const QString& config) -> std::function<void()> {
         // The current file is read before the small disk is mounted over the folder, because the
         // mount would hide it.
         QFile file(config + QStringLiteral("/settings.ini"));
         const QByteArray held = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
         file.close();
         auto disk = std::make_shared<SmallDisk>(config, 64);
         QFile copy(config + QStringLiteral("/settings.ini"));
         // The held bytes are written back onto the small disk; a short write means settings.ini
         // would not match what was there.
         if (!disk->isMounted() || !copy.open(QIODevice::WriteOnly) || copy.write(held) != held.size())
             return nullptr;
         copy.close();
         // Filling comes after the copy, so the file exists whole but no more bytes fit.
         if (!disk->fill())
             return nullptr;
         return [disk] { disk->makeRoom(); };
     }},
};

class UnwritableSettingsTest : public OptionsTest, public ::testing::WithParamInterface<UnwritableCase>
{
};

TEST_P(UnwritableSettingsTest, TheUserIsToldAndTheFileStaysWhole)
{
    // Both cases need mounts of their own, so a machine without them skips rather than fails.
    if (!OwnDisks::available())
        GTEST_SKIP() << "this machine refuses a mount namespace";
    const QString config = m_folder.filePath(QStringLiteral("config"));
    const QString file = config + QStringLiteral("/settings.ini");
    {
        // Stores autoUpdate=0 so there are known contents to compare after the failed save.
        BraskSettings settings;
        settings.setOptionValue(QStringLiteral("autoUpdate"), 0);
        ASSERT_TRUE(settings.save());
    }
    const auto contents = [&file] {
        QFile settings(file);
        return settings.open(QIODevice::ReadOnly) ? settings.readAll() : QByteArray();
    };
    const QByteArray before = contents();
    ASSERT_TRUE(before.contains("autoUpdate=0"));

    SettingsDialog dialog(nullptr);
    checkBox(dialog, "autoUpdate")->setCheckState(Qt::Checked);
    // Blocking only after the dialog is built lets it read its values normally; only the save
    // meets the block.
    std::function<void()> unblock = GetParam().block(config);
    ASSERT_TRUE(unblock) << GetParam().what;
    QStringList told;
    {
        ModalAnswer<VQMessageBox> boxes;
        pressOk(dialog);
        // The messages are read while the answerer is still in scope.
        told = boxes.told();
    }
    EXPECT_EQ(told, QStringList{QStringLiteral("设置未能保存：无法写入程序文件夹中的设置文件（磁盘已满或没有写入权限）。")})
        << GetParam().what;
    // A dialog that is not accepted is still open, so OK can be pressed again below.
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(contents(), before) << GetParam().what;

    // Once the file can be written, OK saves.
    unblock();
    pressOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The checked box is now stored as 2.
    EXPECT_TRUE(contents().contains("autoUpdate=2")) << contents().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableSettingsTest, ::testing::ValuesIn(kUnwritable),
                         [](const ::testing::TestParamInfo<UnwritableCase>& info) {
                             // Names come from the index because the description text holds
                             // spaces, which test names cannot carry.
                             return "Case" + std::to_string(info.index);
                         });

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
    // The whole file is compared, so every line and its order are fixed, not only Exec.
    EXPECT_EQ(entry(), QByteArray("[Desktop Entry]\nType=Application\nName=Kexon\nExec=") + GetParam().exec
                           + "\nTerminal=false\n");
}

// Raw strings give the expected Exec value exactly as it appears in the file.
INSTANTIATE_TEST_SUITE_P(
    Paths, ExecValueTest,
    ::testing::Values(ExecCase{"/opt/kexon/Vequa", R"("/opt/kexon/Vequa")"},
                      // A space stays inside the quotes; '"' and '$' take a backslash,
                      // which the entry file's own escaping doubles.
                      ExecCase{"/opt/my apps/a\"b$c/Vequa", R"("/opt/my apps/a\\"b\\$c/Vequa")"},
                      ExecCase{"/opt/x`y%z\\w/程序", R"("/opt/x\\`y%%z\\\\w/程序")"}));

TEST_F(OptionsTest, AControlCharacterWritesNothingAndRemovingAMissingEntryIsNoError)
{
    // A newline in the path would add a line of its own to the entry, so the write is refused and
    // no file appears.
    EXPECT_FALSE(AutorunSetting::writeRunEntry(true, QStringLiteral("/opt/a\nExec=/bin/evil")));
    EXPECT_FALSE(QFile::exists(entryFile()));
    // Removing an entry that does not exist still counts as success.
    EXPECT_TRUE(AutorunSetting::writeRunEntry(false, QStringLiteral("/opt/kexon/Vequa")));

    ASSERT_TRUE(AutorunSetting::writeRunEntry(true, QStringLiteral("/opt/kexon/Vequa")));
    // A tab is refused as well, and the failed write leaves the earlier entry as it was.
    EXPECT_FALSE(AutorunSetting::writeRunEntry(true, QStringLiteral("/opt/b\tc")));
    EXPECT_TRUE(entry().contains("Exec=\"/opt/kexon/Vequa\"")); // the earlier entry stays whole
}

} // namespace
