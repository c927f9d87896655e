// Pictures of the browser as a person sees it, for a look by eye: written to
// <build>/screenshots/. Runs under Xvfb when the build machine has it.
#include "BrowserHost.h"

#include "WaitUntil.h"
#include "details/FileTableColumns.h"
#include "details/TransferListFile.h"

#include "AppLoaders.h"
#include "QSettingsWrapper.h"
#include "ControlLook.h"
#include "QtPrinters.h"
#include "ScopedEnvironment.h"
#include "Screenshots.h"
#include "StyleSheetPictures.h"
#include "TextFit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QtMath>

#include <cstdio>

using namespace viewtest;

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new BrowserEnvironment);

void save(QWidget* window, const QString& name)
{
    spin(300);
    const QString path = screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    const QImage picture = window->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
    std::printf("screenshot: %s\n", qPrintable(path));
}

CloudFile entry(const QString& name, qint64 size, const QString& creator, const QString& job, qint64 time)
{
    CloudFile file;
    file.name = name;
    file.fileId = QStringLiteral("id-") + name;
    file.url = QStringLiteral("file/") + name;
    file.size = size;
    file.creator = creator;
    file.jobType = job;
    file.uploadTime = time;
    return file;
}

const QList<CloudFile>& projectFiles()
{
    static const QList<CloudFile> files{
        entry("一号楼结构施工图-第三版.dwg", 8912896, "王建国", "项目经理", 1714521600),
        entry("混凝土浇筑方案.docx", 356352, "李明", "施工员", 1714608000),
        entry("五月份进度计划.xlsx", 92160, "李明", "施工员", 1714694400),
        entry("现场安全检查记录.pdf", 2411724, "张伟", "安全员", 1714780800),
        entry("基坑支护照片.jpg", 1836032, "赵强", "", 1714867200),
        entry("钢筋隐蔽验收资料.zip", 15728640, "王建国", "项目经理", 1714953600),
        entry("会议纪要.txt", 4096, "陈静", "资料员", 1715040000),
    };
    return files;
}

class Screenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const TempProgramFolder& folder = BrowserEnvironment::folder();
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
        loadStyleSheet(QString());
        ASSERT_FALSE(qApp->styleSheet().isEmpty());
        BrowserEnvironment::resetBackend();
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

TEST_F(Screenshots, RowsWithTheTransferListOpen)
{
    // A list as an earlier run left it.
    const QString downloads = BrowserEnvironment::folder().filePath("shots");
    ASSERT_TRUE(writeFile(downloads + "/会议纪要.txt", "notes"));
    FileInfo done = transfer("{d1}", FileDownload, TransDone, downloads + "/会议纪要.txt", "会议纪要.txt");
    done.status = QStringLiteral("已完成");
    done.fileSize = 4096;
    FileInfo paused = transfer("{d2}", FileDownload, TransPaused, downloads + "/基坑支护照片.jpg", "基坑支护照片.jpg");
    paused.status = QStringLiteral("64.20");
    paused.fileSize = 1836032;
    FileInfo refused = transfer("{u1}", FileUpload, TransFailed, downloads + "/全景航拍.mp4", "全景航拍.mp4");
    refused.failReason = QStringLiteral("文件大小超过200M限制");
    refused.fileSize = Q_INT64_C(312000000);
    FileInfo gone = transfer("{d3}", FileDownload, TransDone, downloads + "/旧版图纸.dwg", "旧版图纸.dwg");
    gone.fileSize = 5242880;
    writeTransferList(*openTransferList("50001"), {done, paused, refused, gone});

    FakeController running;
    BrowserHost browser;
    browser.host->resize(1280, 760);
    browser.view->loadConfig("50001");
    ASSERT_TRUE(browser.open("project-shots", projectFiles()));
    FileInfo uploading = transfer("{u2}", FileUpload, TransRunning, downloads + "/五月份进度计划.xlsx",
                                  "五月份进度计划.xlsx");
    uploading.fileSize = 92160;
    browser.panel()->addTransfer(uploading, &running);
    uploading.status = QStringLiteral("37.25");
    browser.panel()->updateTransfer(uploading);
    browser.panel()->addTransfer(transfer("{u3}", FileUpload, TransWaiting, downloads + "/x.pdf", "验收单.pdf"),
                                 nullptr);
    browser.selectRows({"混凝土浇筑方案.docx"});
    save(browser.host, QStringLiteral("clouddocview_rows"));

    QTest::mouseClick(browser.transferListButton(), Qt::LeftButton);
    ASSERT_TRUE(browser.panel()->isVisible());
    EXPECT_EQ(browser.panel()->geometry().right(), browser.host->width() + 2);
    EXPECT_EQ(browser.transferListButton()->geometry().right(), browser.panel()->x());
    save(browser.host, QStringLiteral("clouddocview_transfer_list"));
}

