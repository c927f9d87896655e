// The work report dialog over the real project data layer, the fake backend
// and the fake object store.
#include "TaskTestFiles.h"
#include "AppDataEnvironment.h"
#include "ChoosingShell.h"
#include "DialogDriver.h"

#include "Task/UploadRecord.h"
#include "Task/WorkReport.h"

#include "FileDisplayWdt.h"
#include "FileShell.h"
#include "ICloudDocService.h"
#include "IDVNTask.h"
#include "Session/UserSession.h"
#include "VQButton.h"
#include "VQLabel.h"

#include "TaskBoard.h"
#include "WaitUntil.h"
#include "pb_hxr.pb.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <memory>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// The fake backend and the fake object store come from the shared environment, so each test clears
// them in SetUp.
fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }
fake::FakeObjectStore& store() { return AppDataEnvironment::store(); }

// The user the session is opened for. The same uin is written into tb_users, so that reports carry
// its name and phone.
const QString kUser = QStringLiteral("53101");

struct TaskReleaser
{
    void operator()(IDVNPrjTask* task) const { task->release(); }
};
using TaskPtr = std::unique_ptr<IDVNPrjTask, TaskReleaser>;

// Hovers over a tile with an Enter event, reads whether the close mark is visible, and then sends
// Leave so the tile is left as it was found.
bool closeMarkShows(FileDisplayWdt* tile)
{
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tile, &enter);
    const bool shows = tile->findChild<VQLabel*>(QStringLiteral("FileDisplayWdt_m_close"))->isVisibleTo(tile);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tile, &leave);
    return shows;
}

class WorkReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(UserSession::instance().initialize(kUser));
        // The row gives the sponsor the name and phone that the two-upload test expects. An insert
        // returns no rows, so the result must be an empty list.
        ASSERT_EQ(sqliteRows(AppDataEnvironment::database(kUser),
                             QStringLiteral("insert or replace into tb_users (f_uin, f_name, f_phone) "
                                            "values ('%1', '汇报人', '13700000001')")
                                 .arg(kUser)),
                  QStringList());
        // Requests and store operations from earlier tests are dropped, so the counts in each test
        // start from zero.
        backend().clear();
        store().clearOperations();
        pb_prj_t_task message;
        message.set_f_prj_id("7101");
        message.set_f_task_id("t-report");
        task.reset(createPrjTaskFromPb(message));
    }
    void TearDown() override
    {
        // A reply set for adding reports lasts beyond the test, so it is reset here, along with
        // any store failures that were set.
        backend().setReply(CmdAddReport, fake::Reply());
        store().clearFailures();
        UserSession::instance().unInitialize();
    }

    QString makeFile(const QString& name, const QByteArray& content)
    {
        return taskfiles::make(files, name, content);
    }
    // A file of the given size, made through taskfiles::makeSparse, so that limits of hundreds of
    // MiB can be checked.
    QString makeSparseFile(const QString& name, qint64 size)
    {
        return taskfiles::makeSparse(files, name, size);
    }
    // Queues the paths as the shell's next answer, then opens the add-file chooser, which takes
    // that answer.
    void choose(WorkReport& report, const QStringList& chosen)
    {
        shell->answers.append(chosen);
        report.onAddFile();
    }
    // Flattens the reports of every request that added a report, checking on the way that each
    // request names the task t-report.
    QList<pb_req_t_task_report> sentReports() const
    {
        QList<pb_req_t_task_report> reports;
        for (const fake::Request& request : backend().requests(CmdAddReport)) {
            EXPECT_EQ(request.message.f_task().f_task_id(), "t-report");
            for (const pb_req_t_task_report& report : request.message.f_task().f_report_list())
                reports << report;
        }
        return reports;
    }
    // The number of uploads started at the store. A retry that sends only the failed file makes
    // this 1.
    int initiatedUploads() const { return store().operations(fake::FakeObjectStore::Operation::Initiate).size(); }

    // Chosen files are made in this folder, which is removed at the end of the test.
    QTemporaryDir files;
    // Answers file choices from the queued answers, and records the folders each choice was opened
    // in.
    InstalledChooser shell;
    TaskPtr task;
    DialogDriver driver;
};

