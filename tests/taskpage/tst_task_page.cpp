// The task page over the real project data layer and data push service
// against the fake backend: notes, filters and their settings file, creating,
// opening and deleting tasks, pushes, and the registry slot.
#include "AppDataEnvironment.h"
#include "DialogDriver.h"
#include "PickReceiver.h"
#include "Screenshots.h"

#include "Calendar/OCalendarView.h"
#include "Calendar/ODayWidget.h"
#include "Calendar/OTNTaskStateAndStyle.h"
#include "Calendar/OTaskNote.h"
#include "Task/CreateTaskDialog.h"
#include "Task/SelectMember.h"
#include "Task/TaskInfoFrm.h"
#include "TaskPage.h"
#include "Task/TaskUI.h"
#include "Task/TaskUIImpl.h"
#include "Task/TaskUiConfig.h"
#include "Task/TaskWorkFlowWdt.h"
#include "Task/ViewTaskDlg.h"

#include "ComboxItemValueWidget.h"
#include "IDVNTask.h"
#include "IProjectInfo.h"
#include "KxDataPushService.h"
#include "PushSeen.h"
#include "Session/UserSession.h"
#include "ShellPages.h"
#include "TextEditItemValueWidget.h"
#include "VQButton.h"
#include "VQLabel.h"

#include "HeapGrowth.h"
#include "WaitUntil.h"
#include "pb_hxr.pb.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Drives the task page against the fake backend and data push service: which notes the calendar
// places for each week, the status and only-mine filters and the per-user settings file that keeps
// them, creating, opening, editing and deleting tasks from notes, pushes, and the page registry. A
// TaskUI frame holds a TaskUIImpl page whose calendar places OTaskNote widgets. Tests set the
// list-tasks reply with tasksAre, show a page with openPage, then compare placed note ids. Pushes
// are serialized pb_clt_t_user bodies sent through the backend and awaited with pushAndWait. SetUp
// waits for the push connection and deletes the settings file, so filters start at their defaults.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

const QString kUser = QStringLiteral("54001");
const QString kProject = QStringLiteral("7001");

// Qt numbers weekdays 1 for Monday to 7 for Sunday, so adding 1 - dayOfWeek reaches this week's
// Monday; on a Thursday (4) that is three days back.
QDate thisMonday()
{
    const QDate today = QDate::currentDate();
    return today.addDays(1 - today.dayOfWeek());
}

// Seconds since the epoch at hour o'clock, dayOffset days after this Monday. Offsets 0 to 6 fall
// in this week, 7 and up in later weeks and negatives in earlier ones; onDay(8) is next Tuesday at
// 09:00.
int onDay(int dayOffset, int hour = 9)
{
    return int(QDateTime(thisMonday().addDays(dayOffset), QTime(hour, 0)).toSecsSinceEpoch());
}

// Brace-initialized in field order: id, type, status, begin, end, sponsor, receiver, desc,
// project. begin and end are day offsets from this Monday.
struct TaskSpec
{
    QString id;
    int type = 1;
    int status = 0;
    int begin = 0; // day of this week
    int end = 2;
    QString sponsor = QStringLiteral("54009");
    QString receiver = QStringLiteral("54008");
    QString desc;
    QString project = kProject;
};

// A task begins at 09:00 on its begin day and ends at 18:00 on its end day. An empty desc becomes
// the fixed prefix and the id, the title tests later expect; the receiver's name differs only when
// it is the signed-in user.
pb_prj_t_task serverTask(const TaskSpec& spec)
{
    pb_prj_t_task task;
    task.set_f_task_id(spec.id.toStdString());
    task.set_f_prj_id(spec.project.toStdString());
    task.set_f_task_type(spec.type);
    task.set_f_task_status(spec.status);
    task.set_f_task_desc_type(1);
    task.set_f_task_desc((spec.desc.isEmpty() ? QStringLiteral("说明 ") + spec.id : spec.desc).toStdString());
    task.set_f_task_begin(onDay(spec.begin));
    task.set_f_task_end(onDay(spec.end, 18));
    pb_prj_t_user* sponsor = task.mutable_f_sponsor();
    sponsor->set_f_uid(spec.sponsor.toInt());
    sponsor->set_f_name("发起人");
    pb_prj_t_user* receiver = task.add_f_members();
    receiver->set_f_uid(spec.receiver.toInt());
    receiver->set_f_name(spec.receiver == kUser ? "我" : "接收人");
    return task;
}

// Sets the reply every later list-tasks request gets; an empty list answers with no tasks.
void tasksAre(const QList<TaskSpec>& specs)
{
    pb_clt_t_user reply;
    for (const TaskSpec& spec : specs)
        *reply.mutable_f_task_list()->add_f_tasks() = serverTask(spec);
    backend().setReply(CmdListTasks, fake::Reply::message(reply));
}

// A task-details push, which the page takes as adding or replacing one task.
QByteArray detailsPush(const TaskSpec& spec)
{
    pb_clt_t_user push;
    *push.mutable_f_task_details()->mutable_f_task() = serverTask(spec);
    return QByteArray::fromStdString(push.SerializeAsString());
}

// The page treats update type 3 as removing the listed tasks and drops type 2.
QByteArray listPush(int updateType, const QList<TaskSpec>& specs)
{
    pb_clt_t_user push;
    pb_prj_t_task_list* list = push.mutable_f_task_list();
    list->set_f_update_type(updateType);
    for (const TaskSpec& spec : specs)
        *list->add_f_tasks() = serverTask(spec);
    return QByteArray::fromStdString(push.SerializeAsString());
}

// PushSeen exists before the push is sent, so it counts this push. The result is false if sending
// fails or the wait times out.
bool pushAndWait(const QByteArray& body)
{
    PushSeen seen;
    return backend().push(body) && waitUntil([&] { return seen.count > 0; });
}

// Found by object name; an empty string means the dialog has no title label.
QString titleOf(QDialog* dialog)
{
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("DlgTitleBar_Lbl"));
    return label ? label->text() : QString();
}

// Projects from createProjectFromPb are freed with release(), so ProjectPtr uses this deleter.
struct ProjectReleaser
{
    void operator()(IProjectInfo* project) const { project->release(); }
};
using ProjectPtr = std::unique_ptr<IProjectInfo, ProjectReleaser>;

