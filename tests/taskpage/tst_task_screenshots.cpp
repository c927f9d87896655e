// Pictures of the task page and its dialogs as a person sees them, for a look
// by eye: written to <build>/screenshots/. Runs under Xvfb when the build
// machine has it, with the program's style sheet and Chinese texts.
#include "AppDataEnvironment.h"
#include "AppScreenshots.h"
#include "DialogDriver.h"

#include "Calendar/OCalendarView.h"
#include "Task/CreateTaskDialog.h"
#include "Task/SelectMember.h"
#include "Task/TaskAddFileDisplayWdt.h"
#include "Task/TaskInfoFrm.h"
#include "Task/TaskUI.h"
#include "Task/TaskUIImpl.h"
#include "Task/TaskReportFrm.h"
#include "Task/TaskWorkFlowWdt.h"
#include "Task/ViewTaskDlg.h"
#include "Task/WorkFlowPage.h"
#include "Task/WorkFlowScrollWdt.h"
#include "Task/WorkReport.h"

#include "AppLoaders.h"
#include "ComboxItemValueWidget.h"
#include "DldPictureLabel.h"
#include "FileDisplayWdt.h"
#include "PictureFileWdt.h"
#include "PictureFunctions.h"
#include "PictureViewDlg.h"
#include "TileFolders.h"
#include "WaitUntil.h"
#include "FileShell.h"
#include "IDVNTask.h"
#include "IProjectInfo.h"
#include "Session/UserSession.h"
#include "TextEditItemValueWidget.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"
#include "ControlLook.h"
#include "Screenshots.h"
#include "PictureAtScale.h"
#include "ScreenMargin.h"
#include "ScreenScale.h"
#include "StyleSheetPictures.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QMovie>
#include <QFileDialog>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QToolTip>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

const QString kUser = QStringLiteral("92001");

// The window over a light backdrop, so the rounded panel and its shadow show.
int onDay(int dayOffset, int hour)
{
    const QDate today = QDate::currentDate();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    return int(QDateTime(monday.addDays(dayOffset), QTime(hour, 0)).toSecsSinceEpoch());
}

pb_prj_t_task serverTask(const QString& id, int type, int status, int begin, int end, const char* desc,
                         const QString& sponsor, const QList<QPair<int, const char*>>& receivers)
{
    pb_prj_t_task task;
    task.set_f_task_id(id.toStdString());
    task.set_f_prj_id("9201");
    task.set_f_task_type(type);
    task.set_f_task_status(status);
    task.set_f_task_desc_type(1);
    task.set_f_task_desc(desc);
    task.set_f_position("3号楼5层");
    task.set_f_task_begin(onDay(begin, 9));
    task.set_f_task_end(onDay(end, 18));
    task.mutable_f_sponsor()->set_f_uid(sponsor.toInt());
    task.mutable_f_sponsor()->set_f_name("张建国");
    for (const auto& receiver : receivers) {
        pb_prj_t_user* user = task.add_f_members();
        user->set_f_uid(receiver.first);
        user->set_f_name(receiver.second);
    }
    return task;
}

class AnsweringShell : public FileShell
{
public:
    QStringList files;
    QStringList filters; // of each chooser asked for
    QString chooseFileToOpen(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QStringList chooseFilesToOpen(QWidget*, const QString&, const QString&, const QString& filter) override
    {
        filters << filter;
        return files;
    }
    QString chooseSaveFile(QWidget*, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
    bool open(const QString&) override { return false; }
    void showInFolder(const QString&) override {}
};

// The colour a button is filled with, a few pixels in from its left edge
// (its text stands in the middle).
QColor fillOf(QWidget* button)
{
    const QImage picture = button->grab().toImage();
    return QColor(picture.pixel(6, picture.height() / 2));
}

QPushButton* buttonWithText(QWidget* window, const QString& text)
{
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The add-file tile's button: a square with the grey plus in its middle.
void expectAddFileButton(QPushButton* button)
{
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->width(), 60);
    EXPECT_EQ(button->width(), button->height());
    const QImage picture = button->grab().toImage();
    const QColor middle(picture.pixel(picture.width() / 2, picture.height() / 2));
    EXPECT_LT(middle.value(), 160) << "no plus in the middle: " << middle.name().toStdString();
}

struct Releaser
{
    template <class T>
    void operator()(T* object) const { object->release(); }
};

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Serves png as the thumbnail of the picture at key; no copy of an earlier
// run stays in the tiles' cache to spare its download.
void serveThumbnail(const QString& key, const QByteArray& png)
{
    TestHttpServer::FileRoute thumbnail;
    thumbnail.content = png;
    AppDataEnvironment::http().serveFile("/cdn//" + key.toLatin1() + "@!sm", thumbnail);
    QFile::remove(TileFolders::localPathForKey(TileFolders::root(), key));
}

// A task whose attachment is the photo at key.
pb_prj_t_task taskWithPhoto(const char* id, const QString& key)
{
    pb_prj_t_task task = serverTask(id, 1, 0, 0, 9, "三号楼基础钢筋验收", kUser, {{92002, "李明"}});
    pb_im_t_msg_attach* photo = task.add_f_attach_list()->mutable_f_baseinfo();
    photo->set_f_attach_name("钢筋间距.png");
    photo->set_f_attach_type(2);
    photo->set_f_attach_url(key.toStdString());
    return task;
}

// A report 李明 wrote this Monday afternoon, added to the reports' reply.
pb_prj_t_task_report* addReport(pb_clt_t_user& reports, const char* text)
{
    pb_prj_t_task_report* report = reports.mutable_f_task_details()->add_f_report_list();
    report->mutable_f_sponsor()->set_f_uid(92002);
    report->mutable_f_sponsor()->set_f_name("李明");
    report->set_f_report_time(onDay(0, 15));
    report->set_f_content(text);
    return report;
}

class TaskScreenshots : public AppScreenshotTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(requireChineseFont());
        ASSERT_TRUE(UserSession::instance().initialize(kUser));
        ASSERT_EQ(sqliteRows(AppDataEnvironment::database(kUser),
                             QStringLiteral("insert or replace into tb_users (f_uin, f_name, f_phone) "
                                            "values ('%1', '张建国', '13700000000')")
                                 .arg(kUser)),
                  QStringList());
        pb_prj_t_info info;
        info.set_f_prj_id("9201");
        info.set_f_prj_name("武汉光谷中心");
        project.reset(createProjectFromPb(info));
        auto owned = std::make_unique<AnsweringShell>();
        shell = owned.get();
        previousShell = FileShell::install(std::move(owned));
    }