TEST_F(WorkReportTest, FilesAndTextStayWithinTheirLimits)
{
    WorkReport report(task.get(), nullptr);
    report.show();
    const QString a = makeFile("a.txt", "a"), b = makeFile("b.txt", "b");
    choose(report, {a, b});
    ASSERT_EQ(report.records().size(), 2);
    // The chooser opens in the home folder.
    EXPECT_EQ(shell->folders, QStringList{QDir::homePath()});

    // Two held plus three chosen would be five, more than the four allowed, so all three are
    // refused and none is added.
    choose(report, {makeFile("c.txt", "c"), makeFile("d.txt", "d"), makeFile("e.txt", "e")});
    EXPECT_EQ(report.records().size(), 2) << "three more than fit are refused whole";
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("you can only add 4 files.")});

    // A file of 200 MiB stops the selection; the one before it stays.
    const QString fits = makeSparseFile("fits.bin", WorkReport::kMaxFileSize - 1);
    // The file one byte under kMaxFileSize is added. The one at kMaxFileSize stops the selection,
    // so three are held.
    choose(report, {fits, makeSparseFile("big.bin", WorkReport::kMaxFileSize)});
    ASSERT_EQ(report.records().size(), 3);
    EXPECT_EQ(report.records().last()->path, fits);
    EXPECT_EQ(driver.banners.last(), QStringLiteral("附件最大不能超过200M"));
    // The add-file frame stays shown while fewer than four files are held.
    EXPECT_FALSE(report.addFileFrame()->isHidden());
    // An empty file is refused with its own banner.
    choose(report, {makeFile("empty.txt", QByteArray())});
    ASSERT_EQ(report.records().size(), 3);
    EXPECT_EQ(driver.banners.last(), QStringLiteral("空文件不能上传"));

    choose(report, {makeFile("d.txt", "d")});
    ASSERT_EQ(report.records().size(), 4);
    // With the fourth file the add-file frame is hidden. All records wait as UploadPending until
    // the report is sent.
    EXPECT_TRUE(report.addFileFrame()->isHidden());
    for (const UploadRecord* record : report.records())
        EXPECT_EQ(record->code, UploadPending);
    // Removing the second tile moves "fits" up to index 1 and shows the add-file frame again.
    report.onRemoveWdt(report.records().at(1)->tile);
    EXPECT_EQ(report.records().size(), 3);
    EXPECT_EQ(report.records().at(1)->path, fits);
    EXPECT_FALSE(report.addFileFrame()->isHidden());

    // 200 characters pass; ten pasted into them are dropped where they went in.
    const QString full = QString(120, QLatin1Char('a')) + QString(80, QLatin1Char('b'));
    report.textEdit()->setPlainText(full);
    EXPECT_EQ(report.textEdit()->toPlainText(), full);
    QTextCursor cursor = report.textEdit()->textCursor();
    cursor.setPosition(120);
    report.textEdit()->setTextCursor(cursor);
    report.textEdit()->insertPlainText(QStringLiteral("0123456789"));
    EXPECT_EQ(report.textEdit()->toPlainText(), full);
    EXPECT_EQ(report.textEdit()->textCursor().position(), 120);

    // A character of two units that would end one past the limit goes whole.
    const QString almost(WorkReport::kMaxText - 1, QLatin1Char('c'));
    report.textEdit()->setPlainText(almost);
    report.textEdit()->moveCursor(QTextCursor::End);
    report.textEdit()->insertPlainText(QStringLiteral("\U0001F44D"));
    EXPECT_EQ(report.textEdit()->toPlainText(), almost);
}