ProjectPtr makeProject(const QString& id)
{
    pb_prj_t_info info;
    info.set_f_prj_id(id.toStdString());
    info.set_f_prj_name("南京南站改造");
    return ProjectPtr(createProjectFromPb(info));
}

class TaskPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UserSession::instance().initialize(kUser));
        ASSERT_EQ(sqliteRows(AppDataEnvironment::database(kUser),
                             QStringLiteral("insert or replace into tb_users (f_uin, f_name, f_phone) "
                                            "values ('%1', '我', '13700000000')")
                                 .arg(kUser)),
                  QStringList());
        // Pushes need the push service connected to the backend; up to 8 seconds are allowed.
        ASSERT_TRUE(waitUntil([] { return backend().connectionCount() > 0; }, 8000));
        // A settings file left from an earlier test would restore its filters.
        QFile::remove(configFile());
        backend().clear();
        AppDataEnvironment::http().clearRequests();
        project = makeProject(kProject);
    }
    void TearDown() override
    {
        // The window, and with it the page, goes before the project it shows is released.
        window.reset();
        project.reset();
        UserSession::instance().unInitialize();
        for (int command : {CmdProjectMembers, CmdCreateTask, CmdUpdateTask, CmdListTasks, CmdGetTask, CmdRemoveTask})
            backend().setReply(command, fake::Reply());
        backend().setHandler(nullptr);
    }

    // The settings file sits in the user's folder under UserData.
    static QString configFile(const QString& user = kUser)
    {
        return AppDataEnvironment::folder().folder().filePath(QStringLiteral("UserData/%1/taskUiConfig").arg(user));
    }

    // A shown page of the project with its tasks loaded.
    TaskUIImpl* openPage(IProjectInfo* shown = nullptr)
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        auto* frame = new TaskUI(window.get());
        frame->resize(900, 700);
        window->show();
        frame->setProject(shown ? shown : project.get());
        // Loading follows setProject, since the tasks loaded are those of the project set.
        frame->reload();
        QApplication::processEvents();
        return frame->page();
    }

    static QStringList placedIds(TaskUIImpl* page)
    {
        QStringList ids;
        for (OTaskNote* note : page->calendar()->placedNotes())
            ids << note->taskId();
        // Sorted so comparisons do not depend on the order the calendar placed notes.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Null when the task has no note placed in the shown week.
    static OTaskNote* placed(TaskUIImpl* page, const QString& id)
    {
        for (OTaskNote* note : page->calendar()->placedNotes())
            if (note->taskId() == id)
                return note;
        return nullptr;
    }

    // Clicks the task's note; answer runs with its view dialog.
    void openNote(TaskUIImpl* page, const QString& id, std::function<void(ViewTaskDlg*)> answer)
    {
        OTaskNote* note = placed(page, id);
        ASSERT_NE(note, nullptr) << id.toStdString();
        // The answer is queued before the click because the view dialog is modal: the click
        // returns only after the answer has closed it.
        driver.answerNext([answer](QDialog* dialog) {
            auto* view = qobject_cast<ViewTaskDlg*>(dialog);
            ASSERT_NE(view, nullptr);
            answer(view);
        });
        QTest::mouseClick(note, Qt::LeftButton, {}, QPoint(10, 10));
    }

    DialogDriver driver;
    ProjectPtr project;
    std::unique_ptr<QWidget> window;
};

TEST_F(TaskPageTest, NotesShowTheTasksWithNoticesOnTheirBeginDayInProgress)
{
    // a: type 1, status 2, days 0–2. b: type 3, status 1, days 1–12. c: type 4, status 2, days
    // 3–5. A second a with another desc follows.
    tasksAre({{QStringLiteral("a"), 1, 2, 0, 2},
              {QStringLiteral("b"), 3, 1, 1, 12},
              {QStringLiteral("c"), 4, 2, 3, 5},
              {QStringLiteral("a"), 1, 0, 4, 4, QStringLiteral("54009"), QStringLiteral("54008"), QStringLiteral("重复")}});
    TaskUIImpl* page = openPage();
    ASSERT_EQ(backend().requests(CmdListTasks).size(), 1);
    // The repeated id is ignored; the first a stays.
    EXPECT_EQ(page->taskCount(), 3) << "a duplicate id keeps the first task";

    struct Expect
    {
        const char* id;
        int status;
        QDate end;
    };
    // Types 3 and 4 are shown with status 0 and end on their begin day whatever the server sent; b
    // and c end on Tuesday and Thursday. a keeps status 2 and ends Wednesday.
    const Expect expected[] = {
        {"a", 2, thisMonday().addDays(2)},
        {"b", 0, thisMonday().addDays(1)},
        {"c", 0, thisMonday().addDays(3)},
    };
    for (const Expect& e : expected) {
        const STaskNote* note = page->calendar()->note(QString::fromLatin1(e.id));
        ASSERT_NE(note, nullptr) << e.id;
        EXPECT_EQ(note->status, e.status) << e.id;
        EXPECT_EQ(note->end, e.end) << e.id;
        EXPECT_EQ(note->receivers, QStringLiteral("接收人")) << e.id;
    }
    EXPECT_EQ(page->calendar()->note(QStringLiteral("a"))->title, QStringLiteral("说明 a"));
    EXPECT_EQ(page->calendar()->note(QStringLiteral("a"))->typeText, QStringLiteral("验收项"));
    EXPECT_EQ(page->calendar()->note(QStringLiteral("b"))->typeText, QStringLiteral("通知项"));
    EXPECT_EQ(placedIds(page), (QStringList{"a", "b", "c"}));
}

