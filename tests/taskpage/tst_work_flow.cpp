// A task's work flow and its report entries over the real project data layer
// and the fake backend, and the view dialog around them.
#include "AppDataEnvironment.h"
#include "DialogDriver.h"

#include "Task/FlowDataController.h"
#include "Task/TaskReportFrm.h"
#include "Task/TaskRptBaseFrm.h"
#include "Task/TaskRptContentFrm.h"
#include "Task/TaskWorkFlowWdt.h"
#include "Task/ViewTaskDlg.h"
#include "Task/WorkFlowPage.h"
#include "Task/WorkFlowScrollWdt.h"
#include "Task/WorkReport.h"

#include "DldPictureLabel.h"
#include "FileDisplayWdt.h"
#include "IDVNTask.h"
#include "KXVoice.h"
#include "LocalClock.h"
#include "PictureViewDlg.h"
#include "ServerTextLabel.h"
#include "Session/UserSession.h"
#include "VQDialog.h"
#include "VQLabel.h"

#include "ShownText.h"

#include "WaitUntil.h"
#include "pb_hxr.pb.h"

#include <QApplication>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>

#include <memory>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// Every test here uses this one fake backend from the shared environment to queue replies and read
// back the requests it recorded.
fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

// The user the session is opened for in every test of the fixture.
const QString kUser = QStringLiteral("53201");
// A fixed "now" that the clock returns during each test, so relative texts such as "1 hours ago"
// come out the same on every run.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));

// Tasks from createPrjTaskFromPb are given back with release() instead of delete, so TaskPtr calls
// release() when it goes out of scope.
struct TaskReleaser
{
    void operator()(IDVNPrjTask* task) const { task->release(); }
};
using TaskPtr = std::unique_ptr<IDVNPrjTask, TaskReleaser>;

// Builds one report from sponsor uid 52001 at the given time. The time is stored as whole seconds
// since the epoch, cast to int, so any part of a second is lost.
pb_prj_t_task_report reportAt(const QDateTime& time, const QString& content = QStringLiteral("进展"))
{
    pb_prj_t_task_report report;
    report.mutable_f_sponsor()->set_f_uid(52001);
    report.mutable_f_sponsor()->set_f_name("张工");
    report.set_f_report_time(int(time.toSecsSinceEpoch()));
    report.set_f_content(content.toStdString());
    return report;
}

// Wraps reports in the answer shape the report fetch reads, which is the task details' report list
// inside a pb_clt_t_user. With an empty list the task details are never touched, so the reply
// carries no task details at all.
fake::Reply reportsReply(const QList<pb_prj_t_task_report>& reports)
{
    pb_clt_t_user reply;
    for (const pb_prj_t_task_report& report : reports)
        *reply.mutable_f_task_details()->add_f_report_list() = report;
    return fake::Reply::message(reply);
}

// Each name becomes a reader that has only a name. One more reader that has only uin 52999 is
// always added, so every case also checks that a reader without a name is not counted: four names
// give "4 members", not five.
fake::Reply readersReply(const QStringList& names)
{
    pb_clt_t_user reply;
    for (const QString& name : names)
        reply.mutable_f_task_details()->add_f_view_list()->set_f_name(name.toStdString());
    reply.mutable_f_task_details()->add_f_view_list()->set_f_uin(52999); // a reader without a name
    return fake::Reply::message(reply);
}

// The position a report request asked for (its arguments: user, task, first, count).
int firstAsked(const fake::Request& request)
{
    // Index 2 is the third argument, the first position asked for. If the list is shorter, value()
    // gives an empty string and the result is 0.
    return request.args().value(2).toInt();
}

// Lists the entry times in the order the page holds them, so the tests can check the order that is
// shown.
QList<QDateTime> shownTimes(const WorkFlowPage* page)
{
    QList<QDateTime> times;
    for (const TaskReportFrm* entry : page->entries())
        times << entry->time();
    return times;
}