TEST_F(WorkReportTest, AReportIsWrittenAndSentByKeyboardAlone)
{
    // Keys go to whichever widget has focus, so each press follows focus the way a user's keyboard
    // does.
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    const auto typeIn = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    const QString minutes = makeFile(QStringLiteral("minutes.txt"), "minutes of the meeting");
    WorkReport report(task.get(), nullptr);
    report.show();
    QApplication::setActiveWindow(&report);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
    ASSERT_EQ(QApplication::focusWidget(), report.textEdit());

    // From the text, the first Tab goes to the add-file button and the second to the report
    // button, so "b" is never typed into the text.
    typeIn(QStringLiteral("a"));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    typeIn(QStringLiteral("b"));
    EXPECT_EQ(report.textEdit()->toPlainText(), QStringLiteral("a")) << "Tab went into the text";
    EXPECT_EQ(QApplication::focusWidget(), report.reportButton())
        << QApplication::focusWidget()->metaObject()->className() << " "
        << QApplication::focusWidget()->objectName().toStdString();
    // Tab from the report button comes back to the text.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), report.textEdit()) << "round again";
    // Ctrl+Tab leaves the text as Tab does, and Ctrl+Shift+Tab comes back.
    QTest::keyClick(report.textEdit(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("WorkReport_addFileBtn"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), report.textEdit());
    QTest::keyClick(report.textEdit(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), report.reportButton());
    press(Qt::Key_Tab);
    EXPECT_EQ(report.textEdit()->toPlainText(), QStringLiteral("a"));

    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("WorkReport_addFileBtn"));
    // Space on the add-file button opens the chooser, which takes the queued file.
    shell->answers.append({minutes});
    press(Qt::Key_Space);
    ASSERT_EQ(report.records().size(), 1);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), report.reportButton());
    // Space on the report button uploads the file and then sends the report. The wait allows 15 s
    // for this.
    press(Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return report.result() == QDialog::Accepted; }, 15000));
    const QList<pb_req_t_task_report> sent = sentReports();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(QString::fromStdString(sent.first().f_content()), QStringLiteral("a"));
    EXPECT_EQ(sent.first().f_attach_list_size(), 1);
}

TEST_F(WorkReportTest, WithoutAttachmentsTheReportGoesAtOnce)
{
    WorkReport report(task.get(), nullptr);
    report.show();
    // With no text the report is refused with a banner. The button stays enabled, and nothing is
    // sent.
    report.onUploadFile();
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("汇报内容不能为空")});
    EXPECT_TRUE(report.reportButton()->isEnabled());
    EXPECT_TRUE(backend().requests(CmdAddReport).isEmpty());

    // Markup in the text is sent just as it was typed.
    report.textEdit()->setPlainText(QStringLiteral("今天完成了<b>三层</b>"));
    report.onUploadFile();
    const QList<pb_req_t_task_report> sent = sentReports();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(QString::fromStdString(sent.first().f_content()), QStringLiteral("今天完成了<b>三层</b>"));
    EXPECT_EQ(sent.first().f_attach_list_size(), 0);
    EXPECT_EQ(report.result(), QDialog::Accepted);
    // A report without attachments makes no store operations at all.
    EXPECT_TRUE(store().operations().isEmpty()) << "no file service was needed";
}