// As the project page has it: the page is one tab of several and loads its
// tasks when its tab is chosen, in the tab change, before the tab's layout has
// given the page its size.
TEST_F(TaskPageTest, NotesLoadedWhenTheTabIsChosenSpanTheirDays)
{
    tasksAre({{QStringLiteral("monday"), 1, 0, 0, 0}, {QStringLiteral("week"), 1, 0, 1, 5}});
    window = std::make_unique<QWidget>();
    window->resize(1400, 700);
    auto* tabs = new QTabWidget(window.get());
    tabs->resize(1400, 700);
    tabs->addTab(new QWidget, QStringLiteral("项目动态"));
    auto* frame = new TaskUI(tabs);
    frame->setProject(project.get());
    tabs->addTab(frame, QStringLiteral("任务"));
    // Reloading on the tab change is how the project page loads the task tab, before the tab's
    // layout has sized the page.
    QObject::connect(tabs, &QTabWidget::currentChanged, frame, [frame](int index) {
        if (index == 1)
            frame->reload();
    });
    window->show();
    QApplication::processEvents();

    // The second visit reloads a page already laid out once.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        tabs->setCurrentIndex(1);
        ASSERT_TRUE(waitUntil([&] { return placed(frame->page(), QStringLiteral("monday")) && placed(frame->page(), QStringLiteral("week")); }));
        // Placement may run from queued events; all of them run before geometry is read.
        ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
        OCalendarView* calendar = frame->page()->calendar();
        // Over 150 pixels wide shows the day columns had their final size before the notes were
        // placed.
        ASSERT_GT(calendar->day(0)->width(), 150);
        for (const auto& [id, first, last] : {std::make_tuple("monday", 0, 0), std::make_tuple("week", 1, 5)}) {
            OTaskNote* note = placed(frame->page(), QString::fromLatin1(id));
            ASSERT_NE(note, nullptr) << id;
            EXPECT_EQ(note->x(), calendar->day(first)->x()) << id;
            // QRect::right() is one less than left plus width, so a note spanning through a day's
            // column ends one pixel past that column's right().
            EXPECT_EQ(note->geometry().right(), calendar->day(last)->geometry().right() + 1) << id;
        }
        tabs->setCurrentIndex(0);
        ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    }
}

TEST_F(TaskPageTest, EachWeekShowsItsTasksAcrossPushesAndReloads)
{
    // long runs from the Friday before last week's end into next week, so it shows in both weeks;
    // gone and next fall in next week only.
    tasksAre({{QStringLiteral("this"), 1, 0, 0, 1},
              {QStringLiteral("next"), 1, 0, 8, 9},
              {QStringLiteral("long"), 1, 0, -3, 10},
              {QStringLiteral("gone"), 1, 0, 9, 9}});
    TaskUIImpl* page = openPage();
    OCalendarView* calendar = page->calendar();
    EXPECT_EQ(placedIds(page), (QStringList{"long", "this"}));
    page->nextWeekButton()->click();
    EXPECT_EQ(placedIds(page), (QStringList{"gone", "long", "next"}));

    // A task of another week removed meanwhile is not shown with its week.
    page->previousWeekButton()->click();
    EXPECT_EQ(placedIds(page), (QStringList{"long", "this"}));
    // The removal arrives while this week is shown; gone must not come back with next week.
    ASSERT_TRUE(pushAndWait(listPush(3, {{QStringLiteral("gone")}})));
    page->nextWeekButton()->click();
    EXPECT_EQ(placedIds(page), (QStringList{"long", "next"}));

    // A reload with other tasks this week shows them, on the same calendar,
    // back on the current week, with nothing left of the ones gone.
    tasksAre({{QStringLiteral("new"), 1, 0, 2, 2}, {QStringLiteral("long"), 1, 0, -3, 10}});
    page->reload();
    // A reload refills the same calendar object rather than making a new one.
    EXPECT_EQ(page->calendar(), calendar);
    EXPECT_EQ(page->calendar()->shownDate(), QDate::currentDate());
    EXPECT_EQ(placedIds(page), (QStringList{"long", "new"}));
    ASSERT_NE(page->calendar()->note(QStringLiteral("new")), nullptr);
    EXPECT_EQ(page->calendar()->note(QStringLiteral("new"))->title, QStringLiteral("说明 new"));
    EXPECT_EQ(page->calendar()->note(QStringLiteral("this")), nullptr);
    page->nextWeekButton()->click();
    EXPECT_EQ(placedIds(page), QStringList{"long"});
    page->currentWeekButton()->click();
    EXPECT_EQ(placedIds(page), (QStringList{"long", "new"}));
}

// The week buttons speak through their pictures alone: no text, no tool tip.
TEST_F(TaskPageTest, TheWeekButtonsHaveNoTextAndNoToolTip)
{
    TaskUIImpl* page = openPage();
    // Pairs each button with a name, used by SCOPED_TRACE to tell failures apart.
    const struct
    {
        const char* name;
        QPushButton* button;
    } weekButtons[] = {{"previous", page->previousWeekButton()},
                       {"current", page->currentWeekButton()},
                       {"next", page->nextWeekButton()}};
    for (const auto& week : weekButtons) {
        SCOPED_TRACE(week.name);
        ASSERT_NE(week.button, nullptr);
        EXPECT_EQ(week.button->text(), QString());
        EXPECT_EQ(week.button->toolTip(), QString());
    }
}

TEST_F(TaskPageTest, TheStatusBoxShowsItsStatuses)
{
    tasksAre({{QStringLiteral("s0"), 1, 0}, {QStringLiteral("s1"), 1, 1}, {QStringLiteral("s2"), 1, 2}});
    TaskUIImpl* page = openPage();
    struct Case
    {
        int row;
        QString text;
        QStringList shown;
    };
    // Row 1 shows status 1, row 2 status 2, row 0 all. Each choice is written to the settings file
    // at once, which a fresh TaskUiConfig reads back.
    const Case cases[] = {
        {1, QStringLiteral("已完成"), {"s1"}},
        {2, QStringLiteral("已延期"), {"s2"}},
        {0, QStringLiteral("全部任务"), {"s0", "s1", "s2"}},
    };
    for (const Case& c : cases) {
        page->statusBox()->setCurrentIndex(c.row);
        EXPECT_EQ(page->statusBox()->currentText(), c.text);
        EXPECT_EQ(placedIds(page), c.shown) << c.row;
        EXPECT_EQ(TaskUiConfig(kUser).get(kProject).status, c.row);
    }
}