    void TearDown() override
    {
        FileShell::install(std::move(previousShell));
        project.reset();
        UserSession::instance().unInitialize();
        for (int command : {CmdListTasks, CmdGetReports, CmdGetViews})
            backend().setReply(command, fake::Reply());
    }

    std::unique_ptr<IProjectInfo, Releaser> project;
    AnsweringShell* shell = nullptr;
    std::unique_ptr<FileShell> previousShell;
    DialogDriver driver;
};

TEST_F(TaskScreenshots, AWeekWithSeveralRowsAndTheScrollBar)
{
    const QList<QPair<int, const char*>> crew{{92002, "李明"}, {92003, "王芳"}};
    pb_clt_t_user reply;
    auto* list = reply.mutable_f_task_list();
    *list->add_f_tasks() = serverTask("a", 1, 0, 0, 2, "检查3号楼5层钢筋绑扎和保护层厚度", kUser, crew);
    *list->add_f_tasks() = serverTask("b", 2, 2, 1, 4, "楼梯间墙面空鼓，需返工处理", "92009", {{92001, "张建国"}});
    *list->add_f_tasks() = serverTask("c", 3, 0, 3, 3, "周五下午全体安全交底会", kUser, crew);
    *list->add_f_tasks() = serverTask("d", 1, 1, 4, 6, "验收地下室防水卷材", "92009", {{92002, "李明"}});
    *list->add_f_tasks() = serverTask("e", 4, 0, 0, 0, "材料进场登记", kUser, {{92003, "王芳"}});
    *list->add_f_tasks() = serverTask("f", 1, 0, 2, 5, "外架连墙件复查", kUser, crew);
    *list->add_f_tasks() = serverTask("g", 2, 0, 1, 3, "卫生间闭水试验渗漏", "92009", crew);
    backend().setReply(CmdListTasks, fake::Reply::message(reply));

    QWidget window;
    window.setObjectName(QStringLiteral("no_border"));
    window.setStyleSheet(QStringLiteral("QWidget#no_border { background: white; }"));
    window.resize(960, 460);
    auto* page = new TaskUI(&window);
    page->resize(window.size());
    window.show();
    page->setProject(project.get());
    page->reload();
    EXPECT_TRUE(waitUntil([&] { return page->page()->calendar()->scrollBar()->isVisible(); })) << "more rows than room";
    saveAppScreenshot(&window, QStringLiteral("task_page_week"));
    expectReadable(&window);

    // The current-week button shows a picture on its blue.
    auto* currentWeek = page->page()->findChild<QPushButton*>(QStringLiteral("pushButtonCurrentWeek"));
    ASSERT_NE(currentWeek, nullptr);
    const QImage button = currentWeek->grab().toImage();
    int light = 0;
    for (int x = 0; x < button.width(); ++x)
        for (int y = 0; y < button.height(); ++y)
            light += QColor(button.pixel(x, y)).lightness() > 200 ? 1 : 0;
    EXPECT_GT(light, 10) << "a white picture on the blue button";

    // The calendar scrolls with the program's scroll bar.
    EXPECT_EQ(ControlLook::scrollBarFaults(page->page()->calendar()->scrollBar(), Qt::white), QStringList());
}

// The previous, current and next week buttons keep their size, 48 x 16, and
// show their pictures whole in it, at every scale.
TEST_F(TaskScreenshots, TheWeekButtonsShowTheirPicturesWhole)
{
    QWidget window;
    window.resize(960, 200);
    auto* page = new TaskUI(&window);
    page->resize(window.size());
    window.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    QWidget* header = page->page()->findChild<QPushButton*>(QStringLiteral("pushButtonPreWeek"))->parentWidget();
    saveAppScreenshot(header, QStringLiteral("task_week_buttons_x") + QString::number(ScreenScale::runScale()));
    const struct
    {
        const char* button;
        const char* picture;
    } weekButtons[] = {{"pushButtonPreWeek", ":/icon/resources/images/calendar/prev.png"},
                       {"pushButtonCurrentWeek", ":/icon/resources/images/calendar/today.png"},
                       {"pushButtonNextWeek", ":/icon/resources/images/calendar/next.png"}};
    for (const auto& week : weekButtons) {
        auto* button = page->page()->findChild<QPushButton*>(QLatin1String(week.button));
        ASSERT_NE(button, nullptr) << week.button;
        EXPECT_EQ(button->size(), QSize(48, 16)) << week.button;
        StyleSheetPictures::expectShownAtItsSize(button, QLatin1String(week.picture));
    }
}

// The add-file buttons of a task's form and of a work report stay 66 x 66 and
// show their plus at its size, at every scale.
TEST_F(TaskScreenshots, TheAddFileButtonsShowTheirPlusAtItsSize)
{
    std::unique_ptr<IDVNPrjTask, Releaser> task(createPrjTaskFromPb(
        serverTask("p", 1, 0, 0, 9, "检查3号楼5层钢筋绑扎和保护层厚度", kUser, {{92002, "李明"}})));
    TaskAddFileDisplayWdt attachments(nullptr);
    attachments.show();
    WorkReport report(task.get(), nullptr);
    report.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    for (QPushButton* button : {attachments.findChild<QPushButton*>(QStringLiteral("TaskAddFileDisplayWdt_addFileBtn")),
                                report.findChild<QPushButton*>(QStringLiteral("WorkReport_addFileBtn"))}) {
        StyleSheetPictures::expectShownAtItsSize(button, QStringLiteral(":/icon/resources/images/add_file.png"));
        if (button)
            EXPECT_EQ(button->size(), QSize(66, 66)) << button->objectName().toStdString();
    }
}

