// The task form over the real project data layer against the fake backend,
// with attachments uploaded to the fake object store.
#include "TaskTestFiles.h"
#include "AppDataEnvironment.h"
#include "ChoosingShell.h"
#include "DialogDriver.h"

#include "Task/SelectMember.h"
#include "Task/TaskAddFileDisplayWdt.h"
#include "Task/TaskInfoFrm.h"

#include "ComboxItemValueWidget.h"
#include "DatetimeItemValueWidget.h"
#include "FileShell.h"
#include "ICloudDocService.h"
#include "IDVNTask.h"
#include "KXVoice.h"
#include "LineEditItemValueWidget.h"
#include "MemberScrollArea.h"
#include "Session/UserSession.h"
#include "TextEditItemValueWidget.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "WaitUntil.h"
#include "WarningMsgBox.h"

#include "pb_hxr.pb.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

// Drives the task form through its ordered checks, its type-dependent rows, voice tasks, the paste
// limit, deadline rules, the receiver picker and attachment uploads, against the fake backend and
// fake object store that the registered global environment provides. Each test builds a task from
// a protobuf message with makeTask, places a TaskInfoFrm for it in a shown window with formFor,
// and calls the form's slots directly. DialogDriver records banners and answers modal dialogs, and
// the installed chooser hands file paths to the add-file dialog. SetUp signs the user in and seeds
// the user's row before clearing the backend, and TearDown resets the replies tests change, so
// every test starts from default replies.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// The backend lives in the global environment and outlives each test, so its replies and recorded
// requests carry over unless SetUp and TearDown reset them.
fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

// The signed-in user; tests compare it, as kUser.toInt(), with the creator of uploads and with the
// sponsor the picker sets.
const QString kUser = QStringLiteral("52001");

// Tasks from createPrjTaskFromPb are freed with release() rather than delete, so TaskPtr uses this
// deleter to end each test's task with its scope.
struct TaskReleaser
{
    void operator()(IDVNPrjTask* task) const { task->release(); }
};
using TaskPtr = std::unique_ptr<IDVNPrjTask, TaskReleaser>;

// A descType of 3 makes a voice task with a voice path and a play time of 9. The type and end are
// set only when nonzero or valid, so makeTask(1) leaves the type unchosen and the deadline unset,
// as for a new task.
TaskPtr makeTask(int descType, int type = 0, const QDateTime& end = QDateTime())
{
    pb_prj_t_task message;
    message.set_f_prj_id("7001");
    message.set_f_task_desc_type(descType);
    if (descType == 3) {
        message.set_f_task_desc("voice/abc.amr");
        message.set_f_playtime(9);
    }
    if (type)
        message.set_f_task_type(type);
    if (end.isValid())
        message.set_f_task_end(end.toSecsSinceEpoch());
    return TaskPtr(createPrjTaskFromPb(message));
}

class TaskFormTest : public ::testing::Test
{
protected:
    // The insert returns no rows, hence the comparison with an empty list. The backend is cleared
    // last so that each test sees only its own requests.
    void SetUp() override
    {
        ASSERT_TRUE(UserSession::instance().initialize(kUser));
        ASSERT_EQ(sqliteRows(AppDataEnvironment::database(kUser),
                             QStringLiteral("insert or replace into tb_users (f_uin, f_name, f_phone) "
                                            "values ('%1', '我', '13700000000')")
                                 .arg(kUser)),
                  QStringList());
        backend().clear();
    }
    // Resets the member and creation replies to the default fake::Reply and drops any failures
    // injected into the object store.
    void TearDown() override
    {
        UserSession::instance().unInitialize();
        for (int command : {CmdProjectMembers, CmdCreateTask})
            backend().setReply(command, fake::Reply());
        AppDataEnvironment::store().clearFailures();
    }

    // The form inside a dialog inside a window, as the dialogs hold it.
    TaskInfoFrm* formFor(IDVNPrjTask* task, bool isNew)
    {
        window = std::make_unique<QWidget>();
        auto* dialog = new QWidget(window.get());
        auto* holder = new QWidget(dialog);
        // The form sits two widgets below the window. The window owns all of them, so the next
        // formFor call or the fixture's end frees the form.
        auto* form = new TaskInfoFrm(task, isNew, holder);
        form->resize(420, 640);
        window->show();
        // One pass of the event loop lays the form out; the receiver label's elided text depends
        // on that first layout.
        QApplication::processEvents();
        return form;
    }