TEST_F(WorkReportTest, TwoUploadsEndInOneReportNamingTheStoredObjects)
{
    const QByteArray picture = QByteArray("\x89PNG picture of the site ").repeated(40);
    const QByteArray document = QByteArray("minutes of the meeting ").repeated(60);
    const QString picturePath = makeFile(QStringLiteral("现场.png"), picture);
    const QString documentPath = makeFile(QStringLiteral("minutes.pdf"), document);
    // The first part is held back 200 ms, so both uploads are under way before either one ends.
    store().delayPart(1, 200); // both are on their way before either ends

    WorkReport report(task.get(), nullptr);
    report.show();
    choose(report, {picturePath, documentPath});
    report.textEdit()->setPlainText(QStringLiteral("两个附件"));
    report.onUploadFile();
    // While uploading, the report button is disabled and the add-file frame is hidden.
    EXPECT_FALSE(report.reportButton()->isEnabled());
    EXPECT_TRUE(report.addFileFrame()->isHidden());
    ASSERT_TRUE(waitUntil([&] { return report.result() == QDialog::Accepted; }, 15000));
    // Lets events queued after the accept run before the requests are read.
    QApplication::processEvents();

    const QList<pb_req_t_task_report> sent = sentReports();
    ASSERT_EQ(sent.size(), 1) << "the first upload's end finds the second still running";
    const pb_req_t_task_report& message = sent.first();
    // The sponsor's uin, name and phone come from the tb_users row written in SetUp.
    EXPECT_EQ(message.f_sponsor().f_uin(), kUser.toUInt());
    EXPECT_EQ(QString::fromStdString(message.f_sponsor().f_name()), QStringLiteral("汇报人"));
    EXPECT_EQ(message.f_sponsor().f_phone(), "13700000001");
    EXPECT_EQ(QString::fromStdString(message.f_content()), QStringLiteral("两个附件"));
    EXPECT_EQ(message.f_content_type(), 1);
    ASSERT_EQ(message.f_attach_list_size(), 2);
    const struct
    {
        QString path;
        QByteArray content;
        int type;
    } expected[] = {{picturePath, picture, 2}, {documentPath, document, 1}};
    for (int i = 0; i < 2; ++i) {
        const pb_req_t_base_file& file = message.f_attach_list(i);
        EXPECT_EQ(file.f_cre_uin(), kUser.toInt());
        EXPECT_EQ(QString::fromStdString(file.f_cre_name()), QStringLiteral("汇报人"));
        const pb_req_t_attach& attach = file.f_baseinfo();
        EXPECT_EQ(QString::fromStdString(attach.f_attach_name()), QFileInfo(expected[i].path).fileName());
        EXPECT_EQ(attach.f_attach_type(), expected[i].type);
        EXPECT_EQ(attach.f_attach_size(), expected[i].content.size());
        EXPECT_EQ(attach.f_attach_uploadtime(), 0);
        // The attachment url is fileObjectKey of the path, and the store holds the file's bytes
        // under that same key.
        EXPECT_EQ(QString::fromStdString(attach.f_attach_url()), fileObjectKey(expected[i].path));
        EXPECT_EQ(store().object(QByteArray::fromStdString(attach.f_attach_url())), expected[i].content)
            << "the key names the stored object";
    }
}

TEST_F(WorkReportTest, AFailedUploadWarnsIsRemovableAndGoesAgainAlone)
{
    WorkReport report(task.get(), nullptr);
    report.show();
    const QString good = makeFile(QStringLiteral("good.txt"), "arrives");
    const QString gone = makeFile(QStringLiteral("gone.txt"), "x");
    choose(report, {good, gone});
    // The file is removed after it was chosen, so its upload fails while the other one succeeds.
    QFile::remove(gone); // its upload cannot read it
    report.textEdit()->setPlainText(QStringLiteral("有一个会失败"));
    report.onUploadFile();
    // The button is enabled again once both uploads have ended, one done and one failed.
    ASSERT_TRUE(waitUntil([&] { return report.reportButton()->isEnabled(); }, 15000));
    QApplication::processEvents();
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("有文件传输失败，请重新汇报！")});
    EXPECT_TRUE(backend().requests(CmdAddReport).isEmpty());
    ASSERT_EQ(report.records().size(), 2);
    EXPECT_EQ(report.records().at(0)->code, UploadDone);
    EXPECT_EQ(report.records().at(1)->code, UploadFailed);
    EXPECT_FALSE(closeMarkShows(report.records().at(0)->tile));
    // Only the failed tile shows a close mark on hover.
    EXPECT_TRUE(closeMarkShows(report.records().at(1)->tile)) << "a failed file can be taken off";

    // The next press sends only the failed file again.
    store().clearOperations();
    // The file is made again so the retry can read it. Only one upload starts, and the report
    // carries both attachments.
    makeFile(QStringLiteral("gone.txt"), "back again");
    report.onUploadFile();
    ASSERT_TRUE(waitUntil([&] { return report.result() == QDialog::Accepted; }, 15000));
    EXPECT_EQ(initiatedUploads(), 1);
    const QList<pb_req_t_task_report> sent = sentReports();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().f_attach_list_size(), 2);
}

