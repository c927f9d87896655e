// The create and view task dialogs over the real project data layer against
// the fake backend.
#include "TaskTestFiles.h"
#include "AppDataEnvironment.h"
#include "ChoosingShell.h"
#include "DialogDriver.h"
#include "PickReceiver.h"

#include "Task/CreateTaskDialog.h"
#include "Task/TaskAddFileDisplayWdt.h"
#include "Task/TaskInfoFrm.h"
#include "Task/TaskStorager.h"
#include "Task/TaskWorkFlowWdt.h"
#include "Task/ViewTaskDlg.h"

#include "ComboxItemValueWidget.h"
#include "DatetimeItemValueWidget.h"
#include "FileShell.h"
#include "IDVNPrjTaskStorager.h"
#include "IDVNTask.h"
#include "IProjectInfo.h"
#include "LineEditItemValueWidget.h"
#include "Session/UserSession.h"
#include "TextEditItemValueWidget.h"
#include "VQButton.h"
#include "VQLabel.h"

#include "WaitUntil.h"
#include "pb_hxr.pb.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The global environment supplies the fake backend, the per-user database and the object store
// that these dialogs work against.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

const QString kUser = QStringLiteral("53001");

// Tasks are freed by their release method rather than by delete, so TaskPtr uses this deleter.
struct TaskReleaser
{
    void operator()(IDVNPrjTask* task) const { task->release(); }
};
using TaskPtr = std::unique_ptr<IDVNPrjTask, TaskReleaser>;

ProjectMember person(const QString& uin, const QString& name)
{
    ProjectMember member;
    member.uin = uin;
    member.name = name;
    return member;
}

// The role is relative to kUser, the signed-in user. Other makes kUser neither sponsor nor member.
enum class Role { Sponsor, Receiver, Other };

// The sponsor is kUser only for Role::Sponsor, otherwise 53009. The single member is kUser only
// for Role::Receiver, otherwise 53008.
TaskPtr makeTask(Role role, int type, int status)
{
    pb_prj_t_task message;
    message.set_f_prj_id("7001");
    message.set_f_task_id("t-1");
    message.set_f_task_desc_type(1);
    message.set_f_task_desc("原来的说明");
    message.set_f_task_type(type);
    message.set_f_task_status(status);
    // The deadline is five days after the moment the test runs, so it always lies in the future.
    message.set_f_task_end(QDateTime::currentDateTime().addDays(5).toSecsSinceEpoch());
    TaskPtr task(createPrjTaskFromPb(message));
    task->setSponsor(person(role == Role::Sponsor ? kUser : QStringLiteral("53009"), QStringLiteral("发起人")));
    task->addMember(person(role == Role::Receiver ? kUser : QStringLiteral("53008"), QStringLiteral("接收人")));
    return task;
}

class TaskDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test signs kUser in and gives it a row in tb_users. The insert returns no rows,
        // hence the empty list.
        ASSERT_TRUE(UserSession::instance().initialize(kUser));
        ASSERT_EQ(sqliteRows(AppDataEnvironment::database(kUser),
                             QStringLiteral("insert or replace into tb_users (f_uin, f_name, f_phone) "
                                            "values ('%1', '我', '13700000000')")
                                 .arg(kUser)),
                  QStringList());
        // The backend is cleared before each test; the request counts checked below rely on this.
        backend().clear();
    }
    void TearDown() override
    {
        UserSession::instance().unInitialize();
        // Restores the default replies for the two commands that tests override, so that a failure
        // reply does not carry over into the next test.
        backend().setReply(CmdUpdateTask, fake::Reply());
        backend().setReply(CmdProjectMembers, fake::Reply());
        // Clears held-back parts in the shared store.
        AppDataEnvironment::store().clearFailures();
    }

    // A file of that name and content in a folder of the test's own.
    QString makeFile(const QString& name, const QByteArray& content)
    {
        return taskfiles::make(files, name, content);
    }

    // A new task of project 7001 as the tasks tab makes one; the project's
    // members are 我 and 张三.
    TaskPtr newTask()
    {
        pb_clt_t_user members;
        for (const auto& entry : {std::make_pair(53001, "我"), std::make_pair(53002, "张三")}) {
            pb_prj_t_user* user = members.add_f_prj_user();
            user->set_f_uid(entry.first);
            user->set_f_name(entry.second);
        }
        // The member reply must be set before the project is made, so that the project's member
        // list can come from it.
        backend().setReply(CmdProjectMembers, fake::Reply::message(members));
        pb_prj_t_info info;
        info.set_f_prj_id("7001");
        // The project is kept in the fixture because the task comes from project->newTask. The
        // fixture outlives the task held in the test body.
        project.reset(createProjectFromPb(info));
        return TaskPtr(project->newTask());
    }

    // Keyboard tests need an active window to have a focus widget. Callers wrap this in
    // ASSERT_NO_FATAL_FAILURE, because an ASSERT here returns only from this helper.
    static void showActive(QWidget& window)
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    DialogDriver driver;
    InstalledChooser shell;
    QTemporaryDir files;
    std::unique_ptr<IProjectInfo, IBaseReleaser> project;
};