TEST_F(TaskScreenshots, TheCreateDialogWithTilesAndReceivers)
{
    QTemporaryDir files;
    for (const char* name : {"施工图-3号楼.pdf", "现场照片.png", "材料清单.xlsx"}) {
        QFile file(files.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
        shell->files << file.fileName();
    }
    // The photo is a real picture, wider than high.
    QImage photo(160, 120, QImage::Format_RGB32);
    photo.fill(QColor(0x8b, 0x5a, 0x2b));
    ASSERT_TRUE(photo.save(files.filePath(QStringLiteral("现场照片.png")), "PNG"));
    std::unique_ptr<IDVNPrjTask, Releaser> task(project->newTask());
    for (const auto& member : QList<QPair<const char*, const char*>>{{"92002", "李明"}, {"92003", "王芳"}}) {
        ProjectMember receiver;
        receiver.uin = QString::fromLatin1(member.first);
        receiver.name = QString::fromUtf8(member.second);
        task->addMember(receiver);
    }
    CreateTaskDialog dialog(task.get(), true, nullptr);
    dialog.setTitleTxt(QStringLiteral("创建任务"));
    TaskInfoFrm* form = dialog.form();
    form->typeBox()->setCurrentIndex(form->typeBox()->findData(1));
    form->descEdit()->setPlainText(QStringLiteral("检查3号楼5层钢筋绑扎和保护层厚度，发现问题当天整改"));
    dialog.show();
    form->attachments()->onAddFile();
    saveAppScreenshot(&dialog, QStringLiteral("task_create_dialog"));
    expectReadable(&dialog);
    // The receivers line opens the picker and looks it.
    EXPECT_EQ(ControlLook::clickableFaults(form->receiverLabel(), QColor(0x00, 0x94, 0xf1)), QStringList());
    expectAddFileButton(dialog.findChild<QPushButton*>(QStringLiteral("TaskAddFileDisplayWdt_addFileBtn")));

    // The photo's tile is like the others: a picture of the icons' size
    // with the name under it.
    QList<FileDisplayWdt*> tiles = dialog.findChildren<FileDisplayWdt*>();
    ASSERT_EQ(tiles.size(), 3);
    for (FileDisplayWdt* tile : tiles) {
        SCOPED_TRACE(tile->fileName().toStdString());
        ASSERT_FALSE(tile->pictureLabel()->pixmap(Qt::ReturnByValue).isNull());
        EXPECT_EQ(tile->pictureLabel()->pixmap(Qt::ReturnByValue).size(), QSize(66, 66));
        EXPECT_EQ(tile->pictureLabel()->size(), QSize(66, 66));
        auto* name = tile->findChild<QLabel*>(QStringLiteral("FileDisplayWdt_fileNameLabel"));
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(name->isVisible());
        EXPECT_TRUE(tile->rect().contains(name->geometry()));
    }
}

// The receivers' line, reached by Tab, shows the keyboard as a field does:
// its frame turns blue.
TEST_F(TaskScreenshots, TheReceiversShowTheKeyboardFocus)
{
    std::unique_ptr<IDVNPrjTask, Releaser> task(project->newTask());
    CreateTaskDialog dialog(task.get(), true, nullptr);
    dialog.setTitleTxt(QStringLiteral("创建任务"));
    dialog.show();
    QWidget* receivers = dialog.form()->receiverLabel();
    const FocusColours frame = focusColours(receivers, QPoint(0, receivers->height() / 2));
    saveAppScreenshot(&dialog, QStringLiteral("task_create_receivers_focused"));
    EXPECT_EQ(frame.without, QColor(0xd5, 0xdb, 0xe1)) << frame.without.name().toStdString();
    EXPECT_EQ(frame.with, QColor(0x00, 0x94, 0xf1)) << frame.with.name().toStdString();
}

// A receiver's note dialog opened over the task page: the page's own blue
// button style stays with its header, and each of the dialog's buttons keeps
// its colour type.
TEST_F(TaskScreenshots, AReceiversViewDialogOverTheTaskPage)
{
    std::unique_ptr<IDVNPrjTask, Releaser> task(createPrjTaskFromPb(
        serverTask("r", 1, 0, 0, 9, "检查3号楼5层钢筋绑扎和保护层厚度", "92009", {{92001, "张建国"}})));
    QWidget window;
    window.resize(960, 460);
    auto* page = new TaskUI(&window);
    page->resize(window.size());
    window.show();
    ViewTaskDlg dialog(task.get(), page->page());
    dialog.setTitleTxt(QStringLiteral("任务详情"));
    dialog.show();
    saveAppScreenshot(&dialog, QStringLiteral("task_view_dialog_receiver"));
    expectReadable(&dialog);

    QPushButton* finish = buttonWithText(&dialog, QStringLiteral("标为完成"));
    QPushButton* report = buttonWithText(&dialog, QStringLiteral("工作汇报"));
    ASSERT_NE(finish, nullptr);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(fillOf(finish), QColor(0x00, 0x94, 0xf1));
    EXPECT_EQ(fillOf(report), QColor(Qt::white));
    EXPECT_EQ(fillOf(page->page()->findChild<QPushButton*>(QStringLiteral("VQButton"))), QColor(0x00, 0x94, 0xf1))
        << "the page's create button";

    // The work flow's switch button shows its arrow.
    auto* flowSwitch = dialog.findChild<QPushButton*>(QStringLiteral("VQButton_switchBtn"));
    ASSERT_NE(flowSwitch, nullptr);
    EXPECT_FALSE(flowSwitch->icon().pixmap(flowSwitch->iconSize()).isNull());
}

TEST_F(TaskScreenshots, TheWorkReportDialog)
{
    std::unique_ptr<IDVNPrjTask, Releaser> task(createPrjTaskFromPb(
        serverTask("w", 1, 0, 0, 9, "检查3号楼5层钢筋绑扎和保护层厚度", "92009", {{92001, "张建国"}})));
    WorkReport dialog(task.get(), nullptr);
    dialog.show();
    saveAppScreenshot(&dialog, QStringLiteral("task_work_report"));
    expectReadable(&dialog);
    EXPECT_EQ(ControlLook::textBoxFaults(dialog.findChild<QWidget*>(QStringLiteral("WorkReport_textEdit")), Qt::white),
              QStringList());
    expectAddFileButton(dialog.findChild<QPushButton*>(QStringLiteral("WorkReport_addFileBtn")));
}

TEST_F(TaskScreenshots, ASponsorsViewDialog)
{
    std::unique_ptr<IDVNPrjTask, Releaser> task(createPrjTaskFromPb(
        serverTask("v", 1, 0, 0, 9, "检查3号楼5层钢筋绑扎和保护层厚度", kUser, {{92002, "李明"}, {92003, "王芳"}})));
    ViewTaskDlg dialog(task.get(), nullptr);
    dialog.setTitleTxt(QStringLiteral("任务详情"));
    dialog.show();
    saveAppScreenshot(&dialog, QStringLiteral("task_view_dialog_sponsor"));
}

// The tiles of files in the cloud show their picture alone, whole inside the
// tile, with nothing written under it; the name is the tile's tool tip.
void expectTilesNamedByToolTip(QWidget* window)
{
    const QList<FileDisplayWdt*> tiles = window->findChildren<FileDisplayWdt*>();
    ASSERT_FALSE(tiles.isEmpty());
    for (FileDisplayWdt* tile : tiles) {
        if (!tile->isVisible())
            continue;
        SCOPED_TRACE(tile->fileName().toStdString());
        auto* name = tile->findChild<QLabel*>(QStringLiteral("FileDisplayWdt_fileNameLabel"));
        ASSERT_NE(name, nullptr);
        EXPECT_FALSE(name->isVisible());
        const QRect picture = tile->pictureLabel()->geometry();
        EXPECT_TRUE(tile->rect().contains(picture));
        EXPECT_FALSE(tile->pictureLabel()->pixmap(Qt::ReturnByValue).isNull());
        // Below the picture the tile is bare: no letter of a name.
        const QImage shown = tile->grab().toImage();
        const qreal scale = shown.devicePixelRatio();
        int ink = 0;
        for (int y = int((picture.bottom() + 1) * scale); y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ink += QColor(shown.pixel(x, y)).lightness() < 160 ? 1 : 0;
        EXPECT_EQ(ink, 0) << "dark pixels under the picture";

        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(tile, &enter);
        QTextDocument tip;
        tip.setHtml(tile->toolTip());
        EXPECT_EQ(tip.toPlainText(), tile->fileName());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(tile, &leave);
    }
    EXPECT_EQ(TextFit::outsideParent(window), QStringList());
}

TEST_F(TaskScreenshots, AttachmentTilesOfATaskAndItsWorkFlowGiveTheirNamesAsToolTips)
{
    auto attach = [](auto* files, const char* key, const char* name) {
        pb_im_t_msg_attach* file = files->Add()->mutable_f_baseinfo();
        file->set_f_attach_url(key);
        file->set_f_attach_name(name);
    };
    pb_prj_t_task fromServer = serverTask("t-tiles", 1, 0, 0, 9, "三号楼基础钢筋验收", kUser, {{92002, "李明"}});
    attach(fromServer.mutable_f_attach_list(), "file/1b2c3d4e5f60718293a4b5c6d7e8f901.pdf", "基础验收记录表.pdf");
    attach(fromServer.mutable_f_attach_list(), "file/2b2c3d4e5f60718293a4b5c6d7e8f902.xlsx",
           "三号楼基础钢筋隐蔽工程验收统计表-第二版.xlsx");
    std::unique_ptr<IDVNPrjTask, Releaser> task(createPrjTaskFromPb(fromServer));

    pb_clt_t_user reports;
    pb_prj_t_task_report* report = addReport(reports, "已整改，回复单见附件");
    attach(report->mutable_f_attach_list(), "file/3b2c3d4e5f60718293a4b5c6d7e8f903.docx", "整改回复单.docx");
    backend().queueReply(CmdGetReports, fake::Reply::message(reports));

    ViewTaskDlg dialog(task.get(), nullptr);
    dialog.setTitleTxt(QStringLiteral("任务详情"));
    dialog.show();
    saveAppScreenshot(&dialog, QStringLiteral("task_view_dialog_named_tiles"));
    expectTilesNamedByToolTip(&dialog);
    // A tile's name shows in the program's tool tip.
    auto* tile = dialog.findChild<FileDisplayWdt*>();
    ASSERT_NE(tile, nullptr);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tile, &enter);
    QToolTip::showText(tile->mapToGlobal(tile->rect().center()), tile->toolTip(), tile);
    QImage tip;
    ASSERT_TRUE(waitUntil([&tip] {
        tip = ControlLook::shownToolTipPicture();
        return !tip.isNull();
    }));
    saveAppScreenshot(tip, QStringLiteral("task_tile_tool_tip"));
    EXPECT_EQ(ControlLook::toolTipFaults(tip), QStringList());
    QToolTip::hideText();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);

    dialog.onSwitchInfoOrFlow();
    const WorkFlowPage* page = dialog.flow()->scrollArea()->page();
    ASSERT_TRUE(waitUntil([page] { return !page->entries().isEmpty(); }));
    saveAppScreenshot(&dialog, QStringLiteral("task_work_flow_named_tiles"));
    expectTilesNamedByToolTip(dialog.flow());
    // The reporter's name, as wide as the room it asks for, is shown whole.
    auto* reporter = dialog.flow()->findChild<QLabel*>(QStringLiteral("TaskRptBaseFrm_Lbl"));
    ASSERT_NE(reporter, nullptr);
    EXPECT_EQ(ShownText::ofLabel(reporter), QStringLiteral("李明"));
    backend().setReply(CmdGetReports, fake::Reply());
}