class WorkFlowTest : public ::testing::Test
{
protected:
    // Each test starts with the session open, the backend cleared and the clock fixed at kNow.
    void SetUp() override
    {
        ASSERT_TRUE(UserSession::instance().initialize(kUser));
        backend().clear();
        LocalClock::setSource([] { return kNow; });
    }
    void TearDown() override
    {
        // An empty source gives the clock back its own time. It is reset first, before anything
        // else is torn down.
        LocalClock::setSource({});
        // Replies set with setReply last beyond one test, so they are reset to a default Reply
        // here and cannot leak into the next test.
        for (int command : {CmdAddReport, CmdGetReports, CmdGetViews})
            backend().setReply(command, fake::Reply());
        UserSession::instance().unInitialize();
    }

    // Answers the modal dialogs the code opens through queued answerNext callbacks, and records
    // banners and the class names of modals.
    DialogDriver driver;
};

TEST_F(WorkFlowTest, BatchesFollowEachOtherAndAReloadStartsAgain)
{
    TaskWorkFlowWdt flow(nullptr);
    // A window of this small size lets one full batch overflow the page, which gives the scroll
    // bar a range to scroll to the bottom.
    flow.resize(420, 300);
    flow.setTaskId(QStringLiteral("t-flow"));
    flow.show();
    // A full batch in the backend's order (oldest first), then nothing more.
    QList<pb_prj_t_task_report> batch;
    // The backend's order is oldest first. With i = 0 the report is kBatch hours old, and with i =
    // kBatch - 1 it is one hour old.
    for (int i = 0; i < WorkFlowScrollWdt::kBatch; ++i)
        batch << reportAt(kNow.addSecs(-3600 * (WorkFlowScrollWdt::kBatch - i)));
    // The first fetch gets the full batch and the second gets an empty answer, so the test can see
    // where loading stops.
    backend().queueReply(CmdGetReports, reportsReply(batch));
    backend().queueReply(CmdGetReports, reportsReply({}));

    flow.loadReports(true);
    WorkFlowPage* page = flow.scrollArea()->page();
    const QList<QDateTime> times = shownTimes(page);
    ASSERT_EQ(times.size(), WorkFlowScrollWdt::kBatch);
    // Entries are shown newest first, the reverse of the backend order, so each time must be later
    // than the one after it.
    for (int i = 1; i < times.size(); ++i)
        ASSERT_GT(times.at(i - 1), times.at(i)) << "newest first, at " << i;
    QPointer<TaskReportFrm> first = page->entries().first();
    // The newest entry is one hour before kNow, which gives the text "1 hours ago".
    EXPECT_EQ(first->header()->timeLabel()->text(), QStringLiteral("1 hours ago"));

    QScrollBar* bar = flow.scrollArea()->verticalScrollBar();
    // The maximum stays 0 until the layout has placed the entries, and setting the value before
    // that would not reach the bottom.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }, 3000));
    // Scrolling to the bottom asks for the next batch. It starts at 101, one past the first batch,
    // which began at position 1.
    bar->setValue(bar->maximum());
    ASSERT_EQ(backend().requests(CmdGetReports).size(), 2);
    EXPECT_EQ(firstAsked(backend().requests(CmdGetReports).at(0)), 1);
    EXPECT_EQ(firstAsked(backend().requests(CmdGetReports).at(1)), 101);
    EXPECT_EQ(page->entries().size(), WorkFlowScrollWdt::kBatch) << "an empty batch adds nothing";

    // Going back to the top must not fetch anything, so the request count stays at two.
    bar->setValue(bar->minimum());
    EXPECT_EQ(backend().requests(CmdGetReports).size(), 2) << "the top fetches nothing";

    // A failed fetch keeps the page and the position.
    backend().queueReply(CmdGetReports, fake::Reply::code(1));
    flow.loadReports(true);
    EXPECT_EQ(page->entries().size(), WorkFlowScrollWdt::kBatch);
    EXPECT_EQ(flow.scrollArea()->controller()->nextPosition(), 101);

    backend().queueReply(CmdGetReports, reportsReply({reportAt(kNow.addSecs(-30)), reportAt(kNow.addSecs(-90))}));
    // A reload starts again from position 1 and replaces the entries: the page shows only the two
    // new reports, newest first.
    flow.reload();
    EXPECT_EQ(firstAsked(backend().requests(CmdGetReports).last()), 1);
    EXPECT_EQ(shownTimes(page), QList<QDateTime>({kNow.addSecs(-30), kNow.addSecs(-90)}));
    // The QPointer is null, so the old entry widgets were deleted and not just hidden.
    EXPECT_TRUE(first.isNull()) << "the entries of before are gone";
}