TEST_F(TaskDialogsTest, ButtonsFollowRoleTypeAndStatus)
{
    struct Case
    {
        Role role;
        int type;
        int status;
        bool finish, report, edit, remove, reportPrimary;
    };
    // Finish shows only for the sponsor on type 1 and the receiver on type 2, both at status 0.
    // Delete is for the sponsor only, and edit for the sponsor at status 0.
    const Case cases[] = {
        {Role::Sponsor, 1, 0, true, true, true, true, false},
        {Role::Sponsor, 3, 0, false, true, true, true, true},
        {Role::Sponsor, 4, 0, false, true, true, true, true},
        {Role::Sponsor, 1, 1, false, false, false, true, false},
        {Role::Receiver, 2, 0, true, true, false, false, false},
        {Role::Receiver, 1, 1, false, false, false, false, false},
        {Role::Other, 1, 0, false, true, false, false, true},
        {Role::Other, 3, 2, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        TaskPtr task = makeTask(c.role, c.type, c.status);
        ViewTaskDlg dialog(task.get(), nullptr);
        // A label such as 0/1/0 (role, type, status) marks which row failed.
        const std::string label = std::to_string(int(c.role)) + "/" + std::to_string(c.type) + "/" + std::to_string(c.status);
        EXPECT_EQ(dialog.finishButton()->isVisibleTo(&dialog), c.finish) << label;
        EXPECT_EQ(dialog.reportButton()->isVisibleTo(&dialog), c.report) << label;
        EXPECT_EQ(dialog.editButton()->isVisibleTo(&dialog), c.edit) << label;
        EXPECT_EQ(dialog.deleteButton()->isVisibleTo(&dialog), c.remove) << label;
        // Whether report is the primary button shows in its type property, which is dialog_blue
        // when it is.
        if (c.report)
            EXPECT_EQ(dialog.reportButton()->property("type").toString() == QStringLiteral("dialog_blue"),
                      c.reportPrimary)
                << label;
        // Every combination opens on the details, with the work flow hidden.
        EXPECT_TRUE(dialog.details()->isVisibleTo(&dialog)) << label;
        EXPECT_FALSE(dialog.flow()->isVisibleTo(&dialog)) << label;
    }
}

TEST_F(TaskDialogsTest, AnEditEndsInOneSaveAndTheViewItLeft)
{
    TaskPtr task = makeTask(Role::Sponsor, 1, 0);
    ViewTaskDlg dialog(task.get(), nullptr);
    // Switching to the work flow first lets the test check that saving returns there.
    dialog.onSwitchInfoOrFlow(); // on the work flow
    QSignalSpy saves(&dialog, &ViewTaskDlg::updateTask);

    dialog.onEditTask();
    EXPECT_FALSE(dialog.form()->isReadOnly());
    EXPECT_FALSE(dialog.editButton()->isVisibleTo(&dialog));
    EXPECT_TRUE(dialog.details()->isVisibleTo(&dialog));
    dialog.form()->descEdit()->setPlainText(QStringLiteral("新的说明"));
    dialog.form()->onDone();
    // After the first save is emitted, events are pumped once more, so a second emission would
    // still be counted.
    ASSERT_TRUE(waitUntil([&] { return saves.count() == 1; }));
    QApplication::processEvents();
    EXPECT_EQ(saves.count(), 1);
    EXPECT_TRUE(dialog.form()->isReadOnly());
    EXPECT_TRUE(dialog.flow()->isVisibleTo(&dialog)) << "back on the work flow";
    EXPECT_EQ(task->taskDesc(), QStringLiteral("新的说明"));
}

TEST_F(TaskDialogsTest, FailuresAndAGivenUpEditPutTheTaskBack)
{
    // A failed mark-finished.
    {
        TaskPtr task = makeTask(Role::Receiver, 1, 0);
        ViewTaskDlg dialog(task.get(), nullptr);
        QSignalSpy finished(&dialog, &ViewTaskDlg::markFinished);
        // A reply code of 1 makes the update fail, while the accept answer confirms the question
        // that mark-finished asks.
        backend().setReply(CmdUpdateTask, fake::Reply::code(1));
        driver.answerNext(Answers::accept);
        dialog.onMarkFinished();
        EXPECT_EQ(driver.banners, QStringList{QStringLiteral("确认失败")});
        EXPECT_EQ(task->taskStatus(), 0);
        EXPECT_EQ(finished.count(), 0);
        // The task status must stay 0 and markFinished must not be emitted, even though one
        // request was sent.
        EXPECT_EQ(backend().requests(CmdUpdateTask).size(), 1);

        backend().setReply(CmdUpdateTask, fake::Reply());
        driver.answerNext(Answers::accept);
        dialog.onMarkFinished();
        // With the default reply, the request carries status 1, the dialog emits markFinished once
        // and accepts.
        EXPECT_EQ(backend().requests(CmdUpdateTask).last().message.f_task().f_task_status(), 1);
        EXPECT_EQ(finished.count(), 1);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // A failed save after an edit, as the page handles it.
    {
        TaskPtr task = makeTask(Role::Sponsor, 1, 0);
        ViewTaskDlg dialog(task.get(), nullptr);
        // Saves the way the page does: on a failed update the dialog is told to restore the task
        // as it was before the edit.
        QObject::connect(&dialog, &ViewTaskDlg::updateTask, [&] {
            if (!taskStorager().update(task.get()))
                dialog.restoreEdit();
        });
        backend().setReply(CmdUpdateTask, fake::Reply::code(1));
        dialog.onEditTask();
        dialog.form()->descEdit()->setPlainText(QStringLiteral("不会保存"));
        dialog.form()->onDone();
        // Waits until the failing request is sent, then pumps events so that its reply and the
        // restore take effect.
        ASSERT_TRUE(waitUntil([&] { return !backend().requests(CmdUpdateTask).isEmpty(); }));
        QApplication::processEvents();
        EXPECT_EQ(task->taskDesc(), QStringLiteral("原来的说明"));
        EXPECT_EQ(dialog.form()->descEdit()->toPlainText(), QStringLiteral("原来的说明"));
        ASSERT_EQ(task->members().size(), 1);
    }
    // An edit left through the title bar.
    {
        TaskPtr task = makeTask(Role::Sponsor, 2, 0);
        ViewTaskDlg dialog(task.get(), nullptr);
        dialog.onEditTask();
        // A done press whose check stopped halfway has written the first rows.
        task->setPosition(QStringLiteral("三层"));
        task->clearMembers();
        // Closing from the title bar rejects the dialog and restores the empty position and the
        // member 53008.
        dialog.closeDialog();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(task->position().isEmpty());
        ASSERT_EQ(task->members().size(), 1);
        EXPECT_EQ(task->members().first().uin, QStringLiteral("53008"));
    }
}

TEST_F(TaskDialogsTest, CloseQuestions)
{
    // The main window's close asks a create dialog every time.
    TaskPtr fresh = makeTask(Role::Sponsor, 1, 0);
    CreateTaskDialog create(fresh.get(), true, nullptr);
    bool mayClose = true;
    // mayClose is in/out: a rejected answer clears it and an accepted one sets it.
    driver.answerNext(Answers::reject);
    create.notify(mayClose);
    EXPECT_FALSE(mayClose);
    driver.answerNext(Answers::accept);
    create.notify(mayClose);
    EXPECT_TRUE(mayClose);

    // A view dialog asks only while the task is edited.
    TaskPtr task = makeTask(Role::Sponsor, 1, 0);
    ViewTaskDlg view(task.get(), nullptr);
    // Counts the modals before the call, so a question asked by the unedited view would show as an
    // extra one.
    const int asked = driver.modals.size();
    view.notify(mayClose);
    EXPECT_TRUE(mayClose);
    EXPECT_EQ(driver.modals.size(), asked);
    view.onEditTask();
    driver.answerNext(Answers::reject);
    view.notify(mayClose);
    EXPECT_FALSE(mayClose);

    // The title bar of a create dialog with a file not yet on its way closes at once.
    shell->answers.append({makeFile(QStringLiteral("plan.txt"), "plan")});
    // The file is added but no upload has started, so closing has nothing to interrupt and asks
    // nothing.
    create.form()->attachments()->onAddFile();
    ASSERT_EQ(create.form()->attachments()->items().size(), 1);
    const int before = driver.modals.size();
    create.closeDialog();
    EXPECT_EQ(create.result(), QDialog::Rejected);
    EXPECT_EQ(driver.modals.size(), before) << "nothing to ask";
}

TEST_F(TaskDialogsTest, ClosingDuringAnUploadAsksAndClosesOnceItStopped)
{
    // Holds back part 1 so that the upload is still running when the dialog is closed.
    AppDataEnvironment::store().delayPart(1, 400);
    TaskPtr task = makeTask(Role::Sponsor, 4, 0);
    CreateTaskDialog create(task.get(), true, nullptr);
    TaskInfoFrm* form = create.form();
    // The type is chosen by its data value 4, not by its row.
    form->typeBox()->setCurrentIndex(form->typeBox()->findData(4));
    form->descEdit()->setPlainText(QStringLiteral("上传中关闭"));
    shell->answers.append({makeFile(QStringLiteral("slow.txt"), "slow upload")});
    form->attachments()->onAddFile();
    QSignalSpy finished(&create, &QDialog::finished);
    // Done starts the upload, and waitForPart confirms that it has reached the store.
    form->onDone();
    ASSERT_TRUE(AppDataEnvironment::store().waitForPart(1));
    // Accept answers the close question. The dialog then waits for the upload to stop before it
    // finishes, and it never sends a create request.
    driver.answerNext(Answers::accept);
    create.closeDialog();
    EXPECT_EQ(finished.count(), 0) << "not before the upload has stopped";
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 15000));
    EXPECT_EQ(create.result(), QDialog::Rejected);
    EXPECT_TRUE(backend().requests(CmdCreateTask).isEmpty());
}

