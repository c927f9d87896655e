/*
 * Google Test cases for the loaders that install translations and the application style sheet from
 * a temporary program folder. The fixture notes how many translators are children of qApp at
 * set-up. At tear-down it removes and deletes every translator found there and clears the style
 * sheet, so each test starts from plain English text and no sheet. Files are written into the
 * folder's language and qss subfolders before a loader is called, because the loaders read what is
 * there at the time of the call.
 */
#include "AppLoaders.h"
#include "TempProgramFolder.h"
#include "VQDialog.h"
#include "VQLabel.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

class LoadersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The baseline for installedSinceSetUp, which counts only translators parented to qApp.
        before = qApp->findChildren<QTranslator*>().size();
    }

    void TearDown() override
    {
        // Every translator parented to qApp is removed and deleted, not only those added since
        // set-up.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        qApp->setStyleSheet(QString());
    }

    static QByteArray builtTranslation()
    {
        // The path comes from the KX_TEST_QM build macro. A file that cannot be read gives an
        // empty array, which the tests assert against.
        QFile file(QStringLiteral(KX_TEST_QM));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int installedSinceSetUp() const { return qApp->findChildren<QTranslator*>().size() - before; }

    TempProgramFolder folder;
    int before = 0;
};

QString hello()
{
    return QCoreApplication::translate("Greeting", "Hello");
}

} // namespace

// Every readable .qm in language/chinese is installed, and other files are ignored. Only one
// translator remains, because the one that failed on the broken file is reused for the next file.
TEST_F(LoadersTest, InstallsEveryReadableTranslationOfTheLanguage)
{
    const QByteArray qm = builtTranslation();
    ASSERT_FALSE(qm.isEmpty());
    // Sorted by name the broken file comes first: its translator is reused.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("language/chinese/a_broken.qm"), "not a translation"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("language/chinese/b_greeting.qm"), qm));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("language/chinese/readme.txt"), "ignored"));

    EXPECT_EQ(hello(), QStringLiteral("Hello"));
    loadLanguage(QStringLiteral("chinese"));
    EXPECT_EQ(hello(), QStringLiteral("你好"));
    EXPECT_EQ(installedSinceSetUp(), 1) << "no translator is left over from the broken file";

    // A second call adds; the first call's translator stays.
    loadLanguage(QStringLiteral("chinese"));
    EXPECT_EQ(installedSinceSetUp(), 2);
}

// An empty name means the folder named after the system locale's language, as
// QLocale::languageToString spells it.
TEST_F(LoadersTest, EmptyLanguageMeansTheSystemLanguage)
{
    const QString system = QLocale::languageToString(QLocale::system().language());
    ASSERT_TRUE(folder.writeFile(QStringLiteral("language/%1/greeting.qm").arg(system), builtTranslation()));
    loadLanguage(QString());
    EXPECT_EQ(hello(), QStringLiteral("你好"));
}

// A missing folder installs nothing, so text stays untranslated.
TEST_F(LoadersTest, MissingLanguageFolderDoesNothing)
{
    loadLanguage(QStringLiteral("klingon"));
    EXPECT_EQ(installedSinceSetUp(), 0);
    EXPECT_EQ(hello(), QStringLiteral("Hello"));
}

// The toolkit's own dialogs spoke English in a Chinese program: their
// translation, which ships with the toolkit, was never installed.
TEST_F(LoadersTest, TheProgramLanguageIsChineseInTheToolkitsOwnDialogsToo)
{
    ASSERT_TRUE(folder.writeFile(QStringLiteral("language/chinese/greeting.qm"), builtTranslation()));
    loadProgramLanguage();
    loadProgramLanguage();
    EXPECT_EQ(hello(), QStringLiteral("你好"));
    EXPECT_EQ(installedSinceSetUp(), 3) << "the toolkit's translation once, the program's at each call";
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);

    QFileDialog dialog;
    // The non-native dialog is built from toolkit widgets, so its buttons and labels can be found
    // and read.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->text().startsWith(QStringLiteral("打开")))
        << buttons->button(QDialogButtonBox::Open)->text().toStdString();
    EXPECT_TRUE(buttons->button(QDialogButtonBox::Cancel)->text().startsWith(QStringLiteral("取消")))
        << buttons->button(QDialogButtonBox::Cancel)->text().toStdString();
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text(), QStringLiteral("文件类型："));
    // Resets the default locale so later tests do not run in Chinese.
    QLocale::setDefault(QLocale::c());
}

// An empty name loads qss/default.qss. The sheet is read as UTF-8, so its Chinese comment arrives
// intact. An empty or missing file keeps the current sheet, and a named file replaces it.
TEST_F(LoadersTest, StyleSheetComesFromTheQssFolder)
{
    const QByteArray sheet = "QLabel#DlgTitleBar_Lbl { color: #283a4a; } /* 标题 */\n";
    ASSERT_TRUE(folder.writeFile(QStringLiteral("qss/default.qss"), sheet));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("qss/dark.qss"), "QWidget { background: black; }"));
    ASSERT_TRUE(folder.writeFile(QStringLiteral("qss/empty.qss"), ""));

    loadStyleSheet(QString());
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(sheet));

    loadStyleSheet(QStringLiteral("empty.qss"));
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(sheet)) << "an empty file changes nothing";
    loadStyleSheet(QStringLiteral("missing.qss"));
    EXPECT_EQ(qApp->styleSheet(), QString::fromUtf8(sheet)) << "a missing file changes nothing";

    loadStyleSheet(QStringLiteral("dark.qss"));
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QWidget { background: black; }"));
}

namespace {

QStringList g_warnings;

// Collects only warnings. The Qt style-sheet parser reports syntax errors as warnings.
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

} // namespace

// Loads the sheet shipped with the build and fails on any warning about parsing it. grab() renders
// the dialog, which polishes it and its label and so applies the sheet to both. The block destroys
// the dialog before the previous handler is put back.
TEST_F(LoadersTest, ShippedStyleSheetParses)
{
    ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
    loadStyleSheet(QString());
    ASSERT_FALSE(qApp->styleSheet().isEmpty());

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    {
        VQDialog dialog(QStringLiteral("标题"), nullptr);
        auto* label = new VQLabel(&dialog);
        label->setType(VQLabel::Black);
        dialog.addSubWidget(label);
        dialog.grab();
    }
    qInstallMessageHandler(previous);
    for (const QString& warning : g_warnings)
        EXPECT_FALSE(warning.contains(QStringLiteral("parse"))) << warning.toStdString();
}
