// The whole program in this process, as a user meets it, against the sample
// stand-ins: the login dialog, the account typed in and "登录" pressed, the
// main window "Kexon" on the whole screen with the sample user's projects, a
// search, the options; then the sample project: its feed, its cloud files
// with a file uploaded and one downloaded, its overview and the tasks of this
// week and the next; a task created with one receiver and a picture, its note
// opened, a work report with a document, the feed's badge and the report on
// top of the feed; then back home and into a second project, its feed and the
// records that concern the user; and the quit through the tray. The files must
// arrive in the object store as they were, under the keys the backend keeps,
// and the download as the store holds it. Screenshots of each step go to
// <build>/screenshots/ (under Xvfb when the machine has it).
#include "Startup/VequaStartup.h"

#include "Calendar/OCalendarView.h"
#include "Close/KXTray.h"
#include "MainWindow/Vequa.h"
#include "Project/ProjectOverviewWdt.h"
#include "ProjectFrame/PrjContent/PrjContent.h"
#include "ProjectFrame/PrjMainFrameImpl.h"
#include "HomeFrame/HomeProjectListView/ProjectOverview.h"
#include "Task/CreateTaskDialog.h"
#include "Task/SelectMember.h"
#include "Task/TaskAddFileDisplayWdt.h"
#include "Task/TaskInfoFrm.h"
#include "Task/TaskReportFrm.h"
#include "Task/TaskRptContentFrm.h"
#include "Task/TaskUI.h"
#include "Task/TaskUIImpl.h"
#include "Task/TaskWorkFlowWdt.h"
#include "Task/ViewTaskDlg.h"
#include "Task/WorkFlowPage.h"
#include "Task/WorkFlowScrollWdt.h"
#include "Task/WorkReport.h"
#include "ChoosingShell.h"
#include "OslTestFolder.h"
#include "SampleStandIns.h"
#include "Screenshots.h"
#include "Settings/SettingsDialog.h"
#include "TextFit.h"
#include "TitleBar/VQTitlebar.h"

#include "CloudDocView.h"
#include "ComboxItemValueWidget.h"
#include "DynScrollArea.h"
#include "FileDisplayWdt.h"
#include "FileShell.h"
#include "ICloudDocService.h"
#include "IDVNPrjTaskStorager.h"
#include "IDVNTask.h"
#include "ProjectFeedPage.h"
#include "ProjectManager.h"
#include "SearchWdt.h"
#include "ServerTextLabel.h"
#include "SocketFolder.h"
#include "TabWidget.h"
#include "TextEditItemValueWidget.h"
#include "VQButton.h"
#include "VQLabel.h"

#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTest>
#include <QSettings>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The screenshot goes to screenshotFolder()/end_to_end_<name>.png and its path is printed. A
// failed save is a non-fatal expectation that names the step.
void save(QWidget* window, const char* name)
{
    const QString path = screenshotFolder() + QStringLiteral("/end_to_end_%1.png").arg(QLatin1String(name));
    std::printf("screenshot: %s\n", qPrintable(path));
    EXPECT_TRUE(window->grab().save(path)) << name;
}

// Every Chinese text the steps look at must be drawable in the font shown.
void expectDrawable(const QWidget* widget, const QString& text)
{
    // QFontMetrics::inFont is checked for each QChar of the text against the widget's own font.
    const QFontMetrics metrics(widget->font());
    for (const QChar c : text)
        EXPECT_TRUE(metrics.inFont(c)) << "the font cannot draw " << QString(c).toStdString() << " of "
                                       << text.toStdString();
}

// The visible top-level windows are searched in turn. For each one, the window itself is tried
// first and then its visible descendants of type T. An empty name matches any object name. The
// result is the first match, or nullptr when nothing is shown.
template <class T>
T* visibleChild(const QString& name = QString())
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto* self = qobject_cast<T*>(window); self && (name.isEmpty() || window->objectName() == name))
            return self;
        for (T* child : window->findChildren<T*>(name))
            if (child->isVisible())
                return child;
    }
    return nullptr;
}

// One step after another, each when its condition holds; fails the test and
// quits when a step waits too long.
class Script : public QObject
{
public:
    // ready is polled until it returns true. act then runs once, and name is used in the timeout
    // message.
    struct Step
    {
        const char* name;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    // The script polls every 20 ms. The clock measures how long the current step has been waiting.
    explicit Script(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] { poll(); });
        m_poll.start(20);
        m_clock.start();
    }

    // True once every step has acted, including when there are no steps at all.
    bool finished() const { return m_next == m_steps.size(); }

private:
    void poll()
    {
        if (finished())
            return m_poll.stop();
        Step& step = m_steps[m_next];
        // The index moves on and the clock restarts before act runs. If act spins an event loop of
        // its own, such as a modal dialog or a network wait, the nested polls go on to the next
        // step and do not run this one again.
        if (step.ready()) {
            ++m_next;
            m_clock.restart();
            step.act();
        } else if (m_clock.elapsed() > 20000) {
            ADD_FAILURE() << "waited too long for: " << step.name;
            m_poll.stop();
            // Polling stops and the application's event loop is told to return 99, so the program
            // does not keep running with a broken walk.
            QCoreApplication::exit(99);
        }
    }

    std::vector<Step> m_steps;
    size_t m_next = 0;
    QTimer m_poll;
    QElapsedTimer m_clock;
};