TEST_F(TaskPageTest, OnlyMineShowsTasksTheUserSponsorsOrReceives)
{
    // sponsored has the user as sponsor, received as receiver, other neither.
    tasksAre({{QStringLiteral("sponsored"), 1, 0, 0, 1, kUser, QStringLiteral("54008")},
              {QStringLiteral("received"), 1, 0, 2, 3, QStringLiteral("54009"), kUser},
              {QStringLiteral("other"), 1, 0, 4, 5}});
    TaskUIImpl* page = openPage();
    EXPECT_EQ(placedIds(page).size(), 3);
    page->onlyMineBox()->click();
    EXPECT_EQ(placedIds(page), (QStringList{"received", "sponsored"}));
    // refreshUI builds a new calendar, which must apply the filter again.
    page->refreshUI();
    EXPECT_EQ(placedIds(page), (QStringList{"received", "sponsored"})) << "a new calendar keeps the filter";
    page->onlyMineBox()->click();
    EXPECT_EQ(placedIds(page).size(), 3);
}

TEST_F(TaskPageTest, FiltersArePerProjectAndSurviveANewPage)
{
    // Both tasks have status 2, so only the only-mine filter tells them apart.
    tasksAre({{QStringLiteral("mine"), 1, 2, 0, 1, kUser}, {QStringLiteral("other"), 1, 2, 2, 3}});
    {
        TaskUIImpl* page = openPage();
        page->statusBox()->setCurrentIndex(2);
        page->onlyMineBox()->click();
        // Closing the page must have written both filters.
        window.reset();
    }
    ASSERT_TRUE(QFile::exists(configFile()));
    {
        QSettings file(configFile(), QSettings::IniFormat);
        // Keys are the project id, a slash and the setting's name.
        EXPECT_EQ(file.value(kProject + QStringLiteral("/onlyLookMine")).toBool(), true);
        EXPECT_EQ(file.value(kProject + QStringLiteral("/status")).toInt(), 2);
    }

    // A new page restores them; the only-mine filter waits for the reload.
    window = std::make_unique<QWidget>();
    auto* frame = new TaskUI(window.get());
    frame->resize(900, 700);
    window->show();
    frame->setProject(project.get());
    TaskUIImpl* page = frame->page();
    // Both filters are restored by setProject, before any tasks are loaded.
    EXPECT_TRUE(page->onlyMineBox()->isChecked());
    EXPECT_EQ(page->statusBox()->currentIndex(), 2);
    frame->reload();
    // The restored filters are applied when the tasks arrive: status 2 and the user's own task.
    EXPECT_EQ(placedIds(page), QStringList{"mine"});

    // Another project has its own, and a row the box lacks shows all tasks.
    ProjectPtr second = makeProject(QStringLiteral("7002"));
    // Project 7002 has no entries, so its filters are the defaults.
    frame->setProject(second.get());
    EXPECT_FALSE(page->onlyMineBox()->isChecked());
    EXPECT_EQ(page->statusBox()->currentIndex(), 0);
    {
        QSettings file(configFile(), QSettings::IniFormat);
        // Row 9 is written directly; the box has no such row, so the page falls back to row 0, all
        // tasks.
        file.setValue(QStringLiteral("7003/status"), 9);
    }
    ProjectPtr third = makeProject(QStringLiteral("7003"));
    frame->setProject(third.get());
    EXPECT_EQ(page->statusBox()->currentIndex(), 0);
    // The page is set back to the fixture's project and torn down here, while second and third
    // still exist.
    frame->setProject(project.get());
    window.reset();
}

TEST_F(TaskPageTest, TheFiltersAreWrittenWhenTheyChangeOnly)
{
    tasksAre({{QStringLiteral("a"), 1, 2, 0, 1}});
    TaskUIImpl* page = openPage();
    page->statusBox()->setCurrentIndex(2);
    ASSERT_TRUE(QFile::exists(configFile()));
    // From here on the file only reappears if something writes it.
    QFile::remove(configFile());

    // A reload, the project set again and its row chosen again change nothing.
    page->reload();
    page->setProject(project.get());
    page->statusBox()->setCurrentIndex(2);
    EXPECT_FALSE(QFile::exists(configFile()));

    page->onlyMineBox()->click();
    // A real change writes both values of the project, the status row chosen earlier included.
    QSettings file(configFile(), QSettings::IniFormat);
    EXPECT_EQ(file.value(kProject + QStringLiteral("/onlyLookMine")).toBool(), true);
    EXPECT_EQ(file.value(kProject + QStringLiteral("/status")).toInt(), 2);
}

TEST_F(TaskPageTest, AFilterChangeWhoseWriteFailedIsWrittenByTheNextReloadAndThenLeftAlone)
{
    tasksAre({{QStringLiteral("a"), 1, 2, 0, 1}});
    TaskUIImpl* page = openPage();
    // A folder in the file's place: the change cannot be written.
    ASSERT_TRUE(QDir().mkpath(configFile()));
    page->statusBox()->setCurrentIndex(2);
    // Removing the folder lets the next write succeed.
    ASSERT_TRUE(QDir().rmdir(configFile()));

    // The next reload writes it.
    page->reload();
    // The reload finds the change unsaved and writes it.
    ASSERT_TRUE(QFile::exists(configFile()));
    {
        QSettings file(configFile(), QSettings::IniFormat);
        EXPECT_EQ(file.value(kProject + QStringLiteral("/status")).toInt(), 2);
    }

    // Written once: later reloads write nothing.
    QFile::remove(configFile());
    page->reload();
    page->reload();
    // Once written, the change is not written again by later reloads.
    EXPECT_FALSE(QFile::exists(configFile()));
}