TEST_F(WorkReportTest, ARefusedReportKeepsTheDialogOpen)
{
    // Every request to add a report is answered with code 1.
    backend().setReply(CmdAddReport, fake::Reply::code(1));
    WorkReport report(task.get(), nullptr);
    report.show();
    report.textEdit()->setPlainText(QStringLiteral("后端拒绝"));
    report.onUploadFile();
    EXPECT_EQ(backend().requests(CmdAddReport).size(), 1);
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("网络异常，请检查网络后再试！")});
    EXPECT_TRUE(report.reportButton()->isEnabled());
    EXPECT_TRUE(report.isVisible());
    // No accept happened, so result() still holds 0.
    EXPECT_EQ(report.result(), 0);
}

// A backend that stores the report but answers after the wait ends: the
// report is looked for instead of being sent again, so it is stored once, and
// the user is told whether it went or that this is not known yet.
TEST_F(WorkReportTest, AReportAnsweredLateIsStoredOnce)
{
    struct Restore
    {
        // Undoes the delay and the handler on every way out of the test, including an ASSERT that
        // returns early.
        ~Restore()
        {
            backend().delayAnswers(CmdAddReport, 0);
            backend().setHandler(nullptr);
        }
    } restore;
    // The board keeps tasks and reports and is installed on the backend. The task is seeded so the
    // report has somewhere to be stored.
    fake::TaskBoard board;
    pb_prj_t_task_details seeded;
    seeded.mutable_f_task()->set_f_task_id("t-report");
    seeded.mutable_f_task()->set_f_prj_id("7101");
    board.addTask(seeded);
    board.install(backend());
    // The fixed reply is cleared, so that adding a report reaches the board.
    backend().clearReply(CmdAddReport);
    // Answers come after 8 s, later than the dialog waits, yet the board has already stored the
    // report.
    backend().delayAnswers(CmdAddReport, 8000);
    // The look for it after the time-out fails as well.
    backend().queueReply(CmdGetReports, fake::Reply::code(1));

    WorkReport report(task.get(), nullptr);
    report.show();
    report.textEdit()->setPlainText(QStringLiteral("慢的后端"));
    report.onUploadFile();
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("网络异常，暂时无法确认汇报是否已提交，请稍后再试！")});
    EXPECT_TRUE(report.reportButton()->isEnabled());
    EXPECT_EQ(report.result(), 0);
    EXPECT_EQ(board.reports(QStringLiteral("t-report")).size(), 1u) << "the backend took it all the same";

    // Sent again, it is found among the task's reports and not sent twice.
    report.onUploadFile();
    EXPECT_EQ(report.result(), QDialog::Accepted);
    EXPECT_EQ(driver.banners.size(), 1);
    EXPECT_EQ(backend().requests(CmdAddReport).size(), 1);
    const std::vector<pb_prj_t_task_report> held = board.reports(QStringLiteral("t-report"));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(QString::fromStdString(held.front().f_content()), QStringLiteral("慢的后端"));
}