TEST_F(Screenshots, ListView)
{
    BrowserHost browser;
    browser.host->resize(1100, 640);
    ASSERT_TRUE(browser.open("project-shots", projectFiles()));
    QTest::mouseClick(browser.view->findChild<QPushButton*>("CloudDocView_m_viewButtonList"), Qt::LeftButton);
    browser.list()->item(1)->setSelected(true);
    save(browser.host, QStringLiteral("clouddocview_list"));
}

// A file's right-click menu is the program's menu: its border, and the row
// under the pointer on the highlight colour.
TEST_F(Screenshots, TheRightClickMenuIsTheProgramsMenu)
{
    BrowserHost browser;
    ASSERT_TRUE(browser.open("project-menu", projectFiles()));
    auto* menu = browser.view->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    menu->popup(browser.host->mapToGlobal(QPoint(200, 200)));
    ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
    menu->setActiveAction(menu->actions().first());
    save(menu, QStringLiteral("clouddocview_menu"));
    EXPECT_EQ(ControlLook::menuFaults(menu), QStringList());
    menu->hide();
}

// The height the item's text takes, wrapped as the view wraps it, against the
// height of its text's rectangle in the item; the view cuts a text that
// does not fit once more, in its middle.
QPair<int, int> textHeightAndRoom(QListWidget* list, QListWidgetItem* item)
{
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.font = list->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.rect = list->visualItemRect(item);
    option.decorationSize = list->iconSize();
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignCenter;
    option.features = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDisplay
                      | QStyleOptionViewItem::HasDecoration;
    option.text = item->text();
    option.icon = item->icon();
    const QRect room = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list);
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &option, list) + 1;
    const TextFit::Wrapped lines =
        TextFit::wrapped(option.text, option.font, room.width() - 2 * margin, QTextOption::WrapAtWordBoundaryOrAnywhere);
    return qMakePair(qCeil(lines.height), room.height());
}

// A short name was cut to "施......" by the view while longer ones were whole:
// the view laid the name out on one line and drew it in an item too narrow
// for it.
TEST_F(Screenshots, TheIconListShowsEveryNameItWasGiven)
{
    const QList<CloudFile> files{
        entry("三号楼基础施工图.pdf", 1024, "张技术", "", 1714521600),
        entry("塔吊安全检查表.xlsx", 1024, "陈安全", "", 1714521600),
        entry("施工进度计划.docx", 1024, "王工", "", 1714521600),
        entry("基坑现场.jpg", 1024, "刘队长", "", 1714521600),
        entry("施工日志", 1024, "王工", "", 1714521600),
        entry("一号楼结构施工图-第三版-修订稿-终版.dwg", 1024, "王工", "", 1714521600),
        entry("site-report-2025-march-final-version.pdf", 1024, "王工", "", 1714521600),
    };
    BrowserHost browser;
    browser.host->resize(1100, 640);
    ASSERT_TRUE(browser.open("project-names", files));
    QTest::mouseClick(browser.view->findChild<QPushButton*>("CloudDocView_m_viewButtonList"), Qt::LeftButton);
    save(browser.host, QStringLiteral("clouddocview_list_names"));
    QListWidget* list = browser.list();
    ASSERT_EQ(list->count(), files.size());
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        const QPair<int, int> text = textHeightAndRoom(list, item);
        EXPECT_LE(text.first, text.second) << qPrintable(item->text());
        EXPECT_TRUE(list->viewport()->rect().contains(list->visualItemRect(item))) << qPrintable(item->text());
    }
}