// A tile's name was cut to its first character ("钢...png") under a picture
// with room for it: the name is cut to the tile's width, as wide as its
// picture, and shown whole where it fits.
TEST_F(TaskScreenshots, ATilesNameTakesTheWidthOfItsPicture)
{
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    const struct
    {
        const char* name;
        int side;
        bool whole;
    } cases[] = {{"验收记录.pdf", 100, true},
                 {"钢筋绑扎照片.png", 160, true},
                 {"三号楼基础钢筋隐蔽工程验收统计表-第二版.xlsx", 160, false},
                 {"验收记录表.pdf", 66, false}};
    QList<FileDisplayWdt*> tiles;
    for (const auto& c : cases) {
        auto* tile = new FileDisplayWdt(QStringLiteral("/tmp/") + QString::fromUtf8(c.name), &row);
        tile->setPictureSize(c.side, c.side);
        layout->addWidget(tile, 0, Qt::AlignTop);
        tiles << tile;
    }
    row.show();
    saveAppScreenshot(&row, QStringLiteral("attachment_tile_names"));
    for (int i = 0; i < tiles.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        auto* label = tiles[i]->findChild<QLabel*>(QStringLiteral("FileDisplayWdt_fileNameLabel"));
        ASSERT_NE(label, nullptr);
        EXPECT_GE(label->width(), c.side) << "as wide as the picture";
        EXPECT_LE(tiles[i]->width(), c.side + 10 + 10) << "the name does not widen the tile";
        const QString full = QString::fromUtf8(c.name);
        if (c.whole) {
            EXPECT_EQ(label->text(), full);
        } else {
            EXPECT_NE(label->text(), full);
            EXPECT_TRUE(label->text().startsWith(full.left(c.side >= 100 ? 5 : 1))) << label->text().toStdString();
            EXPECT_TRUE(label->text().endsWith(QFileInfo(full).suffix())) << label->text().toStdString();
        }
    }
    EXPECT_EQ(TextFit::cutIn(&row), QStringList());
}