TEST_F(TaskPageTest, AUserIdThatIsNoFolderNameWritesNothing)
{
    const QDir userData(AppDataEnvironment::folder().folder().filePath(QStringLiteral("UserData")));
    const QStringList before = userData.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    {
        // "../x" would name a folder outside UserData; the config refuses such an id.
        TaskUiConfig config(QStringLiteral("../x"));
        config.set(kProject, true, 2);
        config.save();
        // Values set are not kept even in memory: get returns the defaults.
        EXPECT_FALSE(config.get(kProject).onlyLookMine);
        EXPECT_EQ(config.get(kProject).status, 0);
    }
    // Nothing is added inside UserData and no file appears beside it through the "..".
    EXPECT_EQ(userData.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_FALSE(QFile::exists(AppDataEnvironment::folder().folder().filePath(QStringLiteral("x/taskUiConfig"))));
}

TEST_F(TaskPageTest, CreatingATaskSendsOneCreationReportsTheClickAndAddsItsNote)
{
    tasksAre({});
    TaskUIImpl* page = openPage();
    pb_clt_t_user members;
    for (const auto& [uin, name] : {std::pair<int, const char*>{54001, "我"}, {54002, "张三"}}) {
        pb_prj_t_user* user = members.add_f_prj_user();
        user->set_f_uid(uin);
        user->set_f_name(name);
        user->set_f_job_type("施工员");
    }
    backend().setReply(CmdProjectMembers, fake::Reply::message(members));
    // The backend answers with the task as it stored it: begun now.
    pb_clt_t_user created;
    // The reply carries a begin time of now but no id; the page's task is found by the id the
    // request sent.
    created.mutable_f_task_details()->mutable_f_task()->set_f_task_begin(int(QDateTime::currentSecsSinceEpoch()));
    created.mutable_f_task_details()->mutable_f_task()->set_f_task_type(3);
    pb_prj_t_user* receiver = created.mutable_f_task_details()->mutable_f_task()->add_f_members();
    receiver->set_f_uid(54002);
    receiver->set_f_name("张三");
    backend().setReply(CmdCreateTask, fake::Reply::message(created));

    QString title;
    driver.answerNext([&](QDialog* dialog) {
        auto* create = qobject_cast<CreateTaskDialog*>(dialog);
        ASSERT_NE(create, nullptr);
        title = titleOf(create);
        TaskInfoFrm* form = create->form();
        form->typeBox()->setCurrentIndex(form->typeBox()->findData(3));
        form->descEdit()->setPlainText(QStringLiteral("周五全体开会"));
        // Queued inside the create dialog's answer, so it answers the picker that onReceiver opens
        // next.
        driver.answerNext(pickReceiver(QStringLiteral("54002"), QStringLiteral("张三")));
        form->onReceiver();
        form->onDone();
    });
    // The click returns once the modal create dialog has closed, so the checks below see the
    // finished creation.
    page->addTaskButton()->click();

    EXPECT_EQ(title, QStringLiteral("创建任务"));
    ASSERT_EQ(backend().requests(CmdCreateTask).size(), 1);
    EXPECT_EQ(QString::fromStdString(backend().requests(CmdCreateTask).first().message.f_task().f_task_desc()),
              QStringLiteral("周五全体开会"));
    ASSERT_EQ(page->taskCount(), 1);
    const QString id = QString::fromStdString(backend().requests(CmdCreateTask).first().message.f_task().f_task_id());
    ASSERT_NE(page->task(id), nullptr);
    EXPECT_EQ(placedIds(page), QStringList{id});
    EXPECT_EQ(page->calendar()->note(id)->receivers, QStringLiteral("张三"));

    // The click report goes out over HTTP after the click; exactly one report with the
    // create-click and calendar-view names must arrive.
    ASSERT_TRUE(waitUntil([] {
        for (const auto& request : AppDataEnvironment::http().requests())
            if (request.path().endsWith("collect/push_static"))
                return true;
        return false;
    }));
    int events = 0;
    for (const auto& request : AppDataEnvironment::http().requests())
        if (request.path().endsWith("collect/push_static")) {
            ++events;
            const QString query = QString::fromUtf8(request.query());
            EXPECT_TRUE(query.contains("CreateTaskClick_PC")) << query.toStdString();
            EXPECT_TRUE(query.contains("CalenderView")) << query.toStdString();
        }
    EXPECT_EQ(events, 1);

    // A dialog given up creates nothing and reports nothing.
    driver.answerNext(Answers::reject);
    page->addTaskButton()->click();
    EXPECT_EQ(backend().requests(CmdCreateTask).size(), 1);
    EXPECT_EQ(page->taskCount(), 1);
}

TEST_F(TaskPageTest, PushesFollowTheShownProjectWhileThePageIsShown)
{
    tasksAre({{QStringLiteral("t1")}, {QStringLiteral("t2"), 1, 0, 1, 3}, {QStringLiteral("t3"), 1, 0, 4, 5}});
    TaskUIImpl* page = openPage();
    ASSERT_EQ(page->taskCount(), 3);

    // Another tab shown: nothing is taken.
    page->parentWidget()->hide();
    ASSERT_TRUE(pushAndWait(detailsPush({QStringLiteral("t4")})));
    ASSERT_TRUE(pushAndWait(listPush(3, {{QStringLiteral("t1")}})));
    EXPECT_EQ(page->taskCount(), 3);
    page->parentWidget()->show();

    // Other projects and other list kinds are dropped.
    OCalendarView* calendar = page->calendar();
    TaskSpec elsewhere{QStringLiteral("t5")};
    elsewhere.project = QStringLiteral("7002");
    ASSERT_TRUE(pushAndWait(detailsPush(elsewhere)));
    ASSERT_TRUE(pushAndWait(listPush(2, {{QStringLiteral("t1")}})));
    EXPECT_EQ(page->taskCount(), 3);
    // The same calendar object shows the page did not refresh for dropped pushes.
    EXPECT_EQ(page->calendar(), calendar) << "no refresh";

    // A removal takes every listed task of the project.
    TaskSpec t3Elsewhere{QStringLiteral("t3")};
    t3Elsewhere.project = QStringLiteral("7002");
    // t3 is listed under project 7002, so only t1 and t2, listed under the shown project, are
    // removed.
    ASSERT_TRUE(pushAndWait(listPush(3, {{QStringLiteral("t1")}, {QStringLiteral("t2")}, t3Elsewhere})));
    EXPECT_EQ(page->taskCount(), 1);
    EXPECT_EQ(placedIds(page), QStringList{"t3"});

    // Details add or replace a task and show the current week again.
    page->nextWeekButton()->click();
    ASSERT_NE(page->calendar()->shownDate(), QDate::currentDate());
    ASSERT_TRUE(pushAndWait(detailsPush({QStringLiteral("t3"), 1, 0, 4, 5, QStringLiteral("54009"),
                                         QStringLiteral("54008"), QStringLiteral("改过的说明")})));
    ASSERT_TRUE(pushAndWait(detailsPush({QStringLiteral("t6"), 1, 0, 0, 0})));
    EXPECT_EQ(page->taskCount(), 2);
    // A details push brings the calendar back to the current week.
    EXPECT_EQ(page->calendar()->shownDate(), QDate::currentDate());
    EXPECT_EQ(placedIds(page), (QStringList{"t3", "t6"}));
    EXPECT_EQ(page->task(QStringLiteral("t3"))->taskDesc(), QStringLiteral("改过的说明"));
}

TEST_F(TaskPageTest, PushesAreTakenWhileTheWindowWaitsInTheTray)
{
    tasksAre({{QStringLiteral("t1")}, {QStringLiteral("t2"), 1, 0, 1, 3}});
    TaskUIImpl* page = openPage();
    // Unlike a hidden tab, the whole window hidden still takes pushes, and the page shows them
    // once the window is back.
    window->hide();
    ASSERT_TRUE(pushAndWait(listPush(3, {{QStringLiteral("t1")}})));
    ASSERT_TRUE(pushAndWait(detailsPush({QStringLiteral("t4"), 1, 0, 4, 5})));
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(page->task(QStringLiteral("t1")), nullptr);
    EXPECT_EQ(placedIds(page), (QStringList{"t2", "t4"}));
}

TEST_F(TaskPageTest, TheViewedTaskKeepsItsObjectWhilePushesRebuildTheCalendar)
{
    tasksAre({{QStringLiteral("t1"), 1, 0, 0, 2, kUser}, {QStringLiteral("t2"), 1, 0, 3, 4}});
    TaskUIImpl* page = openPage();
    IDVNPrjTask* viewed = page->task(QStringLiteral("t1"));
    pb_clt_t_user saved;
    *saved.mutable_f_task_details()->mutable_f_task() =
        serverTask({QStringLiteral("t1"), 1, 0, 0, 2, kUser, QStringLiteral("54008"), QStringLiteral("我改的")});
    // The save's reply is the edited task as the backend stored it.
    backend().setReply(CmdUpdateTask, fake::Reply::message(saved));
    OCalendarView* before = page->calendar();

    // A push for another task while the dialog is open rebuilds the calendar;
    // an edit saved afterwards shows on the new one.
    openNote(page, QStringLiteral("t1"), [&](ViewTaskDlg* dialog) {
        EXPECT_EQ(titleOf(dialog), QStringLiteral("任务详情"));
        EXPECT_EQ(page->viewedTask(), viewed);
        // The push for t2 makes a new calendar while t1's dialog is open.
        ASSERT_TRUE(pushAndWait(detailsPush({QStringLiteral("t2"), 1, 0, 3, 4, QStringLiteral("54009"),
                                             QStringLiteral("54008"), QStringLiteral("别人改的")})));
        EXPECT_NE(page->calendar(), before);
        // A push for the viewed task is dropped; the edit saved next decides its text.
        ASSERT_TRUE(pushAndWait(detailsPush({QStringLiteral("t1"), 1, 0, 0, 2, kUser, QStringLiteral("54008"),
                                             QStringLiteral("推来的")})));
        dialog->onEditTask();
        dialog->form()->descEdit()->setPlainText(QStringLiteral("我改的"));
        dialog->form()->onDone();
        ASSERT_TRUE(waitUntil([] { return !backend().requests(CmdUpdateTask).isEmpty(); }));
        QApplication::processEvents();
        dialog->reject();
    });
    // Opening the note fetched the task once.
    ASSERT_EQ(backend().requests(CmdGetTask).size(), 1) << "the task was told it is viewed";
    // The page still holds the same task object the dialog worked on.
    EXPECT_EQ(page->task(QStringLiteral("t1")), viewed) << "the viewed task's push was dropped";
    EXPECT_EQ(page->viewedTask(), viewed) << "not accepted: still viewed";
    EXPECT_EQ(viewed->taskDesc(), QStringLiteral("我改的"));
    EXPECT_EQ(page->calendar()->note(QStringLiteral("t1"))->title, QStringLiteral("我改的"));
    OTaskNote* shown = placed(page, QStringLiteral("t1"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(page->task(QStringLiteral("t2"))->taskDesc(), QStringLiteral("别人改的"));

    // Still viewed after a rejected dialog: its pushes are dropped.
    OCalendarView* calendar = page->calendar();
    // A push for the still viewed task is dropped without rebuilding the calendar.
    ASSERT_TRUE(pushAndWait(detailsPush({QStringLiteral("t1")})));
    EXPECT_EQ(page->calendar(), calendar);

    // A reload lets go of it.
    page->reload();
    EXPECT_EQ(page->viewedTask(), nullptr);
}

TEST_F(TaskPageTest, ATaskTheBackendMovedWhenItsEditWasSavedIsLaidOutByItsNewDaysAtOnce)
{
    struct Case
    {
        const char* name;
        int begin;
        int end;
        QStringList thisWeek;
        QStringList nextWeek;
    };
    // The backend answers the save with t1 moved: in the first case to next Tuesday and Wednesday,
    // in the second onto t2's days.
    const Case cases[] = {
        {"to next week", 8, 9, {"t2"}, {"t1"}},
        {"onto the days of another note", 3, 4, {"t1", "t2"}, {}},
    };
    for (const Case& c : cases) {
        tasksAre({{QStringLiteral("t1"), 1, 0, 0, 2, kUser}, {QStringLiteral("t2"), 1, 0, 3, 4}});
        TaskUIImpl* page = openPage();
        pb_clt_t_user saved;
        *saved.mutable_f_task_details()->mutable_f_task() =
            serverTask({QStringLiteral("t1"), 1, 0, c.begin, c.end, kUser, QStringLiteral("54008"), QStringLiteral("挪")});
        backend().setReply(CmdUpdateTask, fake::Reply::message(saved));
        // Recorded requests build up across cases, so each case counts from its own start.
        const int updatesBefore = backend().requests(CmdUpdateTask).size();
        openNote(page, QStringLiteral("t1"), [&](ViewTaskDlg* dialog) {
            dialog->onEditTask();
            dialog->form()->descEdit()->setPlainText(QStringLiteral("挪"));
            dialog->form()->onDone();
            ASSERT_TRUE(waitUntil([&] { return backend().requests(CmdUpdateTask).size() > updatesBefore; }));
            QApplication::processEvents();
            dialog->accept();
        });
        // The page takes the days from the save's reply, not from what was edited.
        ASSERT_EQ(page->task(QStringLiteral("t1"))->beginTime().date(), thisMonday().addDays(c.begin)) << c.name;

        EXPECT_EQ(placedIds(page), c.thisWeek) << c.name;
        const QList<OTaskNote*> notes = page->calendar()->placedNotes();
        // Every pair of placed notes must not overlap, so a moved note is laid out beside the
        // notes already on its days.
        for (OTaskNote* a : notes)
            for (OTaskNote* b : notes)
                EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                    << c.name << ": " << a->taskId().toStdString() << " over " << b->taskId().toStdString();
        page->nextWeekButton()->click();
        EXPECT_EQ(placedIds(page), c.nextWeek) << c.name;
    }
}

// Opening a task and closing it again leaves nothing behind: long use must not
// grow the program.
TEST_F(TaskPageTest, OpeningAndClosingATaskKeepsNothing)
{
    tasksAre({{QStringLiteral("t1"), 1, 0, 0, 2, kUser}});
    TaskUIImpl* page = openPage();
    const long long grown = heapGrowth(20, 60, [&] {
        openNote(page, QStringLiteral("t1"), [](ViewTaskDlg* dialog) { dialog->closeDialog(); });
        // Runs the deleteLater calls of the closed dialog, so its memory is freed within each
        // measured step.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The backend's and driver's records grow with every opening; clearing them keeps that out
        // of the measure.
        backend().clear(); // what the backend records is the test's, not the program's
        driver.modals.clear();
    });
    // The bound is 60 × 1024 = 61440 bytes.
    EXPECT_LT(grown, 60 * 1024) << "bytes kept after 60 openings";
}

TEST_F(TaskPageTest, TasksLoadedAgainLeaveNoRecordOfTheTasksLetGo)
{
    tasksAre({{QStringLiteral("old")}});
    TaskUIImpl* page = openPage();
    ASSERT_TRUE(page->calendar()->holds(QStringLiteral("old")));
    tasksAre({{QStringLiteral("new")}});
    // initTasks loads the new tasks without laying them out; the calendar must already have let go
    // of the released old task.
    page->initTasks();
    EXPECT_FALSE(page->calendar()->holds(QStringLiteral("old"))) << "its record points at a released task";
    page->refreshUI();
    EXPECT_EQ(placedIds(page), QStringList{"new"});
}

TEST_F(TaskPageTest, ATaskRemovedWhileItsDialogIsOpenGoesOnceTheDialogCloses)
{
    tasksAre({{QStringLiteral("t1"), 1, 0, 0, 2, kUser}, {QStringLiteral("t2"), 1, 0, 3, 4}});
    TaskUIImpl* page = openPage();
    openNote(page, QStringLiteral("t1"), [&](ViewTaskDlg* dialog) {
        // A removal push while the dialog is open takes t1 from the page at once.
        ASSERT_TRUE(pushAndWait(listPush(3, {{QStringLiteral("t1")}})));
        EXPECT_EQ(page->task(QStringLiteral("t1")), nullptr);
        // The dialog still works on its task.
        dialog->onEditTask();
        dialog->form()->descEdit()->setPlainText(QStringLiteral("删了还改"));
        dialog->form()->onDone();
        ASSERT_TRUE(waitUntil([] { return !backend().requests(CmdUpdateTask).isEmpty(); }));
        QApplication::processEvents();
        dialog->accept();
    });
    EXPECT_EQ(page->taskCount(), 1);
    EXPECT_EQ(page->viewedTask(), nullptr);
    // The accepted save does not bring the removed task back; the dialog is no longer counted as
    // viewing it.
    EXPECT_EQ(page->calendar()->note(QStringLiteral("t1")), nullptr) << "not shown again by the save";
}

TEST_F(TaskPageTest, DeletingFromANoteDialogRemovesTheNoteOnlyWhenTheBackendDid)
{
    tasksAre({{QStringLiteral("t1"), 1, 0, 0, 2, kUser}, {QStringLiteral("t2"), 1, 0, 3, 4, kUser}});
    TaskUIImpl* page = openPage();

    // Code 1 makes the removal fail; the queued accept answers the delete confirmation.
    backend().setReply(CmdRemoveTask, fake::Reply::code(1));
    openNote(page, QStringLiteral("t1"), [&](ViewTaskDlg* dialog) {
        driver.answerNext(Answers::accept);
        dialog->onDeleteTask();
    });
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("删除失败")});
    EXPECT_NE(page->task(QStringLiteral("t1")), nullptr);
    EXPECT_EQ(placedIds(page), (QStringList{"t1", "t2"}));

    backend().setReply(CmdRemoveTask, fake::Reply());
    openNote(page, QStringLiteral("t2"), [&](ViewTaskDlg* dialog) {
        driver.answerNext(Answers::accept);
        dialog->onDeleteTask();
    });
    ASSERT_EQ(backend().requests(CmdRemoveTask).size(), 2);
    // Argument 1 of the removal request is the task's id.
    EXPECT_EQ(backend().requests(CmdRemoveTask).last().args().value(1), QStringLiteral("t2"));
    EXPECT_EQ(page->task(QStringLiteral("t2")), nullptr);
    EXPECT_EQ(page->viewedTask(), nullptr);
    EXPECT_EQ(placedIds(page), QStringList{"t1"});
}

TEST_F(TaskPageTest, AFailedSaveFromANoteDialogPutsTheTaskBack)
{
    tasksAre({{QStringLiteral("t1"), 1, 0, 0, 2, kUser}});
    TaskUIImpl* page = openPage();
    // Code 1 makes the update fail; the task and its note go back to the description they had.
    backend().setReply(CmdUpdateTask, fake::Reply::code(1));
    openNote(page, QStringLiteral("t1"), [&](ViewTaskDlg* dialog) {
        dialog->onEditTask();
        dialog->form()->descEdit()->setPlainText(QStringLiteral("存不上"));
        dialog->form()->onDone();
        ASSERT_TRUE(waitUntil([&] { return !driver.banners.isEmpty(); }));
        dialog->reject();
    });
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("更新任务失败，有可能是网络问题")});
    EXPECT_EQ(page->task(QStringLiteral("t1"))->taskDesc(), QStringLiteral("说明 t1"));
    EXPECT_EQ(page->calendar()->note(QStringLiteral("t1"))->title, QStringLiteral("说明 t1"));
}

