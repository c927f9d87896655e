// The transfer list, its rows and the file table's sorting, with transfer
// handles that only record.
#include "ViewTestSupport.h"

#include "details/SortTableWidgetHeadView.h"
#include "details/SortTableWidgetItem.h"
#include "details/TransferListFrame.h"
#include "details/TransferListFile.h"
#include "details/TransferOperatorFrame.h"
#include "details/TransferStatusFrame.h"

#include "QSettingsWrapper.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace viewtest;

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

const TempProgramFolder& programFolder()
{
    return ProgramFolderEnvironment::folder();
}

// The visible buttons of a row, in their order.
QStringList shownButtons(const TransferOperatorFrame& frame)
{
    // Names are checked in a fixed order, so the returned texts also give the order in which the
    // buttons appear.
    QStringList shown;
    for (const char* name : {"TransferOperatorFrame_m_start", "TransferOperatorFrame_m_pause",
                             "TransferOperatorFrame_m_giveup", "TransferOperatorFrame_m_openFile",
                             "TransferOperatorFrame_m_deleteFile"}) {
        auto* button = frame.findChild<QPushButton*>(QString::fromLatin1(name));
        if (button && !button->isHidden())
            shown << button->text();
    }
    return shown;
}

TEST(TransferRows, EachStateShowsItsTextColourAndButtons)
{
    const struct {
        FileTransStatus state;
        FileOperator direction;
        const char* status;
        const char* text;
        const char* colour;
        QStringList buttons;
        // Defaults to empty, so only the refused-upload case needs to name a reason.
        const char* failReason = "";
    } cases[] = {
        {TransDone, FileDownload, "已完成", "已完成", "#2ec315", {"查看", "删除"}},
        {TransRunning, FileUpload, "37.25", "37.25", "#0083e2", {"暂停", "放弃"}},
        {TransFailed, FileDownload, "传输失败!", "下载失败", "#ed1414", {"开始", "放弃"}},
        {TransFailed, FileUpload, "传输失败!", "上传失败", "#ed1414", {"开始", "放弃"}},
        {TransFailed, FileUpload, "0", "上传失败", "#ed1414", {"放弃"}, "空文件不能上传"},
        {TransPaused, FileUpload, "12.50", "12.50", "#999999", {"开始", "放弃"}},
        {TransGone, FileDownload, "已完成", "已删除", "#bfbfbf", {"删除"}},
        {TransWaiting, FileUpload, "0", "上传等待", "#0083e2", {"暂停", "放弃"}},
    };
    for (const auto& c : cases) {
        TransferStatusFrame status;
        FileInfo info = transfer("t", c.direction, c.state);
        info.status = QString::fromUtf8(c.status);
        info.failReason = QString::fromUtf8(c.failReason);
        status.setFileInfo(info);
        auto* colour = status.findChild<QLabel*>("TransferStatusFrame_m_colorLabel");
        auto* direction = status.findChild<QLabel*>("TransferStatusFrame_m_textLabel");
        ASSERT_TRUE(colour && direction);
        EXPECT_EQ(colour->text(), QString::fromUtf8(c.text)) << c.state;
        EXPECT_TRUE(colour->styleSheet().contains(QString::fromLatin1(c.colour))) << c.state;
        EXPECT_EQ(direction->text(), c.direction == FileUpload ? "上传" : "下载");

        TransferOperatorFrame buttons("t", nullptr, nullptr);
        // Which buttons are shown depends on the state and on whether the row may start again; the
        // failed upload with a reason is offered only "放弃".
        buttons.setTransStatus(c.state, info.canStartAgain());
        EXPECT_EQ(shownButtons(buttons), c.buttons) << c.state;
    }
}