// The choosers of a task's and a report's files hid every file without a
// suffix ("*.*"): the filter they ask with lists every file, in Chinese.
TEST_F(TaskScreenshots, TheFileChoosersListEveryFile)
{
    std::unique_ptr<IDVNPrjTask, Releaser> task(createPrjTaskFromPb(
        serverTask("f", 1, 0, 0, 9, "检查3号楼5层钢筋绑扎和保护层厚度", kUser, {{92002, "李明"}})));
    WorkReport report(task.get(), nullptr);
    report.onAddFile();
    TaskAddFileDisplayWdt attachments(nullptr);
    attachments.onAddFile();
    ASSERT_EQ(shell->filters.size(), 2);

    QTemporaryDir folder;
    for (const char* name : {"检查记录", "Makefile", "现场照片.png"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const QString& filter : shell->filters) {
        SCOPED_TRACE(filter.toStdString());
        QFileDialog chooser(nullptr, QString(), folder.path(), filter);
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.show();
        auto* types = chooser.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        EXPECT_EQ(types->currentText(), QStringLiteral("所有文件 (*)"));
        auto* view = chooser.findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(waitUntil([view] { return view->model()->rowCount(view->rootIndex()) == 3; }))
            << view->model()->rowCount(view->rootIndex()) << " files listed";
    }
}

// A picture half as wide again as high, orange along its left edge and teal
// along its right, grey between: a tile showing it whole shows both edges, one
// showing the square from its middle neither.
const QColor kLeftEdge(0xe0, 0x70, 0x20);
const QColor kRightEdge(0x10, 0x90, 0x90);

QImage edgedPicture()
{
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&picture);
    painter.fillRect(0, 0, 40, 200, kLeftEdge);
    painter.fillRect(260, 0, 40, 200, kRightEdge);
    return picture;
}

// The window shows label's picture whole: the left edge's colour along the
// label's left side, the right edge's along its right side, from top to bottom.
void expectWholeEdgedPicture(QWidget* window, const QLabel* label)
{
    const QImage shot = window->grab().toImage();
    const qreal scale = shot.devicePixelRatio();
    const QRect area(label->mapTo(window, QPoint(0, 0)), label->size());
    ASSERT_TRUE(window->rect().contains(area));
    for (int y = area.top() + 3; y <= area.bottom() - 3; y += 6) {
        SCOPED_TRACE(y - area.top());
        const QColor left = shot.pixelColor(QPoint(area.left() + 2, y) * scale);
        const QColor right = shot.pixelColor(QPoint(area.right() - 2, y) * scale);
        EXPECT_TRUE(ControlLook::near(left, kLeftEdge, 30)) << "left: " << left.name().toStdString();
        EXPECT_TRUE(ControlLook::near(right, kRightEdge, 30)) << "right: " << right.name().toStdString();
    }
}

// Scrolls the areas that hold widget until it shows.
void scrollIntoView(QWidget* widget)
{
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(above))
            scroll->ensureWidgetVisible(widget);
}

// A task's photo and a report's show in their tiles whole, stretched to the
// tile's square, not as the square from the photo's middle.
TEST_F(TaskScreenshots, PictureTilesShowTheWholePicture)
{
    const QString key = QStringLiteral("file/3e8d0c3d2b4f6a7e8d9c0b1a2f3e4d5c.png");
    serveThumbnail(key, pngOf(edgedPicture()));
    const pb_prj_t_task fromServer = taskWithPhoto("w", key);
    std::unique_ptr<IDVNPrjTask, Releaser> task(createPrjTaskFromPb(fromServer));
    pb_clt_t_user reports;
    *addReport(reports, "钢筋间距已整改")->add_f_attach_list() = fromServer.f_attach_list(0);
    backend().queueReply(CmdGetReports, fake::Reply::message(reports));

    ViewTaskDlg dialog(task.get(), nullptr);
    dialog.setTitleTxt(QStringLiteral("任务详情"));
    dialog.show();
    const auto shown = [](const ThumbnailLabel* tile) {
        return waitUntil([tile] { return !tile->localPath().isEmpty() && shownPictureFile(tile) == tile->localPath(); });
    };
    auto* attachment = dialog.findChild<FileDisplayWdt*>();
    ASSERT_NE(attachment, nullptr);
    scrollIntoView(attachment);
    ASSERT_TRUE(shown(attachment->pictureLabel()));
    saveAppScreenshot(&dialog, QStringLiteral("task_picture_tile"));
    expectWholeEdgedPicture(&dialog, attachment->pictureLabel());

    dialog.onSwitchInfoOrFlow();
    const WorkFlowPage* page = dialog.flow()->scrollArea()->page();
    ASSERT_TRUE(waitUntil([page] { return !page->entries().isEmpty(); }));
    auto* reported = dialog.flow()->findChild<DldPictureLabel*>();
    ASSERT_NE(reported, nullptr);
    scrollIntoView(reported);
    ASSERT_TRUE(shown(reported));
    saveAppScreenshot(&dialog, QStringLiteral("task_report_picture_tile"));
    expectWholeEdgedPicture(&dialog, reported);
    backend().setReply(CmdGetReports, fake::Reply());
}