TEST_F(TaskPageTest, ATaskMarkedFinishedInItsNoteDialogIsAmongTheCompletedOnes)
{
    // t1 starts delayed (status 2); the update reply returns it with status 1, finished.
    tasksAre({{QStringLiteral("t1"), 1, 2, 0, 2, kUser}, {QStringLiteral("t2"), 1, 2, 3, 4}});
    pb_clt_t_user finished;
    *finished.mutable_f_task_details()->mutable_f_task() = serverTask({QStringLiteral("t1"), 1, 1, 0, 2, kUser});
    backend().setReply(CmdUpdateTask, fake::Reply::message(finished));
    TaskUIImpl* page = openPage();
    openNote(page, QStringLiteral("t1"), [&](ViewTaskDlg* dialog) {
        driver.answerNext(Answers::accept);
        dialog->onMarkFinished();
    });
    ASSERT_EQ(backend().requests(CmdUpdateTask).size(), 1);
    EXPECT_EQ(placed(page, QStringLiteral("t1"))->state()->stateLabel()->text(), QStringLiteral("已完成"));

    struct Case
    {
        int row;
        QStringList shown;
    };
    const Case cases[] = {{1, {"t1"}}, {2, {"t2"}}, {0, {"t1", "t2"}}};
    for (const Case& c : cases) {
        page->statusBox()->setCurrentIndex(c.row);
        EXPECT_EQ(placedIds(page), c.shown) << c.row;
    }
    // A week there and back lays the notes out again; the finished state must survive it.
    page->calendar()->nextWeek();
    page->calendar()->previousWeek();
    EXPECT_EQ(placed(page, QStringLiteral("t1"))->state()->stateLabel()->text(), QStringLiteral("已完成"))
        << "a later layout keeps it completed";
}