// Created when the application object is made, in hookProgram. The test destroys it after the
// program has returned.
std::unique_ptr<Script> g_script;

// Stays nullptr until the main window has been shown.
Vequa* mainWindow()
{
    return visibleChild<Vequa>();
}

// The tab indices of the project's tab widget as the steps use them. FeedTab is 0 and AboutMeTab
// is 4.
enum Tab { FeedTab = 0, CloudTab, TaskTab, OverviewTab, AboutMeTab };

const QString kProject = QStringLiteral("1001");
const QString kSecondProject = QStringLiteral("1002");
const QString kTaskText = QStringLiteral("二号楼砌体验收，请到场检查");
const QString kReportText = QStringLiteral("砌体验收完成，验收记录见附件");
// A task of the second project that was sent to the user.
const QString kSecondProjectTask = QStringLiteral("管廊西段回填前隐蔽验收");

// The files the user picks, and what the walk learns on the way.
struct Walk
{
    QString programFolder;
    QString picture;
    QString document;
    // The file uploaded to the cloud files; the sample file downloaded, its
    // object in the sample folder, and where it goes.
    QString cloudUpload;
    QString cloudDownload;
    QString cloudDownloadObject;
    QString downloadTarget;
    QString taskId;
    QString taskKey;
    QString reportKey;
    // The highest count the feed tab's badge showed while the tasks tab was current.
    int feedBadgeOnTasksTab = 0;
    // When the new task was stored (seconds since the epoch).
    qint64 createdAt = 0;
};
// Points to the test's local Walk while the program runs; the steps read from it and write to it.
Walk* g_walk = nullptr;

// The file-dialog shell the steps queue answers into. answers serves open dialogs and saveAnswers
// serves save dialogs.
ChoosingShell* g_shell = nullptr;

// Returns the project content only while the main window is showing its project page; otherwise
// nullptr.
PrjContent* content()
{
    Vequa* window = mainWindow();
    // The project page is reached through a base pointer, so dynamic_cast yields nullptr when
    // another kind of page is set.
    auto* page = window ? dynamic_cast<PrjMainFrameImpl*>(window->projectPage()) : nullptr;
    return page && page->isVisible() ? page->content() : nullptr;
}

TaskUIImpl* taskPage()
{
    PrjContent* shown = content();
    auto* frame = shown ? qobject_cast<TaskUI*>(shown->taskPage()) : nullptr;
    // Returns nullptr unless a project is open and its task frame is visible.
    return frame && frame->isVisible() ? frame->page() : nullptr;
}

// Both days are moved back to the Monday of their week, because dayOfWeek is 1 for Monday through
// 7 for Sunday. A Wednesday (3) moves back two days. The two days count as the same week when
// those Mondays are equal.
bool weekHolds(const QDate& shown, const QDate& day)
{
    return shown.addDays(1 - shown.dayOfWeek()) == day.addDays(1 - day.dayOfWeek());
}

// The content widget at the top of the feed page: its class and its texts.
QWidget* topFeedEntry(QWidget* feed)
{
    // Among visible descendants that inherit AbsContentWdt, the entry with the smallest y wins.
    // When two share a y, the first one found stays. The result is nullptr when there are none.
    QWidget* top = nullptr;
    int topY = 0;
    for (QWidget* entry : feed->findChildren<QWidget*>()) {
        if (!entry->inherits("AbsContentWdt") || !entry->isVisible())
            continue;
        // mapTo gives the entry's position inside the feed however deeply it is nested, so entries
        // in different containers can be compared.
        const int y = entry->mapTo(feed, QPoint(0, 0)).y();
        if (!top || y < topY) {
            top = entry;
            topY = y;
        }
    }
    return top;
}

CloudDocView* cloudView()
{
    PrjContent* shown = content();
    auto* view = shown ? shown->findChild<CloudDocView*>() : nullptr;
    return view && view->isVisible() ? view : nullptr;
}

QTableWidget* cloudTable()
{
    CloudDocView* view = cloudView();
    // The table is found by its object name. The result is nullptr whenever the cloud view is not
    // visible.
    return view ? view->findChild<QTableWidget*>(QStringLiteral("CloudDocView_tableWidget")) : nullptr;
}

// The table row of a file by its full name; -1 when it is not listed.
int cloudRow(const QString& name)
{
    QTableWidget* table = cloudTable();
    // Rows are matched on the UserRole data of column 0, which holds the full file name, not on
    // the text shown in the cell.
    for (int row = 0; table && row < table->rowCount(); ++row) {
        if (table->item(row, 0) && table->item(row, 0)->data(Qt::UserRole).toString() == name)
            return row;
    }
    return -1;
}