TEST(TransferRows, ARefusedUploadShowsItsReasonOnTheMark)
{
    FileInfo info = transfer("t", FileUpload, TransFailed);
    info.failReason = QStringLiteral("空文件不能上传");
    TransferStatusFrame status;
    status.setFileInfo(info);
    auto* mark = status.findChild<QLabel*>("TransferStatusFrame_m_errorLabel");
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->isHidden());
    // The tooltip is checked after an Enter event is sent to the mark.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(mark, &enter);
    EXPECT_EQ(mark->toolTip(), info.failReason);

    TransferStatusFrame withoutReason;
    withoutReason.setFileInfo(transfer("u", FileDownload, TransFailed));
    // A failure with no reason leaves the mark hidden.
    EXPECT_TRUE(withoutReason.findChild<QLabel*>("TransferStatusFrame_m_errorLabel")->isHidden());
}

TEST(FileTable, TheSizeColumnSortsByNumberAndOnlyTheClickedSectionHasAnArrow)
{
    QTableWidget table(3, 4);
    // The custom header replaces the table's own and takes over click-to-sort.
    auto* header = new SortTableWidgetHeadView(Qt::Horizontal, &table);
    table.setHorizontalHeader(header);
    table.resize(600, 300);
    table.show();
    const struct {
        const char* name;
        double kilobytes;
        const char* size;
    } rows[] = {{"b.dwg", 2048, "2.0M"}, {"a.pdf", 900, "900K"}, {"c.txt", 5, "5K"}};
    for (int row = 0; row < 3; ++row) {
        auto* name = new SortTableWidgetItem;
        name->setText(QString::fromLatin1(rows[row].name));
        auto* size = new SortTableWidgetItem;
        size->setText(QString::fromLatin1(rows[row].size));
        // Sizes sort by this number in UserRole: 5, 900 and 2048 kilobytes.
        size->setData(Qt::UserRole, rows[row].kilobytes);
        table.setItem(row, 0, name);
        table.setItem(row, 1, size);
    }
    // Nothing is sorted until a section is clicked.
    EXPECT_EQ(header->sortColumn(), -1);

    auto click = [header](int section) {
        // The click lands 5 pixels into the section, halfway down the header.
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    auto column = [&table](int col) {
        QStringList texts;
        for (int row = 0; row < table.rowCount(); ++row)
            texts << table.item(row, col)->text();
        return texts;
    };
    click(1);
    // By text the order would be "2.0M", "5K", "900K".
    EXPECT_EQ(column(1), (QStringList{"5K", "900K", "2.0M"})); // not by text
    EXPECT_TRUE(header->isAscending());
    EXPECT_FALSE(table.isSortingEnabled()); // cells may change without rows moving
    click(0);
    EXPECT_EQ(header->sortColumn(), 0);
    // The newly clicked section starts in descending order.
    EXPECT_FALSE(header->isAscending());
    // After the size sort the rows are c, a, b; sorting them by name, descending, gives c, b, a.
    EXPECT_EQ(column(0), (QStringList{"c.txt", "b.dwg", "a.pdf"}));
    // The click lands past the last section, which clears the sort; this is only checked when the
    // header is wider than its sections.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->length() + 20 < header->width() ? header->length() + 10 : header->width() - 1,
                             header->height() / 2));
    if (header->length() < header->width())
        EXPECT_EQ(header->sortColumn(), -1);
}

// ------------------------------------------------------------------ the queue

class QueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh panel, so rows and counts never carry over.
        panel = std::make_unique<TransferListFrame>(nullptr);
        panel->initUI();
    }

    QTableWidget* table() const { return panel->findChild<QTableWidget*>("TransferListFrame_tableWidget"); }

    int rowOf(const QString& id) const
    {
        // A row's id is kept in UserRole of column 0; -1 means there is no such row.
        for (int row = 0; row < table()->rowCount(); ++row)
            if (table()->item(row, 0)->data(Qt::UserRole).toString() == id)
                return row;
        return -1;
    }

    QPushButton* rowButton(const QString& id, const char* name) const
    {
        // With no row, the cell widget is null, the cast gives null, and nullptr is returned.
        auto* frame = qobject_cast<TransferOperatorFrame*>(table()->cellWidget(rowOf(id), 4));
        return frame ? frame->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
    }

    QString rowStatus(const QString& id) const
    {
        // Column 3 holds the status frame; its colour label shows the row's status text.
        auto* frame = table()->cellWidget(rowOf(id), 3);
        return frame ? frame->findChild<QLabel*>("TransferStatusFrame_m_colorLabel")->text() : QString();
    }

    // Five running uploads with recording handles, then two waiting ones.
    void fillUploadSlots()
    {
        // Running uploads 0 to 4 use handles 0 to 4; "wait-old" is added before "wait-new".
        for (int i = 0; i < 5; ++i)
            panel->addTransfer(transfer(QStringLiteral("up%1").arg(i), FileUpload, TransRunning), &controllers[i]);
        panel->addTransfer(transfer("wait-old", FileUpload, TransWaiting), nullptr);
        panel->addTransfer(transfer("wait-new", FileUpload, TransWaiting), nullptr);
    }

    // Recording handles: each one keeps the calls it received, as text.
    FakeController controllers[8];
    std::unique_ptr<TransferListFrame> panel;
};

TEST_F(QueueTest, AFinishedUploadStartsTheNewestWaitingOne)
{
    fillUploadSlots();
    EXPECT_EQ(panel->runningUploadCount(), 5);
    // The last row added is on top, so "wait-new" comes before "wait-old".
    EXPECT_EQ(rowOf("wait-new"), 0); // new transfers go to the top
    QSignalSpy continued(panel.get(), &TransferListFrame::continueUpload);
    QSignalSpy ended(panel.get(), &TransferListFrame::transEnd);

    FileInfo done = transfer("up2", FileUpload, TransDone);
    done.status = QStringLiteral("已完成");
    panel->updateTransfer(done);
    ASSERT_EQ(continued.count(), 1);
    EXPECT_EQ(continued.first().first().value<FileInfo>().id, "wait-new");
    EXPECT_EQ(ended.count(), 1);
    // One upload finished and one started, so there are still five.
    EXPECT_EQ(panel->runningUploadCount(), 5);
    EXPECT_EQ(rowStatus("up2"), "已完成");

    // A failure and a pause free a slot just the same.
    FileInfo failed = transfer("up3", FileUpload, TransFailed);
    panel->updateTransfer(failed);
    ASSERT_EQ(continued.count(), 2);
    // With "wait-new" already running, the next freed slot goes to "wait-old".
    EXPECT_EQ(continued.last().first().value<FileInfo>().id, "wait-old");
}

TEST_F(QueueTest, PauseAllNeverStartsAWaitingUpload)
{
    fillUploadSlots();
    QSignalSpy continued(panel.get(), &TransferListFrame::continueUpload);
    panel->onAllPause();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(controllers[i].calls, QStringList{QStringLiteral("pauseAndStore up%1").arg(i)});
    // A waiting upload keeps its "0" status and offers start, rather than being started.
    EXPECT_EQ(rowStatus("wait-new"), "0");
    EXPECT_EQ(rowButton("wait-new", "TransferOperatorFrame_m_start")->isHidden(), false);
    // The uploads report their pauses afterwards.
    for (int i = 0; i < 5; ++i) {
        FileInfo paused = transfer(QStringLiteral("up%1").arg(i), FileUpload, TransPaused);
        paused.status = QStringLiteral("已暂停");
        panel->updateTransfer(paused);
    }
    // Pauses reported after "pause all" never start a waiting upload.
    EXPECT_EQ(continued.count(), 0);
    EXPECT_EQ(panel->runningCount(), 0);
}