TEST_F(TaskPageTest, ShowTaskOpensTheFetchedTaskOrSaysWhyNot)
{
    tasksAre({{QStringLiteral("t1"), 1, 0, 0, 2, kUser}});
    TaskUIImpl* page = openPage();

    // Replies are queued and used in order: the first fetch gets code 2 (deleted), the second code
    // 1 (failed).
    backend().queueReply(CmdGetTask, fake::Reply::code(2));
    backend().queueReply(CmdGetTask, fake::Reply::code(1));
    page->showTask(QStringLiteral("gone"), true, window.get());
    page->showTask(QStringLiteral("broken"), true, window.get());
    EXPECT_EQ(driver.notices, (QStringList{QStringLiteral("任务已经被删除，无法查看具体的详情信息！"),
                                           QStringLiteral("获取任务详情失败，有可能是网络问题！")}));
    // Failed fetches show notices only and open no dialog.
    EXPECT_TRUE(driver.modals.isEmpty());

    // On the work flow; a deletion there leaves the page's note alone.
    pb_clt_t_user details;
    *details.mutable_f_task_details()->mutable_f_task() = serverTask({QStringLiteral("t1"), 1, 0, 0, 2, kUser});
    backend().queueReply(CmdGetTask, fake::Reply::message(details));
    bool onFlow = false;
    driver.answerNext([&](QDialog* dialog) {
        auto* view = qobject_cast<ViewTaskDlg*>(dialog);
        ASSERT_NE(view, nullptr);
        // With false the dialog opens on its work flow, with the details hidden.
        onFlow = view->flow()->isVisibleTo(view) && !view->details()->isVisibleTo(view);
        driver.answerNext(Answers::accept);
        view->onDeleteTask();
    });
    page->showTask(QStringLiteral("t1"), false, window.get());
    EXPECT_TRUE(onFlow);
    ASSERT_EQ(backend().requests(CmdRemoveTask).size(), 1);
    // Deleting from a dialog opened by showTask sends the removal but leaves the page's task and
    // note.
    EXPECT_NE(page->task(QStringLiteral("t1")), nullptr);
    EXPECT_EQ(placedIds(page), QStringList{"t1"});
}