QAbstractButton* cloudButton(const QString& text)
{
    // cloudView() is dereferenced without a check, so this may be called only while the cloud
    // files are visible.
    for (QAbstractButton* button : cloudView()->findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// The object key the backend keeps for a cloud file of the sample project,
// from the program's own listing.
QString cloudFileKey(const QString& name)
{
    // The service is released through its own release() in the unique_ptr's deleter, not through
    // delete.
    std::unique_ptr<ICloudDocService, void (*)(ICloudDocService*)> service(
        createCloudFileService(QStringLiteral("10001"), kProject), [](ICloudDocService* s) { s->release(); });
    QString key;
    QEventLoop loop;
    // When several files share the name, the last match wins.
    const bool asked = service->enumFileInfos([&](const std::vector<DVNFileInfo>& files, int) {
        for (const DVNFileInfo& file : files)
            if (file.name == name)
                key = file.url;
        // The quit is queued. A callback that runs before exec() has started still ends the loop,
        // once the loop begins taking events.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // The loop waits only when the listing was actually requested, and for at most 10 s. On a
    // timeout or when no file matches, the key stays empty.
    if (asked) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return key;
}

ProjectOverview* projectTile(const QString& projectId)
{
    Vequa* window = mainWindow();
    // Only visible tiles count, so a tile of a hidden home page is not returned.
    for (ProjectOverview* tile : window ? window->findChildren<ProjectOverview*>() : QList<ProjectOverview*>())
        if (tile->isVisible() && tile->projectId() == projectId)
            return tile;
    return nullptr;
}

// Every text the labels below a widget show.
QStringList shownTexts(QWidget* widget)
{
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>())
        if (label->isVisible())
            texts << label->text();
    return texts;
}

// An object as the store serves it back at its address.
QByteArray storedObject(const QString& key)
{
    // The store's address comes from ObjectStore/BucketAddress in the program folder's
    // settings.ini. The object is fetched from that address, a slash and the key.
    QSettings settings(g_walk->programFolder + QStringLiteral("/config/settings.ini"), QSettings::IniFormat);
    const QString address = settings.value(QStringLiteral("ObjectStore/BucketAddress")).toString();
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(QUrl(address + QLatin1Char('/') + key)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The fetch is capped at 10 s. An error or a timeout gives an empty body, which does not match
    // a non-empty file.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    delete reply;
    return body;
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The keys the backend keeps for the new task's picture and its report's
// document, asked through the program's own task storager.
void readStoredKeys()
{
    auto* tasks = ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
    IDVNPrjTask* task = nullptr;
    // getTask returns 0 on success and hands back a task that has to be released. Any failed
    // assertion here returns from this function only.
    ASSERT_EQ(tasks->getTask(g_walk->taskId, task), 0);
    ASSERT_EQ(task->attachments().size(), 1u);
    // The backend keeps the attachment's object key in its attach URL, which is what the store is
    // asked for later.
    g_walk->taskKey = QString::fromStdString(task->attachments().front().f_baseinfo().f_attach_url());
    task->release();
    std::vector<pb_prj_t_task_report> reports;
    ASSERT_TRUE(tasks->getTaskReports(g_walk->taskId, 1, 1, reports));
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_EQ(reports.front().f_attach_list_size(), 1);
    // The report's single document is read the same way, from the first entry of its attach list.
    g_walk->reportKey = QString::fromStdString(reports.front().f_attach_list(0).f_baseinfo().f_attach_url());
}

void startScript()
{
    // The steps run strictly in the order given. Each step's ready check sees what the previous
    // step's act has left on screen.
    g_script = std::make_unique<Script>(std::vector<Script::Step>{
        {"the login page",
         [] { return visibleChild<QWidget>(QStringLiteral("OLoginWidget")) != nullptr; },
         [] {
             QWidget* page = visibleChild<QWidget>(QStringLiteral("OLoginWidget"));
             // The sample account's number and password are filled in; the account field is an
             // editable combo box.
             page->findChild<ComboxItemValueWidget*>()->setCurrentText(QStringLiteral("13800010001"));
             page->findChild<QLineEdit*>(QStringLiteral("lineEditPassWord"))->setText(QStringLiteral("sample"));
             save(page->window(), "sign_in");
             for (QPushButton* button : page->findChildren<QPushButton*>())
                 if (button->text() == QStringLiteral("登录")) {
                     expectDrawable(button, button->text());
                     // The first button labelled "登录" is clicked and the loop ends; a failure is
                     // reported only when no such button exists.
                     return button->click();
                 }
             ADD_FAILURE() << "no sign-in button";
         }},
        {"the main window",
         [] { return mainWindow() && mainWindow()->isMaximized(); },
         [] {
             Vequa* window = mainWindow();
             EXPECT_EQ(window->windowTitle(), QStringLiteral("Kexon"));
             // Also on a bare X server, with no window manager to maximise it.
             EXPECT_EQ(window->geometry(), window->screen()->availableGeometry());
         }},
        {"the home page with the user's name and projects",
         [] {
             auto* name = mainWindow()->titleBar()->findChild<QLabel*>(QStringLiteral("VQTitlebar_m_userName"));
             return name && !name->text().isEmpty() && projectTile(kProject) != nullptr;
         },
         [] {
             Vequa* window = mainWindow();
             auto* name = window->titleBar()->findChild<QLabel*>(QStringLiteral("VQTitlebar_m_userName"));
             EXPECT_EQ(name->text(), QStringLiteral("王工"));
             expectDrawable(name, name->text());
             save(window, "home");
             auto* search = window->findChild<SearchWdt*>();
             ASSERT_NE(search, nullptr);
             QLineEdit* field = nullptr;
             // The field taken is the last visible line edit whose geometry overlaps the search
             // widget's geometry.
             for (QLineEdit* edit : window->findChildren<QLineEdit*>())
                 if (edit->isVisible() && edit->geometry().intersects(search->geometry()))
                     field = edit;
             ASSERT_NE(field, nullptr);
             field->setText(QStringLiteral("滨江"));
         }},
        {"the search results",
         [] {
             auto* list = visibleChild<QListWidget>();
             // Typing the search text is expected to fill a visible list with at least two
             // results.
             return list && list->count() >= 2;
         },
         [] {
             save(mainWindow(), "search");
             // onOptions is called from a zero-delay timer so that act returns first. If the
             // options open modally, the script's timer keeps polling inside that dialog's loop.
             QTimer::singleShot(0, mainWindow()->titleBar(), [] { mainWindow()->titleBar()->onOptions(); });
         }},
        {"the options", [] { return visibleChild<SettingsDialog>() != nullptr; },
         [] {
             SettingsDialog* dialog = visibleChild<SettingsDialog>();
             // The timer is owned by the dialog, so Qt drops it if the dialog is destroyed within
             // the 300 ms.
             QTimer::singleShot(300, dialog, [dialog] {
                 save(dialog, "options");
                 // Every character of these option labels has to be drawable in the dialog's font.
                 expectDrawable(dialog, QStringLiteral("开机自动启动自动检测更新确定"));
                 dialog->reject();
             });
         }},
        {"back to the main window", [] { return visibleChild<SettingsDialog>() == nullptr && mainWindow(); },
         [] {
             ProjectOverview* tile = projectTile(kProject);
             ASSERT_NE(tile, nullptr) << "no tile of the sample project on the home page";
             QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
         }},
        {"the project page", [] { return content() != nullptr; }, [] {}},
        {"the project's feed with its entries shown",
         [] {
             auto* feed = content()->findChild<ProjectFeedPage*>();
             return feed && !feed->isEmpty() && topFeedEntry(feed) != nullptr;
         },
         [] {
             // A project opens on its feed tab.
             EXPECT_EQ(content()->tabWidget()->currentIndex(), int(FeedTab));
             save(mainWindow(), "project_feed");
             content()->tabWidget()->setCurrentIndex(CloudTab);
         }},
        {"the cloud files", [] { return cloudTable() && cloudTable()->rowCount() >= 4; },
         [] {
             save(mainWindow(), "cloud_files");
             // The upload file is queued as the answer to the open dialog that the button below
             // brings up.
             g_shell->answers.append({g_walk->cloudUpload});
             cloudButton(QStringLiteral("上传文件"))->click();
         }},
        {"the upload listed", [] { return cloudRow(QFileInfo(g_walk->cloudUpload).fileName()) >= 0; },
         [] {
             const QString key = cloudFileKey(QFileInfo(g_walk->cloudUpload).fileName());
             // The key comes from the program's own listing; the object behind it has to hold
             // exactly the bytes of the local file.
             EXPECT_EQ(storedObject(key), fileContent(g_walk->cloudUpload)) << key.toStdString();
             QTableWidget* table = cloudTable();
             table->selectRow(cloudRow(g_walk->cloudDownload));
             // The target path is queued as the answer to the save dialog before "下载" is pressed.
             g_shell->saveAnswers.append(g_walk->downloadTarget);
             cloudButton(QStringLiteral("下载"))->click();
         }},
        {"the download",
         [] { return QFileInfo(g_walk->downloadTarget).size() == QFileInfo(g_walk->cloudDownloadObject).size(); },
         [] {
             EXPECT_EQ(fileContent(g_walk->downloadTarget), fileContent(g_walk->cloudDownloadObject));
             save(mainWindow(), "cloud_files_transferred");
             content()->tabWidget()->setCurrentIndex(OverviewTab);
         }},
        {"the overview with the project's area",
         [] {
             auto* area = content()->findChild<QLabel*>(QStringLiteral("areaLbl"));
             return area && area->isVisible() && area->text().startsWith(QStringLiteral("5.20"));
         },
         [] {
             auto* area = content()->findChild<QLabel*>(QStringLiteral("areaLbl"));
             ASSERT_NE(area, nullptr);
             EXPECT_TRUE(area->text().startsWith(QStringLiteral("5.20"))) << area->text().toStdString();
             save(mainWindow(), "overview");
             // englishIn is expected to find no English text in the overview widget.
             EXPECT_EQ(TextFit::englishIn(content()->findChild<ProjectOverviewWdt*>()), QStringList())
                 << "the overview reads in Chinese";
             content()->tabWidget()->setCurrentIndex(TaskTab);
         }},
        {"this week's tasks", [] { return taskPage() && !taskPage()->calendar()->placedNotes().isEmpty(); },
         [] {
             // The task page opens on the current week.
             EXPECT_TRUE(weekHolds(taskPage()->calendar()->shownDate(), QDate::currentDate()));
             // The paged feed shows a new record on its first page at once and
             // clears its count then, so the badge is caught as it is set.
             PrjContent* shown = content();
             // The lambda's context is the content widget, so the connection ends when that widget
             // is destroyed. The badge is recorded only while the tasks tab is current.
             QObject::connect(shown->findChild<ProjectFeedPage*>(), &ProjectFeedPage::newMsgNum, shown, [shown] {
                 if (shown->tabWidget()->currentIndex() == TaskTab)
                     g_walk->feedBadgeOnTasksTab =
                         qMax(g_walk->feedBadgeOnTasksTab, shown->tabWidget()->needUpdated(FeedTab));
             });
             save(mainWindow(), "tasks_this_week");
             taskPage()->nextWeekButton()->click();
         }},
        {"next week's tasks",
         [] {
             // Ready when the calendar shows the week seven days ahead and has notes placed in it.
             return weekHolds(taskPage()->calendar()->shownDate(), QDate::currentDate().addDays(7))
                    && !taskPage()->calendar()->placedNotes().isEmpty();
         },
         [] {
             save(mainWindow(), "tasks_next_week");
             taskPage()->currentWeekButton()->click();
             // The add-task click is deferred so that the new-task dialog opens after act returns,
             // the same way as the options dialog.
             QTimer::singleShot(0, taskPage(), [] { taskPage()->addTaskButton()->click(); });
         }},
        {"the new task's dialog", [] { return visibleChild<CreateTaskDialog>() != nullptr; },
         [] {
             TaskInfoFrm* form = visibleChild<CreateTaskDialog>()->form();
             // The task type chosen is the item whose data is 1.
             form->typeBox()->setCurrentIndex(form->typeBox()->findData(1));
             form->descEdit()->setPlainText(kTaskText);
             // The receiver picker is opened from the event loop, not from inside act.
             QTimer::singleShot(0, form, [form] { form->onReceiver(); });
         }},
        {"the receiver picker", [] { return visibleChild<SelectMember>() != nullptr; },
         [] {
             SelectMember* picker = visibleChild<SelectMember>();
             ProjectMember receiver;
             receiver.uin = QStringLiteral("10002");
             receiver.name = QStringLiteral("李监理");
             receiver.jobType = QStringLiteral("质量员");
             // One member is offered and already selected, so onDone returns that member.
             picker->setMembersAndSelection({{receiver, true}});
             save(picker, "receiver_picker");
             picker->onDone();
         }},
        {"the receiver chosen",
         [] {
             // Ready when the picker has closed and the receiver label shows the chosen name.
             CreateTaskDialog* dialog = visibleChild<CreateTaskDialog>();
             return visibleChild<SelectMember>() == nullptr && dialog
                    && dialog->form()->receiverLabel()->text() == QStringLiteral("李监理");
         },
         [] {
             TaskInfoFrm* form = visibleChild<CreateTaskDialog>()->form();
             g_shell->answers.append({g_walk->picture});
             // onAddFile takes the queued picture, so the form holds exactly one attachment.
             form->attachments()->onAddFile();
             EXPECT_EQ(form->attachments()->items().size(), 1);
             save(form->window(), "create_task");
             form->doneButton()->click();
         }},
        {"the new note",
         [] {
             // The demo backend numbers the project's new tasks from 1.
             return visibleChild<CreateTaskDialog>() == nullptr && taskPage()
                    && taskPage()->task(QStringLiteral("1001_t1")) != nullptr;
         },
         [] {
             TaskUIImpl* page = taskPage();
             OCalendarView* calendar = page->calendar();
             g_walk->taskId = QStringLiteral("1001_t1");
             // The creation time is taken now; the work-report step waits until a later second has
             // begun.
             g_walk->createdAt = QDateTime::currentSecsSinceEpoch();
             EXPECT_EQ(page->task(g_walk->taskId)->taskDesc(), kTaskText);
             EXPECT_TRUE(weekHolds(calendar->shownDate(), QDate::currentDate()));
             // The note has to be placed in the shown week, since the task was created in the
             // current week.
             STaskNote* note = calendar->note(g_walk->taskId);
             ASSERT_NE(note, nullptr) << "the new task has no note this week";
             save(mainWindow(), "task_created");
             const QString id = g_walk->taskId;
             // The id and note are captured by value, so the deferred call does not depend on
             // g_walk or on the page's state at this moment.
             QTimer::singleShot(0, page, [page, id, note] { page->onNoteOpened(id, note); });
         }},
        {"the task's view", [] { return visibleChild<ViewTaskDlg>() != nullptr; },
         [] {
             ViewTaskDlg* dialog = visibleChild<ViewTaskDlg>();
             save(dialog, "view_task");
             // Switches the view from the task's details to its work flow.
             dialog->onSwitchInfoOrFlow();
         }},
        {"the work flow",
         [] {
             ViewTaskDlg* dialog = visibleChild<ViewTaskDlg>();
             return dialog && dialog->flow()->isVisible();
         },
         [] {
             ViewTaskDlg* dialog = visibleChild<ViewTaskDlg>();
             save(dialog, "work_flow_before");
             // The report button is clicked from the event loop, so the work-report form opens
             // after act returns.
             QTimer::singleShot(0, dialog, [dialog] { dialog->reportButton()->click(); });
         }},
        // The feed orders records by their time in seconds, records of one
        // second as they came; a user takes longer than a second to report.
        {"the work report",
         [] {
             return visibleChild<WorkReport>() != nullptr && QDateTime::currentSecsSinceEpoch() > g_walk->createdAt;
         },
         [] {
             WorkReport* report = visibleChild<WorkReport>();
             report->textEdit()->setPlainText(kReportText);
             g_shell->answers.append({g_walk->document});
             // Takes the queued document; the report then holds one record.
             report->onAddFile();
             EXPECT_EQ(report->records().size(), 1);
             save(report, "work_report");
             report->reportButton()->click();
         }},
        {"the report first in the flow",
         [] {
             ViewTaskDlg* dialog = visibleChild<ViewTaskDlg>();
             if (visibleChild<WorkReport>() || !dialog)
                 return false;
             // Ready only after the report form has closed and the first flow entry shows the
             // report's text. The text label is checked for null before it is read.
             const QList<TaskReportFrm*>& entries = dialog->flow()->scrollArea()->page()->entries();
             return !entries.isEmpty() && entries.first()->body()->textLabel()
                    && entries.first()->body()->textLabel()->text() == kReportText;
         },
         [] {
             ViewTaskDlg* dialog = visibleChild<ViewTaskDlg>();
             save(dialog, "work_flow");
             // Failed assertions inside it return only from readStoredKeys. A key that was not
             // read stays empty, and the comparisons below then fail.
             readStoredKeys();
             // Both files lie in the store as they were, under the keys the backend keeps.
             EXPECT_EQ(storedObject(g_walk->taskKey), fileContent(g_walk->picture)) << g_walk->taskKey.toStdString();
             EXPECT_EQ(storedObject(g_walk->reportKey), fileContent(g_walk->document))
                 << g_walk->reportKey.toStdString();
             // The view is closed from the event loop, so the badge step can see that no view is
             // left.
             QTimer::singleShot(0, dialog, [dialog] { dialog->closeDialog(); });
         }},
        {"the feed's badge", [] { return visibleChild<ViewTaskDlg>() == nullptr && g_walk->feedBadgeOnTasksTab > 0; },
         [] {
             // Closing the view leaves the project on the tasks tab where it was opened.
             EXPECT_EQ(content()->tabWidget()->currentIndex(), int(TaskTab));
             save(mainWindow(), "back_on_tasks");
             content()->tabWidget()->setCurrentIndex(FeedTab);
         }},
        {"the report on top of the feed",
         [] {
             QWidget* top = topFeedEntry(content()->findChild<ProjectFeedPage*>());
             // The class name is compared exactly, so a widget of a subclass of TaskReportWdt does
             // not count.
             if (!top || qstrcmp(top->metaObject()->className(), "TaskReportWdt") != 0)
                 return false;
             auto* text = top->findChild<QLabel*>(QStringLiteral("TaskReportWdt_Text"));
             return text && text->text() == kReportText;
         },
         [] {
             QWidget* top = topFeedEntry(content()->findChild<ProjectFeedPage*>());
             auto* from = top->findChild<QLabel*>(QStringLiteral("TaskReportWdt_TaskDescLbl"));
             ASSERT_NE(from, nullptr);
             // The entry names its task with the prefix "来自任务：" followed by the task's text.
             EXPECT_EQ(from->text(), QStringLiteral("来自任务：") + kTaskText);
             EXPECT_NE(top->findChild<FileDisplayWdt*>(), nullptr) << "the document's tile";
             save(mainWindow(), "feed_report");
             // The title bar's button is found by its object name and takes the user back to the
             // home page.
             mainWindow()->projectPage()->findChild<QAbstractButton*>(QStringLiteral("PrjFrameTitlebar_backWelcome"))
                 ->click();
         }},
        {"back on the home page", [] { return content() == nullptr && projectTile(kSecondProject) != nullptr; },
         [] {
             ProjectOverview* tile = projectTile(kSecondProject);
             QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
         }},
        {"the second project's feed with its entries and name",
         [] {
             auto* feed = content() ? content()->findChild<ProjectFeedPage*>() : nullptr;
             // The feed has to belong to the second project. Otherwise the first project's feed,
             // still shown as the switch happens, would satisfy the check.
             if (!feed || feed->getProjId() != kSecondProject || feed->isEmpty() || !topFeedEntry(feed))
                 return false;
             auto* name = mainWindow()->projectPage()->findChild<QLabel*>(QStringLiteral("PrjFrameTitlebar_m_prjNameLabel"));
             return name && !name->text().isEmpty();
         },
         [] {
             auto* name = mainWindow()->projectPage()->findChild<QLabel*>(QStringLiteral("PrjFrameTitlebar_m_prjNameLabel"));
             ASSERT_NE(name, nullptr);
             EXPECT_EQ(name->text(), QStringLiteral("城西综合体"));
             save(mainWindow(), "second_project_feed");
             content()->tabWidget()->setCurrentIndex(AboutMeTab);
         }},
        {"the records that concern the user",
         [] {
             auto* area = qobject_cast<DynScrollArea*>(content()->tabWidget()->widget(AboutMeTab));
             // Ready when the about-me area is visible, has entries, and one of its labels shows
             // the second project's task.
             return area && area->isVisible() && !area->isEmpty() && shownTexts(area).contains(kSecondProjectTask);
         },
         [] {
             auto* area = qobject_cast<DynScrollArea*>(content()->tabWidget()->widget(AboutMeTab));
             EXPECT_EQ(area->getProjId(), kSecondProject);
             EXPECT_FALSE(shownTexts(area).contains(kTaskText)) << "a record of another project";
             save(mainWindow(), "second_project_about_me");
             // Quitting through the tray ends the program, and runVequa returns.
             mainWindow()->tray()->quitAction()->trigger();
         }},
    });
}

// Set by the test just before the program starts, so hookProgram builds the script only for the
// scripted run.
bool g_scripted = false;
void hookProgram()
{
    if (g_scripted)
        startScript();
}
// Qt calls hookProgram when the application object is constructed, which is inside runVequa and
// before its event loop starts.
Q_COREAPP_STARTUP_FUNCTION(hookProgram)

// Every address the demo configuration names that is not 127.0.0.1: the
// server configuration ("config/kexon": hosts and addresses) and the
// program's settings (the remote configuration, the object store).
QStringList nonLoopbackAddresses(const QString& folder)
{
    QStringList found;
    const auto check = [&found](const QString& where, const QString& value) {
        const QUrl url(value);
        const QString host = url.isValid() && !url.scheme().isEmpty() ? url.host() : value;
        if (host != QLatin1String("127.0.0.1"))
            found << QStringLiteral("%1: %2").arg(where, value);
    };
    // A std::function so the lambda can call itself. Items of an array keep their parent's path.
    std::function<void(const QString&, const QJsonValue&)> walk = [&](const QString& where, const QJsonValue& value) {
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it)
                walk(where + QLatin1Char('/') + it.key(), it.value());
        } else if (value.isArray()) {
            for (const QJsonValue& item : value.toArray())
                walk(where, item);
        } else if (value.isString()) {
            const QString text = value.toString();
            // A string is checked only when its key ends in "/ip" or when it contains "://".
            if (where.endsWith(QLatin1String("/ip")) || text.contains(QLatin1String("://")))
                check(where, text);
        }
    };
    QFile kexon(folder + QStringLiteral("/config/kexon"));
    // A missing file yields one entry, so the emptiness check fails and names the reason.
    if (!kexon.open(QIODevice::ReadOnly))
        return {QStringLiteral("no config/kexon")};
    walk(QStringLiteral("kexon"), QJsonDocument::fromJson(kexon.readAll()).object());
    QSettings settings(folder + QStringLiteral("/config/settings.ini"), QSettings::IniFormat);
    // In settings.ini, keys ending in "Endpoint" are checked, as are values that contain "://".
    for (const QString& key : settings.allKeys()) {
        const QString text = settings.value(key).toString();
        if (key.endsWith(QLatin1String("Endpoint")) || text.contains(QLatin1String("://")))
            check(key, text);
    }
    return found;
}

// Run by ctest in a network namespace of its own: nothing but loopback there.
void reportNetwork()
{
    // Only when KX_LOOPBACK_ONLY is "1" is every interface that is up required to be a loopback
    // interface; otherwise this only prints a note.
    if (qgetenv("KX_LOOPBACK_ONLY") != "1") {
        std::printf("loopback only: not isolated; the stand-ins listen on 127.0.0.1 only\n");
        return;
    }
    for (const QNetworkInterface& face : QNetworkInterface::allInterfaces()) {
        if (face.flags().testFlag(QNetworkInterface::IsUp))
            EXPECT_TRUE(face.flags().testFlag(QNetworkInterface::IsLoopBack)) << face.name().toStdString();
    }
    std::printf("loopback only: isolated in a network namespace with loopback alone\n");
}

QByteArray logs(const QString& folder)
{
    QByteArray all;
    // Only the files directly in "log" are read, not subfolders, and their contents are joined in
    // the order the iterator returns them.
    QDirIterator files(folder + QStringLiteral("/log"), QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

TEST(EndToEnd, FromTheSignInThroughTheSampleProjectATaskAndItsReportToTheFeed)
{
    OslTestFolder layout;
    // The layout needs the build's SQLite driver and database template; without them the walk
    // cannot run.
    ASSERT_TRUE(layout.isReady()) << "the build has no SQLite driver or database template";
    const TempProgramFolder& folder = layout.folder();
    // Version 7 on channel 1000, as in the demo update walk.
    ASSERT_TRUE(folder.writeFile(QStringLiteral("config/config"), R"({"channel": 1000, "version": "7"})"));
    // The translations as the program is installed with them.
    EXPECT_TRUE(folder.copyFolderFromBuild(QStringLiteral("language")));
    // The style sheet, combo-box resources and home-page scripts the program reads from its
    // folder, copied from the build.
    for (const char* file : {"qss/default.qss", "resources/combox/closePolicy", "resources/combox/f_company_type",
                             "resources/combox/f_job_type", "resources/combox/f_task_type", "script/home/HomeFrame.js",
                             "script/home/ProjectListView.js"})
        EXPECT_TRUE(folder.copyFromBuild(QString::fromLatin1(file))) << file;

    // What the user picks in the file dialogs: a picture and a document.
    QTemporaryDir picked;
    Walk walk;
    g_walk = &walk;
    walk.programFolder = folder.path();
    walk.picture = picked.filePath(QStringLiteral("砌体现场.png"));
    // A 320 by 240 picture with a lighter rectangle gives the task's attachment real PNG bytes to
    // compare with the store's copy.
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(0x8a, 0x6d, 0x3b));
    QPainter(&picture).fillRect(40, 40, 120, 80, QColor(0xe0, 0xd0, 0xb0));
    ASSERT_TRUE(picture.save(walk.picture, "PNG"));
    walk.document = picked.filePath(QStringLiteral("砌体验收记录.pdf"));
    {
        QFile document(walk.document);
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
        // 56 bytes repeated 64 times give a document of 3584 bytes. The cloud upload below is 52
        // bytes times 48, or 2496 bytes, so the two stored objects cannot be taken for each other.
        document.write(QByteArray("%PDF-1.4\n% acceptance record of the masonry, building 2\n").repeated(64));
    }
    walk.cloudUpload = picked.filePath(QStringLiteral("二号楼砌体验收记录.pdf"));
    {
        QFile upload(walk.cloudUpload);
        ASSERT_TRUE(upload.open(QIODevice::WriteOnly));
        upload.write(QByteArray("%PDF-1.4\n% masonry acceptance of building 2, signed\n").repeated(48));
    }
    walk.cloudDownload = QStringLiteral("三号楼基础施工图.pdf");
    // The sample folder's copy of the file that the download step fetches, and that the downloaded
    // bytes are compared with.
    walk.cloudDownloadObject = QStringLiteral(KX_SAMPLE_DIR "/objects/file/e6a47f757550f467cbc24b41038d46c7.pdf");
    QTemporaryDir downloads;
    walk.downloadTarget = downloads.filePath(walk.cloudDownload);
    auto shell = std::make_unique<ChoosingShell>();
    g_shell = shell.get();
    // The choosing shell answers the program's file dialogs from the steps' queues. The shell that
    // was installed before is kept and put back at the end.
    std::unique_ptr<FileShell> previousShell = FileShell::install(std::move(shell));
    QFile::setPermissions(folder.path() + QStringLiteral("/script"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    reportNetwork();
    SampleServers servers(folder.path());
    ASSERT_TRUE(servers.ready());
    // Run after the servers are ready, on the configuration files as the program will read them.
    EXPECT_EQ(nonLoopbackAddresses(folder.path()), QStringList());

    SocketFolder runtime;
    // The test's own runtime folder, open to its owner only, is set as XDG_RUNTIME_DIR before the
    // program starts.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    // Set before runVequa, so the startup hook creates the script when the application object is
    // made.
    g_scripted = true;
    int argc = 1;
    char name[] = "tst_app_end_to_end";
    char* argv[] = {name, nullptr};
    // A normal end through the tray returns 0; a step that timed out makes the event loop return
    // 99.
    EXPECT_EQ(runVequa(argc, argv), 0);
    ASSERT_TRUE(g_script);
    // The walk counts only if every step acted, not just if the program returned.
    EXPECT_TRUE(g_script->finished());
    g_script.reset();
    EXPECT_TRUE(logs(folder.path()).contains("login out : 10001"));
    EXPECT_TRUE(servers.httpOutput().contains("usage event CreateTaskClick_PC on CalenderView"))
        << servers.httpOutput().toStdString();
    // The previous shell is put back, and the globals are cleared because they point at objects
    // local to this test.
    FileShell::install(std::move(previousShell));
    g_shell = nullptr;
    g_walk = nullptr;
}

} // namespace