TEST_F(QueueTest, StartingIsLimitedToFiveUploadsAndAPausedWaitingUploadNeedsNoHandle)
{
    fillUploadSlots();
    panel->addTransfer(transfer("down", FileDownload, TransPaused), nullptr);
    QSignalSpy downloads(panel.get(), &TransferListFrame::continueDownload);
    {
        DialogWatcher watcher;
        rowButton("down", "TransferOperatorFrame_m_start")->click();
        // Starting the download while five uploads run brings up this box, and no continueDownload
        // is emitted.
        EXPECT_EQ(watcher.boxes(), QStringList{"同时只能上传5个文件?"});
    }
    EXPECT_EQ(downloads.count(), 0);

    // "wait-old" has no handle, and pausing it still shows its start button.
    rowButton("wait-old", "TransferOperatorFrame_m_pause")->click();
    EXPECT_EQ(rowButton("wait-old", "TransferOperatorFrame_m_start")->isHidden(), false);

    // With a free slot, "start all" starts the download and the paused upload
    // becomes the one that runs; beyond the fifth an upload waits.
    FileInfo done = transfer("up0", FileUpload, TransDone);
    panel->updateTransfer(done); // starts wait-new
    FileInfo done2 = transfer("up1", FileUpload, TransDone);
    panel->updateTransfer(done2); // frees a slot nobody waits for
    QSignalSpy uploads(panel.get(), &TransferListFrame::continueUpload);
    // With one free slot, "start all" starts the download and gives the slot to the paused
    // "wait-old": up2 to up4, "wait-new" and "wait-old" make five.
    panel->onAllStart();
    EXPECT_EQ(downloads.count(), 1);
    ASSERT_EQ(uploads.count(), 1);
    EXPECT_EQ(uploads.first().first().value<FileInfo>().id, "wait-old");
    EXPECT_EQ(panel->runningUploadCount(), 5);
}

// A transfer that failed on its way is offered to start again, by its row and
// by "start all": an upload continues under its own id, a download starts
// over from nothing. An upload refused before it started stays as it is.
TEST_F(QueueTest, AFailedTransferStartsAgainAndARefusedOneDoesNot)
{
    FileInfo upload = transfer("up-failed", FileUpload, TransFailed);
    upload.fileTransTotalSize = 400;
    upload.status = QStringLiteral("传输失败!");
    FileInfo download = transfer("down-failed", FileDownload, TransFailed);
    download.fileTransTotalSize = 600;
    FileInfo refused = transfer("refused", FileUpload, TransFailed);
    refused.failReason = QStringLiteral("文件大小超过200M限制");
    // "up-failed" is added last, so it is the top row.
    for (const FileInfo& info : {refused, download, upload})
        panel->addTransfer(info, nullptr);
    auto* startAll = panel->findChild<QPushButton*>("TransferListFrame_allStart");
    EXPECT_TRUE(startAll->isEnabled());
    // A failure reason means the row cannot start again, so its start button stays hidden.
    EXPECT_TRUE(rowButton("refused", "TransferOperatorFrame_m_start")->isHidden());

    QSignalSpy uploads(panel.get(), &TransferListFrame::continueUpload);
    QSignalSpy downloads(panel.get(), &TransferListFrame::continueDownload);
    rowButton("up-failed", "TransferOperatorFrame_m_start")->click();
    ASSERT_EQ(uploads.count(), 1);
    EXPECT_EQ(uploads.first().first().value<FileInfo>().id, "up-failed");
    EXPECT_EQ(rowStatus("up-failed"), "40.00") << "it runs from where its parts reached";
    EXPECT_TRUE(rowButton("up-failed", "TransferOperatorFrame_m_start")->isHidden());

    panel->onAllStart();
    ASSERT_EQ(downloads.count(), 1);
    // A failed download is sent again with a total of 0, so it starts over from nothing.
    EXPECT_EQ(downloads.first().first().value<FileInfo>().fileTransTotalSize, 0) << "its data went with the failure";
    EXPECT_EQ(uploads.count(), 1);
    // "start all" leaves the refused upload as it was.
    EXPECT_EQ(rowStatus("refused"), "上传失败");
    // Once only the refused row has failed, "start all" is disabled.
    EXPECT_FALSE(startAll->isEnabled());

    // Given up, a failed upload's kept parts are let go at the store; a
    // refused one has none.
    FileInfo failedAgain = transfer("up-failed", FileUpload, TransFailed);
    // "up-failed" is failed again so that its give-up goes through the failed path.
    panel->updateTransfer(failedAgain);
    QSignalSpy givenUp(panel.get(), &TransferListFrame::giveupUpload);
    DialogWatcher watcher;
    rowButton("up-failed", "TransferOperatorFrame_m_giveup")->click();
    rowButton("refused", "TransferOperatorFrame_m_giveup")->click();
    // Only the failed upload emits giveupUpload; the refused one has no parts at the store.
    ASSERT_EQ(givenUp.count(), 1);
    EXPECT_EQ(givenUp.first().first().value<FileInfo>().id, "up-failed");
    // Both given-up rows are removed, leaving only "down-failed".
    EXPECT_EQ(panel->transferCount(), 1);
}