// The widget that has the keyboard, by class and name, for messages.
std::string focusName()
{
    // With no focus widget, it reports "nothing" instead of dereferencing null.
    const QWidget* widget = QApplication::focusWidget();
    return widget ? std::string(widget->metaObject()->className()) + " " + widget->objectName().toStdString()
                  : std::string("nothing");
}

void press(Qt::Key key)
{
    // The key goes to whatever widget has focus now, so each press follows the focus chain the
    // form defines.
    QTest::keyClick(QApplication::focusWidget(), key);
}

TEST_F(TaskDialogsTest, ATaskIsCreatedByKeyboardAlone)
{
    TaskPtr task = newTask();
    CreateTaskDialog create(task.get(), true, nullptr);
    TaskInfoFrm* form = create.form();
    ASSERT_NO_FATAL_FAILURE(showActive(create));
    // The form must open with focus on the type box, or none of the keystrokes below reach the
    // intended fields.
    ASSERT_EQ(QApplication::focusWidget(), form->typeBox()) << focusName();

    press(Qt::Key_Down); // 验收项, which has a place and a deadline
    // Down moves to the type whose data is 1.
    ASSERT_EQ(form->typeBox()->currentData().toInt(), 1);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->positionEdit()) << focusName();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3F"));
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->descEdit()) << focusName();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
    press(Qt::Key_Tab);
    // Tab must move focus, not insert a tab character into the description.
    EXPECT_EQ(form->descEdit()->toPlainText(), QStringLiteral("a")) << "Tab left the description";
    ASSERT_EQ(QApplication::focusWidget(), form->receiverLabel()) << focusName();

    // The receivers' picker opens by Space.
    driver.answerNext(pickReceiver(QStringLiteral("53002"), QStringLiteral("张三")));
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return form->receiverLabel()->text() == QStringLiteral("张三"); }));
    // The desktop gives the dialog the keyboard back; it is where it was.
    QApplication::setActiveWindow(&create);
    ASSERT_EQ(QApplication::focusWidget(), form->receiverLabel()) << focusName();

    // Year, month, day, hour and minute of the deadline.
    for (int box = 0; box < 5; ++box) {
        press(Qt::Key_Tab);
        ASSERT_TRUE(form->deadlineEdit()->isAncestorOf(QApplication::focusWidget())) << box << " " << focusName();
    }
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("TaskAddFileDisplayWdt_addFileBtn"))
        << focusName();
    // Queued before Space on the add button, which opens the chooser.
    shell->answers.append({makeFile(QStringLiteral("plan.txt"), "plan of floor 3")});
    press(Qt::Key_Space);
    ASSERT_EQ(form->attachments()->items().size(), 1);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->doneButton()) << focusName();
    press(Qt::Key_Tab);
    // Tab from the done button wraps round to the type box.
    EXPECT_EQ(QApplication::focusWidget(), form->typeBox()) << "round again: " << focusName();

    // Enter from a field finishes the form.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->positionEdit()) << focusName();
    // Return in the position field submits the form, which uploads the file and then sends the
    // create request, so the wait allows 15000 ms.
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return create.result() == QDialog::Accepted; }, 15000)) << driver.banners.join(',').toStdString();
    // The queued file answer was consumed.
    EXPECT_EQ(shell->answers.size(), 0);
    ASSERT_EQ(backend().requests(CmdCreateTask).size(), 1);
    const pb_req_t_task sent = backend().requests(CmdCreateTask).first().message.f_task();
    EXPECT_EQ(QString::fromStdString(sent.f_task_desc()), QStringLiteral("a"));
    EXPECT_EQ(QString::fromStdString(sent.f_position()), QStringLiteral("3F"));
    ASSERT_EQ(sent.f_members_size(), 1);
    // The member sent is the picked uin, as a number.
    EXPECT_EQ(sent.f_members(0).f_uin(), 53002);
    EXPECT_EQ(sent.f_attach_list_size(), 1);
}