// The main program holds the browser as a page of a tab widget with its tabs
// on the left, which puts the page into a stack of its own: the transfer-list
// button still stands at the browser's right edge.
TEST_F(Screenshots, AsAPageOfATabWidget)
{
    QTabWidget tabs;
    tabs.setTabPosition(QTabWidget::West);
    tabs.addTab(new QWidget, QStringLiteral("项目动态"));
    auto* view = new CloudDocView(&tabs);
    tabs.setCurrentIndex(tabs.addTab(view, QStringLiteral("项目云文件")));
    tabs.resize(1280, 700);
    tabs.show();
    BrowserEnvironment::backend().setReply(CmdFileList, fileListReply(projectFiles()));
    view->setProjUserId(QStringLiteral("project-shots"), QStringLiteral("107651"), QStringLiteral("工程一"));
    auto* refresh = view->findChild<QPushButton*>("CloudDocView_m_refreshButton");
    ASSERT_TRUE(waitUntil([refresh] { return refresh->isEnabled(); }));
    view->showTransferListFrame(true);
    spin(100);

    auto* button = tabs.findChild<QPushButton*>("CloudDocView_m_fileTransferList");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    const QRect browser(view->mapTo(button->parentWidget(), QPoint(0, 0)), view->size());
    EXPECT_EQ(button->geometry().right(), browser.right());
    EXPECT_TRUE(browser.contains(button->geometry()));

    // The search text in the page's size, not larger and bold.
    auto* search = view->findChild<QLineEdit*>("SearchFrame");
    ASSERT_NE(search, nullptr);
    search->setText(QStringLiteral("施工图"));
    const QFont table = view->findChild<QTableWidget*>("CloudDocView_tableWidget")->font();
    EXPECT_FALSE(search->font().bold());
    EXPECT_LE(QFontInfo(search->font()).pixelSize(), QFontInfo(table).pixelSize());
    save(&tabs, QStringLiteral("clouddocview_in_tabs"));
}

// The row of the table that lists the file of this name.
int rowOf(QTableWidget* table, const QString& name)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, NameColumn)->data(Qt::UserRole).toString() == name)
            return row;
    return -1;
}

// How many lines at the top of a cell's picture nothing is drawn on.
int clearLinesAtTop(QTableWidget* table, int row, int column)
{
    const QImage viewport = table->viewport()->grab().toImage();
    const QImage cell = viewport.copy(table->visualRect(table->model()->index(row, column)));
    const QRgb background = cell.pixel(cell.width() - 1, 0);
    for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x)
            if (cell.pixel(x, y) != background)
                return y;
    return cell.height();
}

// Names as a server may send them: a control of direction cannot make
// "….jpg" read "gpj.…", and a pile of combining marks stays within its line
// (the cell cuts it off at its top edge, where it would run on over the row
// above).
TEST_F(Screenshots, ServerNamesReadInOrderAndStayOnTheirLines)
{
    const QString overridden = QStringLiteral("\u202E现场照片.jpg");
    const QString acute(1, QChar(0x0301));
    const QString stacked = "e" + acute.repeated(40) + ".jpg";
    BrowserHost browser;
    browser.host->resize(1100, 640);
    ASSERT_TRUE(browser.open("project-server-names",
                             {entry("d-施工日志.txt", 4096, "王工", "", 1714521600),
                              entry(stacked, 4096, "王工", "", 1714521600),
                              entry(overridden, 4096, "\u202E王工", "", 1714521600)}));
    save(browser.host, QStringLiteral("clouddocview_server_names"));
    QTableWidget* table = browser.table();

    const int stackedRow = rowOf(table, stacked);
    ASSERT_GE(stackedRow, 0);
    EXPECT_EQ(table->item(stackedRow, NameColumn)->text(), "e" + acute.repeated(4) + ".jpg");
    // Forty marks pile up to the cell's top edge; four leave its top eighth
    // clear, as a plain name does.
    EXPECT_GE(clearLinesAtTop(table, stackedRow, NameColumn), table->rowHeight(stackedRow) / 8)
        << "the marks reach the row above";

    const int overriddenRow = rowOf(table, overridden);
    ASSERT_GE(overriddenRow, 0);
    EXPECT_EQ(table->item(overriddenRow, NameColumn)->text(), QStringLiteral("现场照片.jpg"));
    EXPECT_EQ(table->item(overriddenRow, CreatorColumn)->text(), QStringLiteral("王工"));
    QTest::mouseClick(browser.view->findChild<QPushButton*>("CloudDocView_m_viewButtonList"), Qt::LeftButton);
    QStringList listed;
    for (int row = 0; row < browser.list()->count(); ++row)
        listed << browser.list()->item(row)->text();
    EXPECT_TRUE(listed.contains(QStringLiteral("现场照片.jpg"))) << qPrintable(listed.join(','));
}

TEST_F(Screenshots, EmptyProject)
{
    BrowserHost browser;
    browser.host->resize(1100, 640);
    ASSERT_TRUE(browser.open("project-empty", {}));
    ASSERT_TRUE(browser.placeholder()->isVisible());
    save(browser.host, QStringLiteral("clouddocview_empty"));
}