TEST_F(WorkReportTest, ClosingDuringAnUploadAsksThenCancelsIt)
{
    // The first part is held back 400 ms, which keeps the upload running while the close questions
    // are asked.
    store().delayPart(1, 400);
    WorkReport report(task.get(), nullptr);
    report.show();
    choose(report, {makeFile(QStringLiteral("slow.txt"), "slow upload")});
    report.textEdit()->setPlainText(QStringLiteral("关闭"));

    // The main window's question is asked whenever the dialog is open.
    bool mayClose = true;
    // The question is rejected, so the main window is told not to close even before any upload
    // starts.
    driver.answerNext(Answers::reject);
    report.notify(mayClose);
    EXPECT_FALSE(mayClose);

    report.onUploadFile();
    // Waits until the first part has reached the store, so the upload is really under way.
    ASSERT_TRUE(store().waitForPart(1));
    driver.answerNext(Answers::reject);
    report.closeDialog();
    EXPECT_TRUE(report.isVisible()) << "the user kept it open";
    // Esc asks as the close button does.
    driver.answerNext(Answers::reject);
    QTest::keyClick(report.textEdit(), Qt::Key_Escape);
    EXPECT_TRUE(report.isVisible()) << "Esc closed without asking";
    EXPECT_FALSE(report.records().isEmpty());
    // Accepting the question closes the dialog as rejected and clears the records.
    driver.answerNext(Answers::accept);
    report.closeDialog();
    EXPECT_EQ(report.result(), QDialog::Rejected);
    EXPECT_TRUE(report.records().isEmpty());
    // Four questions were asked: one for notify, one for each of the two close calls, and one for
    // Esc.
    EXPECT_EQ(driver.modals.count(QStringLiteral("OMessageBox")), 4);

    // The cancelled upload never leads to a report.
    EXPECT_TRUE(nothingHappens([&] { return !backend().requests(CmdAddReport).isEmpty(); }, 600));
    EXPECT_TRUE(store().openUploads().isEmpty()) << "the upload was aborted at the store";
}

TEST_F(WorkReportTest, AnUploadEndingDuringTheCloseQuestionWaitsForTheAnswer)
{
    // The user is asked whether to close while the last upload ends: the
    // report goes only when the answer is no, and then once.
    for (const bool close : {true, false}) {
        // Each pass starts from a clean backend and a new dialog.
        backend().clear();
        store().delayPart(1, 300);
        WorkReport report(task.get(), nullptr);
        report.show();
        choose(report, {makeFile(QStringLiteral("late.txt"), "ends while asked")});
        report.textEdit()->setPlainText(QStringLiteral("问的时候传完了"));
        report.onUploadFile();
        ASSERT_TRUE(store().waitForPart(1));
        driver.answerNext([&](QDialog* question) {
            // While the question is open, the wait lets the upload end. Its record leaves
            // UploadPending, yet no report may go out during the 100 ms check.
            waitUntil([&] { return report.records().first()->code != UploadPending; }, 15000);
            EXPECT_TRUE(nothingHappens([&] { return !backend().requests(CmdAddReport).isEmpty(); }, 100))
                << "nothing is sent while the user is asked";
            if (close)
                Answers::accept(question);
            else
                Answers::reject(question);
        });
        report.closeDialog();
        // A yes closes the dialog as rejected, with no report. A no lets the ended upload send
        // exactly one report.
        if (close) {
            QApplication::processEvents();
            EXPECT_FALSE(report.isVisible());
            EXPECT_EQ(report.result(), QDialog::Rejected);
            EXPECT_TRUE(backend().requests(CmdAddReport).isEmpty());
        } else {
            EXPECT_TRUE(waitUntil([&] { return report.result() == QDialog::Accepted; }, 5000));
            EXPECT_EQ(backend().requests(CmdAddReport).size(), 1);
        }
    }
}

TEST_F(WorkReportTest, DestroyedDuringAnUploadStopsItFirst)
{
    store().delayPart(1, 400);
    // The dialog has no parent, and the QPointer tracks it. It is deleted in the middle of the
    // first upload.
    QPointer<WorkReport> report = new WorkReport(task.get(), nullptr);
    report->show();
    choose(*report, {makeFile(QStringLiteral("a.txt"), "first upload"), makeFile(QStringLiteral("b.txt"), "second")});
    report->textEdit()->setPlainText(QStringLiteral("主窗口关闭"));
    report->onUploadFile();
    ASSERT_TRUE(store().waitForPart(1));
    delete report.data();

    // After the delete, no report arrives within 600 ms.
    EXPECT_TRUE(nothingHappens([&] { return !backend().requests(CmdAddReport).isEmpty(); }, 600));
}

} // namespace