    // Picks the row whose item data equals value; findData returns -1 for a value the box lacks,
    // which clears the choice.
    static void selectType(TaskInfoFrm* form, int value)
    {
        form->typeBox()->setCurrentIndex(form->typeBox()->findData(value));
    }

    // Makes the project-members command answer with these ids and names, each with the same job
    // type, as the picker loads them.
    static void membersAre(const QList<QPair<int, QString>>& members)
    {
        pb_clt_t_user reply;
        for (const auto& entry : members) {
            pb_prj_t_user* user = reply.add_f_prj_user();
            user->set_f_uid(entry.first);
            user->set_f_name(entry.second.toStdString());
            user->set_f_job_type("施工员");
        }
        backend().setReply(CmdProjectMembers, fake::Reply::message(reply));
    }

    // Only uin and name are set, which is all the receiver label and the picker's preselection
    // read.
    static void addReceiver(IDVNPrjTask* task, const QString& uin, const QString& name)
    {
        ProjectMember member;
        member.uin = uin;
        member.name = name;
        task->addMember(member);
    }

    // Writes content to a file named name inside the fixture's temporary folder and returns its
    // path.
    QString makeFile(const QString& name, const QByteArray& content)
    {
        return taskfiles::make(files, name, content);
    }

    // The driver records shown banners and answers modal dialogs queued with answerNext; files is
    // removed with the fixture; shell holds the answers for file-choosing dialogs; window owns the
    // form.
    DialogDriver driver;
    QTemporaryDir files;
    InstalledChooser shell;
    std::unique_ptr<QWidget> window;
};

// Each step fixes the row the previous step's check rejected, then presses done. Only the first
// failing check is shown, so the steps follow the form's order: type, then description, then
// deadline, then receivers.
TEST_F(TaskFormTest, ChecksTheRowsInOrder)
{
    TaskPtr task = makeTask(1);
    TaskInfoFrm* form = formFor(task.get(), true);
    struct Step
    {
        std::function<void()> change;
        QString message;
    };
    const Step steps[] = {
        {[] {}, QStringLiteral("请选择一个任务类型!")},
        {[&] { selectType(form, 1); }, QStringLiteral("任务说明不能为空!")},
        {[&] {
             form->descEdit()->setPlainText(QStringLiteral("检查钢筋"));
             form->deadlineEdit()->setDateTime(QDateTime::currentDateTime().addDays(-1));
         },
         QStringLiteral("任务截止时间不能小于当前时间哦!")},
        {[&] { form->deadlineEdit()->setDateTime(QDateTime::currentDateTime().addDays(2)); },
         QStringLiteral("接收人不能为空哦")},
    };
    // Banners are cleared each round so that exactly one message per press is compared.
    for (const Step& step : steps) {
        driver.banners.clear();
        step.change();
        form->onDone();
        EXPECT_EQ(driver.banners, QStringList{step.message});
    }
    // No step passes every check, so no creation is sent and done stays usable.
    EXPECT_TRUE(backend().requests(CmdCreateTask).isEmpty());
    EXPECT_TRUE(form->doneButton()->isEnabled());
}

TEST_F(TaskFormTest, TypesWithoutPlaceHideThePositionAndTheDeadline)
{
    TaskPtr task = makeTask(1);
    TaskInfoFrm* form = formFor(task.get(), true);
    // Types 1 and 2 keep the position and deadline rows; 3 and 4 hide them, caption included.
    for (int type : {1, 2, 3, 4}) {
        selectType(form, type);
        const bool located = type <= 2;
        EXPECT_EQ(form->positionEdit()->isHidden(), !located) << type;
        EXPECT_EQ(form->deadlineEdit()->isHidden(), !located) << type;
        EXPECT_EQ(form->deadlineCaption()->isHidden(), !located) << type;
    }

    // A hidden deadline in the past is not reported.
    form->descEdit()->setPlainText(QStringLiteral("通知"));
    form->deadlineEdit()->setDateTime(QDateTime::currentDateTime().addDays(-1));
    form->onDone();
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("接收人不能为空哦")});
}