// The refresh and view buttons stay 26 x 26 and show their 18-pixel pictures
// at that size on a scaled screen too (the table view's button is on).
TEST_F(Screenshots, TheViewButtonsShowTheirPicturesAtTheirSize)
{
    BrowserHost browser;
    ASSERT_TRUE(browser.open("project-shots", projectFiles()));
    const struct
    {
        const char* button;
        const char* picture;
    } cases[] = {
        {"CloudDocView_m_refreshButton", ":/icon/Resources/images/refresh.png"},
        {"CloudDocView_m_viewButtonTable", ":/icon/Resources/images/view_table_checked.png"},
        {"CloudDocView_m_viewButtonList", ":/icon/Resources/images/view_list.png"},
    };
    for (const auto& c : cases) {
        auto* button = browser.view->findChild<QPushButton*>(QLatin1String(c.button));
        StyleSheetPictures::expectShownAtItsSize(button, QLatin1String(c.picture));
        if (button)
            EXPECT_EQ(button->size(), QSize(26, 26)) << c.button;
    }
}

} // namespace

// The shown top-level window of a class, once there is one.
template<class Window>
Window* shownWindow()
{
    Window* found = nullptr;
    waitUntil([&found] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Window*>(top); window && window->isVisible())
                found = window;
        return found != nullptr;
    });
    return found;
}

// What a user reads in English in one of the toolkit's windows; the path of
// the folder shown is the file system's, not a text of ours.
QStringList englishIn(QWidget* window)
{
    QStringList found;
    for (const QString& text : TextFit::englishIn(window))
        if (!text.startsWith(QStringLiteral("lookInCombo ")))
            found << text;
    return found;
}

// The toolkit's own file dialog was in English ("Look in:", "Open", "File
// not found.") and started in "/home": it speaks the program's language, its
// message for a name that is not there too, and starts in the user's home.
TEST_F(Screenshots, TheUploadDialogSpeaksChineseAndStartsAtHome)
{
    const TempProgramFolder& folder = BrowserEnvironment::folder();
    ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("language/chinese/KXUIUtility.qm")));
    loadProgramLanguage();
    const QString home = folder.filePath(QStringLiteral("用户主目录"));
    ASSERT_TRUE(writeFile(home + QStringLiteral("/三号楼基础施工图.pdf"), "pdf"));
    ASSERT_TRUE(writeFile(home + QStringLiteral("/现场照片/基坑.jpg"), "jpg"));
    ScopedEnvironment homeVariable("HOME", QFile::encodeName(home));

    BrowserHost browser;
    ASSERT_TRUE(browser.open("project-upload-dialog", projectFiles()));
    QString startedIn;
    QStringList buttons;
    QStringList englishInDialog;
    QStringList englishInMessage{QStringLiteral("no message shown")};
    QTimer::singleShot(0, [&] {
        QFileDialog* dialog = shownWindow<QFileDialog>();
        if (!dialog)
            return;
        spin(300);
        startedIn = dialog->directory().absolutePath();
        for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons())
            buttons << ShownText::ofButton(button);
        englishInDialog = englishIn(dialog);
        save(dialog, QStringLiteral("upload_file_dialog"));

        // A name that is not there: the dialog says so and stays.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("不存在的文件.pdf"));
        QTimer::singleShot(0, [&] {
            if (QMessageBox* message = shownWindow<QMessageBox>()) {
                englishInMessage = englishIn(message);
                save(message, QStringLiteral("upload_file_dialog_not_found"));
                message->accept();
            }
        });
        // Enter in the name box, as a user would: the dialog's own accept.
        QMetaObject::invokeMethod(dialog, "accept");
        dialog->reject();
    });
    QTest::mouseClick(browser.button(QStringLiteral("上传文件")), Qt::LeftButton);

    EXPECT_EQ(startedIn, home);
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_TRUE(buttons.contains(QStringLiteral("打开(O)"))) << qPrintable(buttons.join('|'));
    EXPECT_TRUE(buttons.contains(QStringLiteral("取消"))) << qPrintable(buttons.join('|'));
    EXPECT_EQ(englishInDialog, QStringList());
    EXPECT_EQ(englishInMessage, QStringList());
    EXPECT_TRUE(browser.transferRows().isEmpty()) << "nothing chosen, nothing sent";
}