// A click on a task's photo opens the large-picture viewer over the task's
// dialog, which downloads the large picture and shows it whole, fitted into
// the viewer. The picture is orange on its left half and teal on its right,
// so its pixels are found in the viewer's picture.
TEST_F(TaskScreenshots, APhotosLargePictureShowsInTheViewer)
{
    const QString key = QStringLiteral("file/5a1e0c3d2b4f6a7e8d9c0b1a2f3e4d5c.png");
    const QColor left(0xe0, 0x70, 0x20);
    const QColor right(0x10, 0x90, 0x90);
    QImage large(900, 600, QImage::Format_RGB32);
    large.fill(left);
    QPainter(&large).fillRect(450, 0, 450, 600, right);
    serveThumbnail(key, pngOf(large.scaled(90, 60)));
    TestHttpServer::FileRoute picture;
    picture.content = pngOf(large);
    AppDataEnvironment::http().serveFile("/cdn//" + key.toLatin1() + "@!lg", picture);
    // A copy of an earlier run would spare the download.
    QFile::remove(TileFolders::localPathForKey(TileFolders::feedFolder(), largePictureKey(key)));

    std::unique_ptr<IDVNPrjTask, Releaser> task(createPrjTaskFromPb(taskWithPhoto("p", key)));
    ViewTaskDlg dialog(task.get(), nullptr);
    dialog.setTitleTxt(QStringLiteral("任务详情"));
    dialog.show();
    auto* tile = dialog.findChild<FileDisplayWdt*>();
    ASSERT_NE(tile, nullptr);

    QRect shownArea;
    QRect dialogArea;
    QImage shot;
    driver.answerNext([&](QDialog* viewer) {
        auto* label = viewer->findChild<QLabel*>(QStringLiteral("PictureViewLbl"));
        // The waiting animation shows its frames as the label's pixmap too: the
        // picture is there once the animation has ended.
        const auto pictureShown = [&] {
            return label->findChild<QMovie*>() == nullptr && !label->pixmap(Qt::ReturnByValue).isNull();
        };
        if (label && waitUntil(pictureShown, 10000)) {
            waitUntil(queuedEventsHaveRun());
            shownArea = label->geometry();
            dialogArea = viewer->rect();
            shot = viewer->grab().toImage();
            saveAppScreenshot(viewer, QStringLiteral("task_picture_viewer"));
        }
        viewer->accept();
    });
    QTest::mouseClick(tile->pictureLabel(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return driver.pendingAnswers() == 0; }));
    ASSERT_EQ(driver.modals, QStringList{QStringLiteral("PictureViewDlg")});
    ASSERT_FALSE(shot.isNull()) << "the picture never showed";

    // The picture lies whole inside the viewer, in proportion, and fills it.
    EXPECT_EQ(dialogArea.size(), QSize(600, 400));
    EXPECT_TRUE(dialogArea.adjusted(5, 5, -5, -5).contains(shownArea)) << shownArea.width() << "x" << shownArea.height();
    EXPECT_GE(shownArea.width(), 580);
    EXPECT_NEAR(double(shownArea.width()) / qMax(1, shownArea.height()), 1.5, 0.02);
    // Its two halves are there, each on its side.
    int leftPixels = 0;
    int rightPixels = 0;
    const auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 30;
    };
    for (int y = shownArea.top() + 2; y < shownArea.bottom() - 2; y += 4)
        for (int x = shownArea.left() + 2; x < shownArea.right() - 2; x += 4) {
            const QColor pixel = shot.pixelColor(x, y);
            const bool leftHalf = x < shownArea.center().x();
            leftPixels += leftHalf && near(pixel, left) ? 1 : 0;
            rightPixels += !leftHalf && near(pixel, right) ? 1 : 0;
        }
    const int perHalf = (shownArea.width() / 8) * (shownArea.height() / 4);
    EXPECT_GT(leftPixels, perHalf * 9 / 10);
    EXPECT_GT(rightPixels, perHalf * 9 / 10);
}

// The form's scroll area in a task dialog: the area the form scrolls in.
QScrollArea* formScroll(TaskInfoFrm* form)
{
    return qobject_cast<QScrollArea*>(form->parentWidget()->parentWidget());
}

// The shown parts of a scrolled form that the area's viewport does not show
// whole across: those under the scroll bar or past the right edge.
QStringList cutAcross(QScrollArea* scroll)
{
    QStringList found;
    QWidget* viewport = scroll->viewport();
    TextFit::forEachShown(scroll->widget(), [&found, viewport](QWidget* part) {
        const QRect shown(part->mapTo(viewport, QPoint(0, 0)), part->size());
        if (shown.left() < 0 || shown.right() > viewport->rect().right())
            found << TextFit::where(part, QString()) + QStringLiteral(" spans %1..%2 of %3")
                                                          .arg(shown.left())
                                                          .arg(shown.right())
                                                          .arg(viewport->width());
    });
    return found;
}

// Four stored attachments; the second a photo whose thumbnail is a camera's
// 1600 x 1200 picture.
std::vector<pb_req_t_base_file> storedAttachments(const QString& photoKey)
{
    std::vector<pb_req_t_base_file> stored(4);
    const char* names[] = {"施工图-3号楼.pdf", "现场照片.png", "材料清单.xlsx", "验收记录.docx"};
    for (int i = 0; i < 4; ++i) {
        stored[i].mutable_f_baseinfo()->set_f_attach_name(names[i]);
        stored[i].mutable_f_baseinfo()->set_f_attach_url(i == 1 ? photoKey.toStdString()
                                                                  : "file/0123abcd" + std::to_string(i));
    }
    return stored;
}