TEST_F(QueueTest, GivingUpARunningDownloadRemovesItsResumeFiles)
{
    const QString target = programFolder().filePath("giveup/plan.dwg");
    ASSERT_TRUE(writeFile(target + ".kx", "partial"));
    ASSERT_TRUE(writeFile(target + ".kx.config", ""));
    panel->addTransfer(transfer("d1", FileDownload, TransRunning, target), &controllers[0]);
    panel->addTransfer(transfer("done", FileDownload, TransDone, target), nullptr);

    DialogWatcher watcher;
    // The first confirmation is refused and the second accepted.
    watcher.queueAnswers({false, true});
    rowButton("d1", "TransferOperatorFrame_m_giveup")->click(); // "取消"
    EXPECT_NE(rowOf("d1"), -1);
    rowButton("d1", "TransferOperatorFrame_m_giveup")->click(); // "放弃"
    EXPECT_EQ(watcher.boxes(), (QStringList{"确定要放弃吗?", "确定要放弃吗?"}));
    // Only the accepted give-up cancels the handle, and it does so once.
    EXPECT_EQ(controllers[0].calls, QStringList{"cancel"});
    EXPECT_EQ(rowOf("d1"), -1);
    EXPECT_FALSE(QFile::exists(target + ".kx"));
    EXPECT_FALSE(QFile::exists(target + ".kx.config"));
    // The finished row with the same target is kept.
    EXPECT_EQ(panel->transferCount(), 1);
}

TEST_F(QueueTest, ClearingAsksTheLongQuestionOnlyWhileSomethingIsUnfinished)
{
    panel->addTransfer(transfer("a", FileDownload, TransDone), nullptr);
    panel->addTransfer(transfer("b", FileUpload, TransFailed), nullptr);
    DialogWatcher watcher;
    watcher.queueAnswers({false, true});
    // A done row and a failed row count as finished, so the short question is asked; it is
    // refused, and both rows stay.
    panel->allRemoveList();
    panel->addTransfer(transfer("c", FileUpload, TransPaused), nullptr);
    QSignalSpy count(panel.get(), &TransferListFrame::updateFileCount);
    // The paused row makes the long question appear; it is accepted, and all three rows go.
    panel->allRemoveList();
    EXPECT_EQ(watcher.boxes(),
              (QStringList{"确定要清空列表吗？", "确定要清空列表吗？\n(正在传输的文件会被放弃传输)"}));
    EXPECT_EQ(panel->transferCount(), 0);
    EXPECT_EQ(table()->rowCount(), 0);
    ASSERT_FALSE(count.isEmpty());
    // The last count update reports 0 rows.
    EXPECT_EQ(count.last().first().toInt(), 0);
}