TEST_F(TaskFormTest, AVoiceTaskShowsItsVoiceAndNoDescription)
{
    // Description type 3 with type 1: the form builds a voice widget in place of the text editor.
    TaskPtr task = makeTask(3, 1);
    TaskInfoFrm* form = formFor(task.get(), false);
    EXPECT_EQ(form->descEdit(), nullptr);
    ASSERT_NE(form->voice(), nullptr);
    EXPECT_FALSE(form->voice()->isHidden());
    EXPECT_TRUE(form->doneButton()->isHidden()) << "an existing task starts read-only";
}

TEST_F(TaskFormTest, ALongPasteKeepsTheFirst200Characters)
{
    TaskPtr task = makeTask(1);
    TaskInfoFrm* form = formFor(task.get(), true);
    // 200 'a' followed by 50 'x': the text kept and the cursor both end at 200, so everything past
    // the limit is dropped.
    const QString pasted = QString(250, QLatin1Char('x')).replace(0, 200, QString(200, QLatin1Char('a')));
    form->descEdit()->insertPlainText(pasted);
    EXPECT_EQ(form->descEdit()->toPlainText(), QString(200, QLatin1Char('a')));
    EXPECT_EQ(form->descEdit()->textCursor().position(), 200);
}

TEST_F(TaskFormTest, AnUnchangedPastDeadlinePassesAChangedOneFails)
{
    const QDateTime past = QDateTime::currentDateTime().addDays(-3);
    // The deadline is rounded down to the hour three days back, so the form's editor can hold it
    // unchanged.
    TaskPtr task = makeTask(1, 1, QDateTime(past.date(), QTime(past.time().hour(), 0)));
    task->setTaskDesc(QStringLiteral("旧任务"));
    addReceiver(task.get(), QStringLiteral("52002"), QStringLiteral("张三"));
    TaskInfoFrm* form = formFor(task.get(), false);
    // An existing task opens read-only; making it editable shows done.
    form->setReadOnly(false);
    QSignalSpy finished(form, &TaskInfoFrm::finished);

    // The unchanged past deadline passes; for an existing task done only fills the task and emits
    // finished, sending nothing.
    form->onDone();
    EXPECT_TRUE(driver.banners.isEmpty());
    EXPECT_EQ(finished.count(), 1) << "an existing task is only filled";

    // One hour earlier than the stored deadline counts as a change and is checked against now.
    form->deadlineEdit()->setDateTime(past.addSecs(-3600));
    form->onDone();
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("任务截止时间不能小于当前时间哦!")});
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(backend().requests(CmdCreateTask).isEmpty());
}

// A task's receivers show on the label from the form's first layout, on one
// line: a list too long for it is its beginning and "...".
TEST_F(TaskFormTest, ALongReceiverListIsCutToOneLine)
{
    TaskPtr task = makeTask(1);
    QStringList names;
    for (int i = 0; i < 30; ++i) {
        names.append(QStringLiteral("接收人%1").arg(i));
        addReceiver(task.get(), QString::number(52100 + i), names.last());
    }
    TaskInfoFrm* form = formFor(task.get(), false);
    const VQLabel* label = form->receiverLabel();
    const QString shown = label->text();
    ASSERT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
    EXPECT_GT(shown.size(), 3);
    // The shown text minus "..." is a prefix of all thirty names joined by commas, the form the
    // label uses uncut.
    EXPECT_TRUE(names.join(QLatin1Char(',')).startsWith(shown.chopped(3))) << shown.toStdString();
    // The cut text fits the label's own width in its font.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(shown), label->width());
}