TEST_F(WorkFlowTest, TheReadByLineNamesTheReaders)
{
    // The fourth name holds markup, to check that names are shown as plain text both in the line
    // and in the tooltip.
    const QStringList four{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("<b>丁</b>")};
    struct Case
    {
        fake::Reply reply;
        QString text;
        QString toolTip;
    };
    // An empty list and a failed fetch both show the "nobody" text. Up to three names are joined
    // with commas. With four, the first three are shown with the total count, and the tooltip
    // lists all four.
    const Case cases[] = {
        {readersReply({}), QStringLiteral("nobody read this task"), QString()},
        {fake::Reply::code(1), QStringLiteral("nobody read this task"), QString()},
        {readersReply(four.mid(0, 3)), QStringLiteral("甲,乙,丙 read this task"), QString()},
        {readersReply(four), QStringLiteral("甲,乙,丙 and so on 4 members read this task"), four.join(QLatin1Char(','))},
    };
    for (const Case& c : cases) {
        backend().setReply(CmdGetViews, c.reply);
        // A new widget for each case keeps text or a tooltip from one case out of the next.
        TaskWorkFlowWdt flow(nullptr);
        flow.setTaskId(QStringLiteral("t-read"));
        flow.updateReadBy();
        EXPECT_EQ(flow.readByLabel()->text(), c.text);
        EXPECT_EQ(ShownText::ofToolTip(flow.readByLabel()->toolTip()), c.toolTip) << c.text.toStdString();
        // Plain text keeps "<b>丁</b>" from being shown as rich text.
        EXPECT_EQ(flow.readByLabel()->textFormat(), Qt::PlainText);
    }
    const fake::Request asked = backend().requests(CmdGetViews).last();
    // After the user, the request carries the task id, then the first position 1 and the count
    // 100.
    EXPECT_EQ(asked.args().mid(1), QStringList({"t-read", "1", "100"}));
}

TEST_F(WorkFlowTest, TimesAreRelativeToNow)
{
    // 00:05 on kNow's day, used to check a time from the evening before.
    const QDateTime justAfterMidnight(kNow.date(), QTime(0, 5));
    const struct
    {
        QDateTime now;
        QDateTime time;
        QString text;
    } cases[] = {
        {kNow, kNow.addSecs(-30), QStringLiteral("Just now")},
        {kNow, kNow.addSecs(-(59 * 60 + 59)), QStringLiteral("59 minutes ago")},
        {kNow, kNow.addSecs(-3 * 3600), QStringLiteral("3 hours ago")},
        {justAfterMidnight, QDateTime(kNow.date().addDays(-1), QTime(23, 50)), QStringLiteral("1 days ago")},
        {kNow, kNow.addSecs(600), QStringLiteral("Just now")},
        {kNow, QDateTime(), QStringLiteral("Invalid time")},
    };
    for (const auto& c : cases) {
        // The clock source is called after this loop pass has ended, so the lambda needs its own
        // copy of the time and not a reference into the case.
        const QDateTime now = c.now;
        LocalClock::setSource([now] { return now; });
        TaskRptBaseFrm header(nullptr);
        header.setTime(c.time);
        EXPECT_EQ(header.timeLabel()->text(), c.text) << c.text.toStdString();
    }
    LocalClock::setSource([] { return kNow; });
    // Shown again as of a later now.
    TaskRptBaseFrm header(nullptr);
    header.setTime(kNow.addSecs(-30));
    // The header keeps the time it was given, and refreshTime works out its text again against the
    // new now. kNow - 30 s against kNow + 2 h is 7230 s, which shows as "2 hours ago".
    LocalClock::setSource([] { return kNow.addSecs(2 * 3600); });
    header.refreshTime();
    EXPECT_EQ(header.timeLabel()->text(), QStringLiteral("2 hours ago"));
}