// The task dialogs grew with their form, and a camera-sized photo among a
// task's attachments made the details 1703 pixels wide, off a smaller screen.
// A task of four attachments, one such a photo, viewed and then edited, and a
// new task with four files: each dialog keeps its own height (630 pixels to
// view, 660 to create; the screen's free height where that is less, as on the
// small screen this test also runs on), the form scrolls inside it with its
// bar covering no field, the photo is a tile as large as the others, and the
// dialog is only as wide as its form needs, inside its screen.
TEST_F(TaskScreenshots, TheTaskDialogsKeepTheirSizeOnTheirScreen)
{
    QTemporaryDir files;
    for (const char* name : {"施工图-3号楼.pdf", "现场照片.png", "材料清单.xlsx", "验收记录.docx"}) {
        QFile file(files.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
        shell->files << file.fileName();
    }
    const QString photoKey = QStringLiteral("file/7c1e0c3d2b4f6a7e8d9c0b1a2f3e4d5c.png");
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(QColor(0x8a, 0x6a, 0x3a));
    serveThumbnail(photoKey, pngOf(photo));

    std::unique_ptr<IDVNPrjTask, Releaser> viewed(createPrjTaskFromPb(
        serverTask("s", 1, 0, 0, 9, "检查3号楼5层钢筋绑扎和保护层厚度", kUser, {{92002, "李明"}, {92003, "王芳"}})));
    viewed->setAttachments(storedAttachments(photoKey));
    std::unique_ptr<IDVNPrjTask, Releaser> created(project->newTask());

    const struct
    {
        const char* name;
        bool create;
        bool edit;
        int height;
    } cases[] = {{"task_view_dialog_attachments", false, false, 630},
                 {"task_view_dialog_editing", false, true, 630},
                 {"task_create_dialog_four_files", true, false, 660}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<VQDialog> dialog;
        TaskInfoFrm* form = nullptr;
        if (c.create) {
            auto* create = new CreateTaskDialog(created.get(), true, nullptr);
            dialog.reset(create);
            form = create->form();
            form->typeBox()->setCurrentIndex(form->typeBox()->findData(1));
        } else {
            auto* view = new ViewTaskDlg(viewed.get(), nullptr);
            dialog.reset(view);
            form = view->form();
            if (c.edit)
                view->onEditTask();
        }
        dialog->setTitleTxt(QStringLiteral("任务详情"));
        dialog->show();
        if (c.create)
            form->attachments()->onAddFile();
        QScrollArea* scroll = formScroll(form);
        ASSERT_NE(scroll, nullptr);
        // The tiles in sight, with their pictures.
        const QList<FileDisplayWdt*> tiles = form->findChildren<FileDisplayWdt*>();
        ASSERT_EQ(tiles.size(), 4);
        scroll->ensureWidgetVisible(tiles.last());
        if (!c.create) {
            ASSERT_TRUE(waitUntil([&] {
                const QImage shown = tiles.at(1)->pictureLabel()->pixmap(Qt::ReturnByValue).toImage();
                return !shown.isNull() && shown.pixel(shown.width() / 2, shown.height() / 2) == photo.pixel(0, 0);
            })) << "the photo's tile";
        }
        ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
        saveAppScreenshot(dialog.get(), QString::fromLatin1(c.name));
        expectReadable(dialog.get());

        for (FileDisplayWdt* tile : tiles)
            EXPECT_EQ(tile->pictureLabel()->size(), QSize(66, 66)) << tile->fileName().toStdString();
        const QRect screen = dialog->screen()->availableGeometry();
        EXPECT_EQ(dialog->height(), qMin(c.height, screen.height()));
        if (!c.create && !c.edit)
            EXPECT_TRUE(scroll->verticalScrollBar()->isVisible()) << "the form scrolls";
        EXPECT_EQ(cutAcross(scroll), QStringList());
        // The Part's least width and the bar's room; never a picture's width.
        EXPECT_LE(dialog->width(), 560);
        EXPECT_TRUE(screen.contains(dialog->frameGeometry()))
            << dialog->frameGeometry().width() << " x " << dialog->frameGeometry().height() << " on "
            << screen.width() << " x " << screen.height();
    }
}

// The box around what the screen shows other than the page below, as
// fractions of the screen (so alike at any scale).
QRectF shownOverPage()
{
    const QImage screen = ScreenMargin::screenAt(QGuiApplication::primaryScreen()->geometry());
    const QRgb page = ScreenMargin::kPage.rgb() | 0xff000000u;
    int left = screen.width(), right = -1, top = screen.height(), bottom = -1;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x) {
            if ((line[x] | 0xff000000u) == page)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    if (right < 0)
        return {};
    return QRectF(qreal(left) / screen.width(), qreal(top) / screen.height(), qreal(right + 1 - left) / screen.width(),
                  qreal(bottom + 1 - top) / screen.height());
}

// The task dialogs opened at the screen's top left corner while the other
// dialogs open over the middle of their window: each opens over the middle of
// the window it belongs to (here one on the whole screen), as the screen
// shows it. Also run under a window manager and scaled by two.
TEST_F(TaskScreenshots, TheTaskDialogsOpenOverTheMiddleOfTheirWindow)
{
    // Where a window is shown is read from the X server.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    ScreenMargin::Page page;
    ASSERT_TRUE(page.showOnScreen());
    std::unique_ptr<IDVNPrjTask, Releaser> viewed(createPrjTaskFromPb(
        serverTask("m", 1, 0, 0, 9, "检查3号楼5层钢筋绑扎和保护层厚度", kUser, {{92002, "李明"}})));
    std::unique_ptr<IDVNPrjTask, Releaser> created(project->newTask());

    const struct
    {
        const char* name;
        std::function<VQDialog*()> make;
    } cases[] = {
        {"任务详情", [&] { return new ViewTaskDlg(viewed.get(), &page); }},
        {"创建任务", [&] { return new CreateTaskDialog(created.get(), true, &page); }},
        {"工作汇报", [&] { return new WorkReport(viewed.get(), &page); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<VQDialog> dialog(c.make());
        dialog->setTitleTxt(QString::fromUtf8(c.name));
        dialog->show();
        QRectF shown;
        const bool centred = waitUntil([&] {
            shown = shownOverPage();
            // Qt sets a dialog a little above the middle of its window.
            return !shown.isEmpty() && qAbs(shown.center().x() - 0.5) < 0.02 && qAbs(shown.center().y() - 0.5) < 0.07;
        }, 20000);
        EXPECT_TRUE(centred) << "shown at (" << shown.x() << ", " << shown.y() << ") of the screen, "
                             << shown.width() << " by " << shown.height();
        dialog.reset();
        ASSERT_TRUE(waitUntil([] { return shownOverPage().isEmpty(); }));
    }
}

// Reports and readers whose texts run on without a break point: every line
// of the work flow stays in the dialog, cut with "..." where it is one line.
TEST_F(TaskScreenshots, TheWorkFlowKeepsLongTextsInTheDialog)
{
    const std::string endless(10000, 'x');
    pb_clt_t_user reports;
    pb_prj_t_task_report* report = reports.mutable_f_task_details()->add_f_report_list();
    report->mutable_f_sponsor()->set_f_uid(92009);
    report->mutable_f_sponsor()->set_f_name(endless);
    report->set_f_report_time(int(QDateTime::currentSecsSinceEpoch() - 100));
    report->set_f_content(endless);
    backend().setReply(CmdGetReports, fake::Reply::message(reports));
    pb_clt_t_user readers;
    for (int i = 0; i < 2; ++i)
        readers.mutable_f_task_details()->add_f_view_list()->set_f_name(endless);
    backend().setReply(CmdGetViews, fake::Reply::message(readers));

    std::unique_ptr<IDVNPrjTask, Releaser> task(createPrjTaskFromPb(
        serverTask("f", 1, 0, 0, 9, "检查3号楼5层钢筋绑扎和保护层厚度", "92009", {{92001, "张建国"}})));
    ViewTaskDlg dialog(task.get(), nullptr);
    dialog.setTitleTxt(QStringLiteral("任务详情"));
    dialog.show();
    QPushButton* toFlow = buttonWithText(&dialog, QStringLiteral("查看工作流内容"));
    ASSERT_NE(toFlow, nullptr);
    toFlow->click();
    auto* flow = dialog.findChild<TaskWorkFlowWdt*>();
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(waitUntil([flow] { return !flow->findChildren<QLabel*>(QStringLiteral("TaskRptBaseFrm_Lbl")).isEmpty(); }));
    saveAppScreenshot(&dialog, QStringLiteral("task_work_flow_long_texts"));

    EXPECT_EQ(dialog.width(), dialog.minimumWidth()) << "the dialog keeps its width";
    auto* scrolled = flow->findChild<QScrollArea*>();
    ASSERT_NE(scrolled, nullptr);
    EXPECT_LE(scrolled->widget()->width(), scrolled->viewport()->width()) << "no wider than the flow";
    EXPECT_EQ(TextFit::cutIn(&dialog), QStringList());
    const QRect room(flow->mapTo(&dialog, QPoint(0, 0)), flow->size());
    for (QLabel* label : flow->findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QRect place(label->mapTo(&dialog, QPoint(0, 0)), label->size());
        EXPECT_TRUE(place.left() >= room.left() && place.right() <= room.right())
            << label->objectName().toStdString() << " at " << place.x() << "+" << place.width();
    }
    const QString readBy = flow->findChild<QLabel*>(QStringLiteral("TaskWorkFlowWdt_recentlyView"))->text();
    EXPECT_TRUE(readBy.endsWith(QStringLiteral("..."))) << readBy.right(20).toStdString();
}

// The picker by keyboard: Tab walks the members' boxes in their order, then
// 完成, and round again; each stop shows the focus; Space picks the box under
// the keyboard.
TEST_F(TaskScreenshots, TheReceiverPickerByKeyboard)
{
    SelectMember picker(nullptr);
    QList<SelectableMember> list;
    for (const char* name : {"张建国", "李明", "王芳"}) {
        ProjectMember member;
        member.uin = QString::number(92001 + list.size());
        member.name = QString::fromUtf8(name);
        member.jobType = QStringLiteral("技术员");
        list.append({member, false});
    }
    picker.setMembersAndSelection(list);
    picker.show();
    QApplication::setActiveWindow(&picker);
    ASSERT_TRUE(waitUntil([&] { return picker.isActiveWindow(); }));
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));

    QStringList walked;
    for (int stop = 0; stop < 5; ++stop) {
        QWidget* focused = QApplication::focusWidget();
        auto* button = qobject_cast<QAbstractButton*>(focused);
        walked << (button ? button->text() : focused ? QString::fromLatin1(focused->metaObject()->className())
                                                     : QStringLiteral("nothing"));
        if (button)
            EXPECT_GE(ControlLook::focusChangedPixels(button), button->width() + button->height())
                << button->text().toStdString();
        if (stop < 4)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &picker, Qt::Key_Tab);
    }
    EXPECT_EQ(walked, QStringList({QStringLiteral("张建国"), QStringLiteral("李明"), QStringLiteral("王芳"),
                                   QStringLiteral("完成"), QStringLiteral("张建国")}));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(picker.selectedMembers().size(), 1);
    EXPECT_EQ(picker.selectedMembers().first().name, QStringLiteral("张建国"));
}