TEST_F(TaskFormTest, ThePickerReplacesTheReceiversAndMakesTheUserTheSponsor)
{
    TaskPtr task = makeTask(1);
    addReceiver(task.get(), QStringLiteral("52003"), QStringLiteral("李四"));
    TaskInfoFrm* form = formFor(task.get(), true);

    // A failed member list changes nothing.
    backend().setReply(CmdProjectMembers, fake::Reply::code(1));
    form->onReceiver();
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("获取项目成员失败，有可能是网络的问题!")});
    ASSERT_EQ(task->members().size(), 1);
    EXPECT_NE(task->sponsor().uin, kUser);

    membersAre({{52001, "我"}, {52002, "张三"}, {52003, "李四"}, {52004, "王五"}});
    QList<ProjectMember> preselected;
    // Runs when the picker opens. It records the preselection, then sets the existing receiver and
    // one more member as ticked before pressing done.
    driver.answerNext([&](QDialog* dialog) {
        auto* picker = qobject_cast<SelectMember*>(dialog);
        ASSERT_NE(picker, nullptr);
        preselected = picker->selectedMembers();
        // Tick 王五 as well, then done.
        picker->setMembersAndSelection({{task->members().first(), true},
                                        {[] {
                                             ProjectMember m;
                                             m.uin = QStringLiteral("52004");
                                             m.name = QStringLiteral("王五");
                                             m.jobType = QStringLiteral("施工员");
                                             return m;
                                         }(),
                                         true}});
        picker->onDone();
    });
    form->onReceiver();
    // The preselection is the task's one receiver, so the picker starts from the current list.
    ASSERT_EQ(preselected.size(), 1);
    EXPECT_EQ(preselected.first().uin, QStringLiteral("52003"));
    ASSERT_EQ(task->members().size(), 2);
    // Picking makes the signed-in user the sponsor, though not a receiver: the label lists only
    // the two receivers.
    EXPECT_EQ(task->sponsor().uin, kUser);
    EXPECT_EQ(form->receiverLabel()->text(), QStringLiteral("李四,王五"));
}

TEST_F(TaskFormTest, AFailedUploadIsLeftOutAndAFailedCreationKeepsTheUploads)
{
    TaskPtr task = makeTask(1);
    addReceiver(task.get(), QStringLiteral("52002"), QStringLiteral("张三"));
    TaskInfoFrm* form = formFor(task.get(), true);
    selectType(form, 3);
    form->descEdit()->setPlainText(QStringLiteral("带附件的任务"));
    // "plan of floor 3 " is 16 bytes, repeated 50 times: 800 bytes, the size the request must
    // carry.
    const QByteArray content = QByteArray("plan of floor 3 ").repeated(50);
    const QString good = makeFile(QStringLiteral("plan.pdf"), content);
    const QString gone = makeFile(QStringLiteral("gone.png"), "x");
    shell->answers.append({good, gone});
    form->attachments()->onAddFile();
    ASSERT_EQ(form->attachments()->items().size(), 2);
    // Removing the file after it was listed makes its upload fail at read time.
    QFile::remove(gone); // its upload cannot read it

    QSignalSpy finished(form, &TaskInfoFrm::finished);
    backend().setReply(CmdCreateTask, fake::Reply::code(1));
    form->onDone();
    // Done is disabled while uploads and creation run, so a second press cannot start another
    // creation.
    EXPECT_FALSE(form->doneButton()->isEnabled());
    // Uploads and creation are asynchronous; the wait allows up to 15 seconds.
    ASSERT_TRUE(waitUntil([&] { return !backend().requests(CmdCreateTask).isEmpty(); }, 15000));
    // Lets the reply's handling run, which shows the banner and enables done again.
    QApplication::processEvents();
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("创建任务失败，有可能是网络问题")});
    EXPECT_TRUE(form->doneButton()->isEnabled());
    EXPECT_EQ(finished.count(), 0);

    const pb_req_t_task first = backend().requests(CmdCreateTask).first().message.f_task();
    // Only the uploaded file is sent; the failed one is left out rather than failing the creation.
    ASSERT_EQ(first.f_attach_list_size(), 1);
    const auto& sent = first.f_attach_list(0).f_baseinfo();
    EXPECT_EQ(QString::fromStdString(sent.f_attach_name()), QStringLiteral("plan.pdf"));
    EXPECT_EQ(sent.f_attach_type(), 1);
    EXPECT_EQ(sent.f_attach_size(), content.size());
    // The url field holds the object store key, and the stored object's bytes equal the file's.
    EXPECT_EQ(AppDataEnvironment::store().object(QByteArray::fromStdString(sent.f_attach_url())), content)
        << "the key names the stored object";
    EXPECT_EQ(first.f_attach_list(0).f_cre_uin(), kUser.toInt());

    // Again: only the file that did not arrive is uploaded again.
    AppDataEnvironment::store().clearOperations();
    backend().setReply(CmdCreateTask, fake::Reply());
    makeFile(QStringLiteral("gone.png"), "back again");
    form->onDone();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 15000));
    EXPECT_EQ(backend().requests(CmdCreateTask).size(), 2);
    EXPECT_EQ(backend().requests(CmdCreateTask).last().message.f_task().f_attach_list_size(), 2);
    int initiated = 0;
    for (const auto& op : AppDataEnvironment::store().operations())
        initiated += op.kind == fake::FakeObjectStore::Operation::Initiate;
    // At most one upload is started, for the file that failed; the upload kept from the first
    // round is reused.
    EXPECT_LE(initiated, 1) << "plan.pdf is not uploaded again";
}