TEST_F(WorkFlowTest, EntriesShowTextVoiceAndTilesAsTheReportSays)
{
    // Adds an attachment with the given object key and file name.
    auto attach = [](pb_prj_t_task_report& report, const char* key, const char* name) {
        pb_im_t_msg_attach* file = report.add_f_attach_list()->mutable_f_baseinfo();
        file->set_f_attach_url(key);
        file->set_f_attach_name(name);
    };

    // Content that ends in upper-case ".AMR" is still shown as text. Only the lower-case
    // "voice/9f.amr" further down becomes a voice entry.
    pb_prj_t_task_report capitals = reportAt(kNow, QStringLiteral("file/VOICE.AMR"));
    attach(capitals, "file/0a1b.JPG", "x.JPG");
    attach(capitals, "file/2c3d.jpg", "site.jpg");
    std::unique_ptr<TaskReportFrm> text(makeReportFrm(&capitals));
    ASSERT_TRUE(text->body()->textLabel());
    EXPECT_EQ(text->body()->textLabel()->text(), QStringLiteral("file/VOICE.AMR")) << "\".AMR\" is text";
    EXPECT_FALSE(text->body()->voice());
    ASSERT_EQ(text->body()->tiles().size(), 2);
    // Tiles follow the attachment order. "x.JPG" shows as a file tile and "site.jpg" as a picture.
    auto* fileTile = qobject_cast<FileDisplayWdt*>(text->body()->tiles().at(0));
    ASSERT_TRUE(fileTile) << "\"x.JPG\" is a file";
    EXPECT_EQ(fileTile->key(), QStringLiteral("file/0a1b.JPG"));
    EXPECT_EQ(fileTile->fileName(), QStringLiteral("x.JPG"));
    EXPECT_TRUE(qobject_cast<DldPictureLabel*>(text->body()->tiles().at(1)));

    pb_prj_t_task_report voiceReport = reportAt(kNow, QStringLiteral("voice/9f.amr"));
    std::unique_ptr<TaskReportFrm> voice(makeReportFrm(&voiceReport));
    ASSERT_TRUE(voice->body()->voice());
    EXPECT_FALSE(voice->body()->textLabel());
    bool oneSecond = false;
    // The duration label is somewhere among the voice widget's children, so every label is
    // searched for the text 1".
    for (const QLabel* label : voice->body()->voice()->findChildren<QLabel*>())
        oneSecond = oneSecond || label->text() == QStringLiteral("1\"");
    EXPECT_TRUE(oneSecond) << "no play time counts as one second";

    // Nothing to show: no layouts at all; a sender without name still shows the time.
    pb_prj_t_task_report empty = reportAt(kNow.addSecs(-120), QString());
    empty.mutable_f_sponsor()->clear_f_name();
    std::unique_ptr<TaskReportFrm> bare(makeReportFrm(&empty));
    EXPECT_FALSE(bare->body()->layout());
    EXPECT_FALSE(bare->header()->nameLabel());
    ASSERT_TRUE(bare->header()->layout());
    EXPECT_GE(bare->header()->layout()->indexOf(bare->header()->timeLabel()), 0);

    // A report of a megabyte shows its beginning, as every text from a server.
    pb_prj_t_task_report huge = reportAt(kNow, QString(1024 * 1024, QLatin1Char('x')));
    std::unique_ptr<TaskReportFrm> bounded(makeReportFrm(&huge));
    ASSERT_TRUE(bounded->body()->textLabel());
    EXPECT_LE(bounded->body()->textLabel()->serverText().size(), ServerTextLabel::kMaxCharacters + 3);

    // Markup in both the content and the sponsor name must show as plain text. The sponsor id is
    // uid 52001 as a string.
    pb_prj_t_task_report marked = reportAt(kNow, QStringLiteral("<a href='x'>点这里</a>"));
    marked.mutable_f_sponsor()->set_f_name("<i>王</i>");
    std::unique_ptr<TaskReportFrm> plain(makeReportFrm(&marked));
    EXPECT_EQ(plain->body()->textLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(plain->header()->nameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(plain->header()->sponsorId(), QStringLiteral("52001"));
    // A null report gives no frame.
    EXPECT_EQ(makeReportFrm(nullptr), nullptr);
}

TEST_F(WorkFlowTest, APictureDimsItsDialogWhileItIsViewed)
{
    // Only a flow with a task id gives FlowDataController a picture folder, and the viewer's path
    // below is checked against it.
    TaskWorkFlowWdt setUp(nullptr);
    setUp.setTaskId(QStringLiteral("t-picture")); // the flow's picture cache
    EXPECT_FALSE(FlowDataController::pictureFolder().isEmpty());

    VQDialog host(nullptr);
    auto* body = new TaskRptContentFrm(&host);
    host.addSubWidget(body);
    host.show();
    double dimmedTo = -1;
    QString viewerFolder;
    // The host's opacity is read while the viewer is open, and the viewer is then rejected. Any
    // other dialog, such as the shade, is passed over by this answer.
    auto answer = [&](QDialog* dialog) {
        if (auto* viewer = qobject_cast<PictureViewDlg*>(dialog)) {
            dimmedTo = host.windowOpacity();
            viewerFolder = viewer->largePicturePath();
            viewer->reject();
        }
    };
    // Two modals open in turn, the shade first and then the viewer, so one answer is queued for
    // each.
    driver.answerNext(answer); // the shade
    driver.answerNext(answer); // the viewer
    body->onViewPicture(QStringLiteral("file/5e6f.jpg"));
    // While the viewer is open the host is at about 0.2 opacity, and once the viewer closes it is
    // back at 1.0.
    EXPECT_NEAR(dimmedTo, 0.2, 0.01);
    EXPECT_DOUBLE_EQ(host.windowOpacity(), 1.0);
    EXPECT_TRUE(viewerFolder.startsWith(FlowDataController::pictureFolder() + QLatin1Char('/'))) << viewerFolder.toStdString();
    EXPECT_TRUE(driver.modals.contains(QStringLiteral("PictureViewDlg")));

    const int modals = driver.modals.size();
    // An empty key opens no modal at all, so the count of modals does not change.
    body->onViewPicture(QString());
    EXPECT_EQ(driver.modals.size(), modals) << "no key, no viewer";
}

// The view dialog around the flow.
class ViewDialogFlowTest : public WorkFlowTest
{
protected:
    // A task that ends five days after kNow, with the current user as both its sponsor and a
    // member.
    TaskPtr makeTask()
    {
        pb_prj_t_task message;
        message.set_f_prj_id("7201");
        message.set_f_task_id("t-view");
        message.set_f_task_type(1);
        message.set_f_task_end(kNow.addDays(5).toSecsSinceEpoch());
        TaskPtr task(createPrjTaskFromPb(message));
        ProjectMember me;
        me.uin = kUser;
        me.name = QStringLiteral("我");
        task->setSponsor(me);
        task->addMember(me);
        return task;
    }
};

TEST_F(ViewDialogFlowTest, TheFlowLoadsOnceAndAnAcceptedReportReloadsIt)
{
    TaskPtr task = makeTask();
    ViewTaskDlg dialog(task.get(), nullptr);
    // Building the dialog fetches nothing. Loading waits until the flow is first shown.
    EXPECT_TRUE(backend().requests(CmdGetReports).isEmpty()) << "not before the flow is shown";
    // Three switches go to the flow, back, and to the flow again. The flow stays visible, yet its
    // reports and readers are each fetched only once.
    dialog.onSwitchInfoOrFlow();
    dialog.onSwitchInfoOrFlow();
    dialog.onSwitchInfoOrFlow();
    EXPECT_TRUE(dialog.flow()->isVisibleTo(&dialog));
    EXPECT_EQ(backend().requests(CmdGetReports).size(), 1);
    EXPECT_EQ(backend().requests(CmdGetViews).size(), 1);

    // An edit switches twice on its way back, and loads nothing again.
    dialog.onEditTask();
    dialog.onSwitchEditAndView();
    EXPECT_TRUE(dialog.flow()->isVisibleTo(&dialog));
    EXPECT_EQ(backend().requests(CmdGetReports).size(), 1);

    // A report that was stored reloads the flow from its first report.
    backend().queueReply(CmdGetReports, reportsReply({reportAt(kNow.addSecs(-5), QStringLiteral("刚汇报的"))}));
    driver.answerNext([](QDialog* shown) {
        auto* report = qobject_cast<WorkReport*>(shown);
        ASSERT_TRUE(report);
        report->textEdit()->setPlainText(QStringLiteral("刚汇报的"));
        // A report with text and no attachments is sent at once, so the dialog is accepted inside
        // this answer.
        report->onUploadFile();
    });
    dialog.onNewReport();
    ASSERT_EQ(backend().requests(CmdAddReport).size(), 1);
    ASSERT_EQ(backend().requests(CmdGetReports).size(), 2);
    // The reload starts again from position 1 and shows only the new report. The read-by line is
    // not fetched again.
    EXPECT_EQ(firstAsked(backend().requests(CmdGetReports).last()), 1);
    const WorkFlowPage* page = dialog.flow()->scrollArea()->page();
    ASSERT_EQ(page->entries().size(), 1);
    EXPECT_EQ(page->entries().first()->body()->textLabel()->text(), QStringLiteral("刚汇报的"));
    EXPECT_EQ(backend().requests(CmdGetViews).size(), 1) << "the read-by line stays";

    // A report given up reloads nothing.
    driver.answerNext(Answers::reject);
    dialog.onNewReport();
    EXPECT_EQ(backend().requests(CmdGetReports).size(), 2);
}

TEST_F(ViewDialogFlowTest, TheMainWindowsQuestionReachesARunningReport)
{
    TaskPtr task = makeTask();
    ViewTaskDlg dialog(task.get(), nullptr);
    bool mayClose = true;
    QStringList asked;
    // While the report is open, the dialog passes on the main window's question. The report asks
    // its own question, which is rejected, so mayClose becomes false. The list of modals from
    // "WorkReport" onward shows the report and then its question.
    driver.answerNext([&](QDialog* report) {
        driver.answerNext(Answers::reject); // the report's own question
        dialog.notify(mayClose);
        asked = driver.modals;
        report->reject();
    });
    dialog.onNewReport();
    EXPECT_FALSE(mayClose) << "the report kept the program open";
    EXPECT_EQ(asked.mid(asked.indexOf(QStringLiteral("WorkReport"))),
              QStringList({QStringLiteral("WorkReport"), QStringLiteral("OMessageBox")}));

    // With the report gone the viewing dialog lets the program close.
    mayClose = true;
    // With no report running, notify leaves mayClose true.
    dialog.notify(mayClose);
    EXPECT_TRUE(mayClose);
}

} // namespace