TEST_F(TaskScreenshots, TheReceiverPicker)
{
    SelectMember picker(nullptr);
    const struct
    {
        const char* uin;
        const char* name;
        const char* job;
        bool picked;
    } members[] = {{"92001", "张建国", "项目经理", false}, {"92002", "李明", "技术员", true},
                   {"92003", "王芳", "技术员", true},      {"92004", "赵磊", "安全员", false},
                   {"92005", "孙丽娟", "质量员", false}};
    QList<SelectableMember> list;
    for (const auto& m : members) {
        ProjectMember member;
        member.uin = QString::fromLatin1(m.uin);
        member.name = QString::fromUtf8(m.name);
        member.jobType = QString::fromUtf8(m.job);
        list.append({member, m.picked});
    }
    picker.setMembersAndSelection(list);
    picker.show();
    saveAppScreenshot(&picker, QStringLiteral("task_receiver_picker"));

    // The list scrolls with the program's scroll bar; its boxes are the
    // program's check boxes.
    EXPECT_EQ(ControlLook::shownScrollBarFaults(&picker, Qt::white), QStringList());
    QList<QCheckBox*> boxes = picker.findChildren<QCheckBox*>();
    ASSERT_FALSE(boxes.isEmpty());
    for (QCheckBox* box : boxes) {
        const QString picture = box->isChecked() ? QStringLiteral(":/icon/resources/images/checkbox/checked.png")
                                                 : QStringLiteral(":/icon/resources/images/checkbox/normal.png");
        EXPECT_GT(ControlLook::indicatorMatch(box, picture, Qt::white), 0.9) << box->text().toStdString();
    }
}

} // namespace