// Runs a step once, on the first warning banner shown, while the banner is
// still up (its wait runs the event loop: the user can go on pressing).
class OnBanner : public QObject
{
public:
    explicit OnBanner(std::function<void(WarningMsgBox*)> step)
        : m_step(std::move(step))
    {
        // Filtering for the whole application catches the banner's Show wherever it is created.
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* banner = qobject_cast<WarningMsgBox*>(watched);
        if (banner && event->type() == QEvent::Show && m_step) {
            QPointer<WarningMsgBox> shown(banner);
            // m_step is moved into the timer's lambda and then emptied, so later banners are let
            // through. The QPointer turns null if the banner is deleted before the step runs.
            QTimer::singleShot(0, this, [this, shown, step = std::move(m_step)] {
                step(shown);
                ran = true;
            });
            m_step = nullptr;
        }
        // Returning false lets every event reach its target unchanged.
        return false;
    }
    bool ran = false;

private:
    std::function<void(WarningMsgBox*)> m_step;
};

TEST_F(TaskFormTest, AnUnansweredCreationThatCannotBeCheckedSaysSo)
{
    TaskPtr task = makeTask(1);
    addReceiver(task.get(), QStringLiteral("52002"), QStringLiteral("张三"));
    TaskInfoFrm* form = formFor(task.get(), true);
    selectType(form, 3);
    form->descEdit()->setPlainText(QStringLiteral("没有回音的任务"));
    QSignalSpy finished(form, &TaskInfoFrm::finished);
    // Silence leaves the creation unanswered, so the form times out; the queued list-tasks failure
    // answers its one follow-up look.
    backend().setReply(CmdCreateTask, fake::Reply::of(fake::Reply::Kind::Silence));
    backend().queueReply(CmdListTasks, fake::Reply::code(1)); // the look after the time-out
    form->onDone();
    // The time-out and the look take a while, hence the 20-second wait.
    ASSERT_TRUE(waitUntil([&] { return !driver.banners.isEmpty(); }, 20000));
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("网络异常，暂时无法确认任务是否已创建，请稍后再试！")});
    EXPECT_EQ(backend().requests(CmdListTasks).size(), 1);
    EXPECT_EQ(finished.count(), 0);
    // The form's text stays, so the user can try again.
    EXPECT_EQ(form->descEdit()->toPlainText(), QStringLiteral("没有回音的任务"));
}

TEST_F(TaskFormTest, DonePressedWhileTheCreationFailureShowsUploadsAgain)
{
    TaskPtr task = makeTask(1);
    addReceiver(task.get(), QStringLiteral("52002"), QStringLiteral("张三"));
    TaskInfoFrm* form = formFor(task.get(), true);
    selectType(form, 3);
    form->descEdit()->setPlainText(QStringLiteral("再按一次"));
    const QString gone = makeFile(QStringLiteral("gone.png"), "x");
    shell->answers.append({gone});
    form->attachments()->onAddFile();
    // With the file gone its upload fails and finishes after the others, so the creation failure
    // arrives while the form still holds it.
    QFile::remove(gone); // its upload fails and ends last
    backend().setReply(CmdCreateTask, fake::Reply::code(1));

    // The user presses done again at once, while the failure is still shown;
    // this time the file is there and its upload takes a while.
    bool bannerWasUp = false;
    // Runs while the failure banner is up: the file returns, creation will succeed, part 1 of the
    // upload is slowed by delayPart, and done is clicked as a user would.
    OnBanner pressAgain([&](WarningMsgBox* banner) {
        bannerWasUp = banner && banner->isVisible();
        makeFile(QStringLiteral("gone.png"), "back again");
        backend().setReply(CmdCreateTask, fake::Reply());
        AppDataEnvironment::store().delayPart(1, 400);
        ASSERT_TRUE(form->doneButton()->isEnabled());
        form->doneButton()->click();
    });
    QSignalSpy finished(form, &TaskInfoFrm::finished);
    form->onDone();
    ASSERT_TRUE(waitUntil([&] { return pressAgain.ran; }, 15000));
    EXPECT_TRUE(bannerWasUp);
    // The second press started a new upload that is still running; the first round's ending must
    // not clear its controller.
    EXPECT_TRUE(form->uploadInProgress()) << "the new upload keeps its controller";

    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 15000));
    // Only the first creation's failure is shown; the second creation succeeds.
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("创建任务失败，有可能是网络问题")});
    ASSERT_EQ(backend().requests(CmdCreateTask).size(), 2);
    // The second request carries the one attachment, now uploaded.
    EXPECT_EQ(backend().requests(CmdCreateTask).last().message.f_task().f_attach_list_size(), 1);
    EXPECT_FALSE(form->uploadInProgress());
}