TEST_F(QueueTest, ViewShowsTheFileOrMarksItGone)
{
    const QString present = programFolder().filePath("view/have.txt");
    ASSERT_TRUE(writeFile(present, "x"));
    panel->addTransfer(transfer("have", FileDownload, TransDone, present), nullptr);
    panel->addTransfer(transfer("lost", FileDownload, TransDone, programFolder().filePath("view/lost.txt")), nullptr);
    RecordingShell shell;
    DialogWatcher watcher;
    rowButton("have", "TransferOperatorFrame_m_openFile")->click();
    rowButton("lost", "TransferOperatorFrame_m_openFile")->click();
    // Only the existing file is shown through the shell; the missing one raises the box instead.
    EXPECT_EQ(shell.shown, QStringList{present});
    EXPECT_EQ(watcher.boxes(), QStringList{"文件已不存在!"});
    EXPECT_EQ(rowStatus("lost"), "已删除");
    // A row marked gone offers delete, which removes it.
    EXPECT_EQ(rowButton("lost", "TransferOperatorFrame_m_deleteFile")->isHidden(), false);
    rowButton("lost", "TransferOperatorFrame_m_deleteFile")->click();
    EXPECT_EQ(rowOf("lost"), -1);
}

TEST_F(QueueTest, SavingPausesWhatRunsAndLoadingMarksVanishedDownloads)
{
    const TempProgramFolder& folder = programFolder();
    const QString kept = folder.filePath("save/kept.txt");
    ASSERT_TRUE(writeFile(kept, "x"));
    // Loading first binds the panel to user 5001, and the save below writes that user's list.
    panel->loadConfig("5001");
    panel->addTransfer(transfer("vanished", FileDownload, TransDone, folder.filePath("save/gone.txt")), nullptr);
    panel->addTransfer(transfer("kept", FileDownload, TransDone, kept), nullptr);
    FileInfo running = transfer("running", FileDownload, TransRunning, folder.filePath("save/r.txt"));
    running.status = QStringLiteral("45.50");
    panel->addTransfer(running, &controllers[0]);
    panel->addTransfer(transfer("waiting", FileUpload, TransWaiting), nullptr);
    panel->saveConfig("5001");

    QVector<FileInfo> stored;
    readTransferList(*openTransferList("5001"), stored);
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[0].id, "waiting");
    // Rows are stored top first; the waiting upload is stored as paused.
    EXPECT_EQ(stored[0].transStatus, TransPaused);
    EXPECT_EQ(stored[1].transStatus, TransPaused);
    // A running row is stored paused, keeping the last text it showed.
    EXPECT_EQ(stored[1].status, "45.50"); // the text it last showed
    EXPECT_EQ(stored[3].transStatus, TransDone);

    TransferListFrame next(nullptr);
    next.initUI();
    QSignalSpy count(&next, &TransferListFrame::updateFileCount);
    next.loadConfig("5001");
    EXPECT_EQ(next.transferCount(), 4);
    // Loaded rows never start running on their own.
    EXPECT_EQ(next.runningCount(), 0);
    EXPECT_EQ(count.last().first().toInt(), 4);
    auto* nextTable = next.findChild<QTableWidget*>("TransferListFrame_tableWidget");
    QStringList order, states;
    for (int row = 0; row < nextTable->rowCount(); ++row) {
        order << nextTable->item(row, 0)->data(Qt::UserRole).toString();
        states << nextTable->cellWidget(row, 3)->findChild<QLabel*>("TransferStatusFrame_m_colorLabel")->text();
    }
    EXPECT_EQ(order, (QStringList{"waiting", "running", "kept", "vanished"}));
    // The download whose file is missing is marked "已删除" when loaded.
    EXPECT_EQ(states, (QStringList{"0", "45.50", "0", "已删除"}));

    // The same user again leaves the table alone.
    nextTable->item(0, 0)->setText("touched");
    // Loading the user already loaded keeps the table as it is, so the edited text survives.
    next.loadConfig("5001");
    EXPECT_EQ(nextTable->item(0, 0)->text(), "touched");
}

} // namespace