// Ctrl+Tab leaves the description as Tab does, and Enter opens the receivers'
// picker as Space does.
TEST_F(TaskDialogsTest, CtrlTabLeavesTheDescriptionAndEnterOpensTheReceivers)
{
    TaskPtr task = newTask();
    CreateTaskDialog create(task.get(), true, nullptr);
    TaskInfoFrm* form = create.form();
    ASSERT_NO_FATAL_FAILURE(showActive(create));
    form->descEdit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(form->descEdit(), QStringLiteral("a"));
    // Ctrl+Tab must leave the description without changing its text.
    QTest::keyClick(form->descEdit(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form->descEdit()->toPlainText(), QStringLiteral("a"));
    ASSERT_EQ(QApplication::focusWidget(), form->receiverLabel()) << focusName();

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        // Each key picks a different member, so the label changing proves the picker opened again
        // on that key.
        const QString name = key == Qt::Key_Return ? QStringLiteral("张三") : QStringLiteral("我");
        driver.answerNext(pickReceiver(key == Qt::Key_Return ? QStringLiteral("53002") : kUser, name));
        press(key);
        ASSERT_TRUE(waitUntil([&] { return form->receiverLabel()->text() == name; }));
        QApplication::setActiveWindow(&create);
        ASSERT_EQ(QApplication::focusWidget(), form->receiverLabel()) << focusName();
    }
    // Enter on the receiver label opens the picker and does not submit the form.
    EXPECT_NE(create.result(), QDialog::Accepted);
}

} // namespace