TEST_F(TaskFormTest, APausedUploadEndsInUserAbort)
{
    // Slowing part 1 keeps the upload running long enough to pause it.
    AppDataEnvironment::store().delayPart(1, 400);
    TaskPtr task = makeTask(1);
    addReceiver(task.get(), QStringLiteral("52002"), QStringLiteral("张三"));
    TaskInfoFrm* form = formFor(task.get(), true);
    selectType(form, 4);
    form->descEdit()->setPlainText(QStringLiteral("暂停"));
    shell->answers.append({makeFile(QStringLiteral("slow.txt"), "slow")});
    form->attachments()->onAddFile();
    QSignalSpy aborted(form, &TaskInfoFrm::userAbort);
    form->onDone();
    // Waits until part 1 of the upload has started, so the pause lands mid-upload.
    ASSERT_TRUE(AppDataEnvironment::store().waitForPart(1));
    form->pauseUploads();
    // Pausing ends the done process with userAbort instead of sending a creation.
    ASSERT_TRUE(waitUntil([&] { return aborted.count() == 1; }, 15000));
    EXPECT_TRUE(backend().requests(CmdCreateTask).isEmpty());
}

TEST_F(TaskFormTest, AnEditKeepsStoredAttachmentsAsLoaded)
{
    TaskPtr task = makeTask(1, 2, QDateTime::currentDateTime().addDays(3));
    task->setTaskDesc(QStringLiteral("已有附件"));
    addReceiver(task.get(), QStringLiteral("52002"), QStringLiteral("张三"));
    // A stored attachment by another creator, as loaded from the backend; the form must keep it
    // unchanged.
    pb_req_t_base_file stored;
    stored.set_f_cre_uin(52009);
    stored.set_f_cre_name("别人");
    stored.mutable_f_baseinfo()->set_f_attach_name("site.jpg");
    stored.mutable_f_baseinfo()->set_f_attach_url("file/0123456789abcdef.jpg");
    stored.mutable_f_baseinfo()->set_f_attach_size(4321);
    stored.mutable_f_baseinfo()->set_f_attach_type(2);
    task->setAttachments({stored});

    TaskInfoFrm* form = formFor(task.get(), false);
    form->setReadOnly(false);
    shell->answers.append({makeFile(QStringLiteral("new.txt"), "new file")});
    form->attachments()->onAddFile();
    QSignalSpy finished(form, &TaskInfoFrm::finished);
    form->onDone();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }, 15000));
    ASSERT_EQ(task->attachments().size(), 2u);
    // Byte-for-byte equality of the serialized messages shows the stored attachment passes through
    // untouched and stays first.
    EXPECT_EQ(task->attachments()[0].SerializeAsString(), stored.SerializeAsString());
    EXPECT_EQ(task->attachments()[1].f_baseinfo().f_attach_name(), "new.txt");
    // The new attachment is recorded with the signed-in user as creator.
    EXPECT_EQ(task->attachments()[1].f_cre_uin(), kUser.toInt());
    // Editing an existing task fills it without sending a creation.
    EXPECT_TRUE(backend().requests(CmdCreateTask).isEmpty());
}

} // namespace