TEST_F(TaskPageTest, AFailedLoadSaysSoAndKeepsTheTasksShown)
{
    tasksAre({{QStringLiteral("t1")}});
    TaskUIImpl* page = openPage();
    backend().setReply(CmdListTasks, fake::Reply::code(1));
    // The failed reload shows a notice and keeps the tasks already loaded.
    page->reload();
    EXPECT_EQ(driver.notices, QStringList{QStringLiteral("获取任务失败！")});
    EXPECT_EQ(page->taskCount(), 1);
    EXPECT_EQ(placedIds(page), QStringList{"t1"});
}

TEST_F(TaskPageTest, TheRegistryMakesThePageAndItPassesTheCloseQuestionOn)
{
    // With no factory registered, creating a page yields null.
    ShellPages::setTaskPage(nullptr);
    EXPECT_EQ(ShellPages::createTaskPage(nullptr), nullptr);
    registerTaskPage();
    window = std::make_unique<QWidget>();
    ProjectTaskPage* made = ShellPages::createTaskPage(window.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), window.get());
    EXPECT_EQ(made->objectName(), QStringLiteral("TaskUI"));
    auto* frame = qobject_cast<TaskUI*>(made);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->page()->objectName(), QStringLiteral("OCalendarView"));
    EXPECT_EQ(frame->page()->addTaskButton()->objectName(), QStringLiteral("VQButton"));
    EXPECT_EQ(frame->page()->statusBox()->objectName(), QStringLiteral("ComboxItemValueWidget"));
    // The status box carries TASK_STATUS set to 1.
    EXPECT_EQ(frame->page()->statusBox()->property("TASK_STATUS").toInt(), 1);

    tasksAre({});
    made->resize(900, 700);
    window->show();
    made->setProject(project.get());
    made->reload();
    CloseObserver* observer = made->closeObserver();
    ASSERT_NE(observer, nullptr);
    bool mayClose = false;
    // With no dialog open the observer leaves the answer true.
    observer->notify(mayClose);
    EXPECT_TRUE(mayClose) << "no dialog open";

    // With the create dialog open the question goes to it.
    driver.answerNext([&](QDialog* create) {
        driver.answerNext(Answers::reject); // not leaving the task being created
        bool answer = true;
        observer->notify(answer);
        mayClose = answer;
        create->reject();
    });
    frame->page()->addTaskButton()->click();
    // Modal dialogs in the order shown: the create dialog, then its message box.
    EXPECT_EQ(driver.modals, (QStringList{"CreateTaskDialog", "OMessageBox"}));
    EXPECT_FALSE(mayClose);
}

} // namespace
