// The transfer sink: progress texts, end states, reports from other threads,
// and opening downloaded files.
#include "ViewTestSupport.h"

#include "WaitUntil.h"
#include "details/FileTransferSinkImpl.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThread>

#include <thread>

using namespace viewtest;

namespace {

// Drives FileTransferSinkImpl directly through its response and finished calls and records every
// FileInfo that its update callback receives. The tests then check the percent texts, the end
// states, the thread the callback ran on, and which downloaded files reach the shell. The global
// environment supplies the program folder that the open test writes into. The tests create each
// sink with new and never delete it; the thread test watches the sink delete itself after its last
// report.
auto* const environment = ::testing::AddGlobalTestEnvironment(new ProgramFolderEnvironment);

// What the update callback was handed, in order.
struct Updates
{
    // One entry per callback call, copied at the moment of the call, so later changes to the
    // sink's FileInfo do not alter what was recorded.
    QList<FileInfo> seen;
    // Kept in step with seen: entry i is true when call i ran on the thread that owns qApp.
    QList<bool> onUiThread;

    // The lambda captures this, so the Updates object must outlive every sink that holds the
    // callback.
    FileTransferSinkImpl::UpdateCallback callback()
    {
        return [this](FileInfo& info) {
            seen << info;
            onUiThread << (QThread::currentThread() == qApp->thread());
        };
    }

    // Collects only the status text of each recorded call, in call order.
    QStringList statuses() const
    {
        QStringList texts;
        for (const FileInfo& info : seen)
            texts << info.status;
        return texts;
    }
};

// Paused at 40 of 100 bytes, each response counts bytes of the new request: 40+10=50, 40+30=70 and
// 40+60=100 give "50.00", "70.00" and "100.00".
TEST(TransferSink, AResumedDownloadAddsTheBytesOfItsNewRequest)
{
    FileInfo info = transfer("d", FileDownload, TransPaused);
    info.fileSize = 100;
    info.fileTransTotalSize = 40;
    Updates updates;
    auto* sink = new FileTransferSinkImpl(info, updates.callback(), nullptr);
    sink->response(10, 60);
    sink->response(30, 60);
    sink->response(60, 60);
    EXPECT_EQ(updates.statuses(), (QStringList{"50.00", "70.00", "100.00"}));
    // Any progress report moves a paused transfer back to running.
    EXPECT_EQ(updates.seen.last().transStatus, TransRunning);
    EXPECT_EQ(updates.seen.last().fileTransTotalSize, 100);
    // A paused end replaces the percent with the paused text.
    sink->finished(TransPaused, QString());
    EXPECT_EQ(updates.seen.last().status, "已暂停");
}

// Unlike a download, the earlier 149 bytes are not added: 150 of 400 gives 37.50 and 299 of 400
// gives 74.75.
TEST(TransferSink, AnUploadReportsTheBytesDoneOfTheWholeFile)
{
    FileInfo info = transfer("u", FileUpload, TransRunning);
    info.fileSize = 400;
    info.fileTransTotalSize = 149; // from before a pause
    Updates updates;
    auto* sink = new FileTransferSinkImpl(info, updates.callback(), nullptr);
    sink->response(150, 400);
    sink->response(299, 400);
    EXPECT_EQ(updates.statuses(), (QStringList{"37.50", "74.75"}));
    // Any end code other than done or paused is reported as TransFailed with the failure text.
    sink->finished(1001, QString()); // a cancel, or any other failure
    EXPECT_EQ(updates.seen.last().transStatus, TransFailed);
    EXPECT_EQ(updates.seen.last().status, "传输失败!");
}

// The worker thread's calls must not run the callback there; they are queued to the object's
// thread and delivered by the event loop.
TEST(TransferSink, ReportsFromAnUploadThreadArriveOnTheUserInterfaceThread)
{
    FileInfo info = transfer("u", FileUpload, TransRunning);
    info.fileSize = 10;
    Updates updates;
    FakeController controller;
    // The QPointer turns null once the sink deletes itself, which the wait below relies on.
    QPointer<FileTransferSinkImpl> sink = new FileTransferSinkImpl(info, updates.callback(), nullptr);
    sink->setController(&controller);
    // Copies the raw pointer before the thread starts, so the worker does not touch the QPointer.
    std::thread upload([raw = sink.data()] {
        raw->response(5, 10);
        raw->finished(TransPaused, QStringLiteral("upload-7"));
    });
    upload.join();
    EXPECT_TRUE(updates.seen.isEmpty()); // nothing before the event loop runs
    // Both reports have arrived and the sink is gone only after waitUntil has spun the event loop.
    ASSERT_TRUE(waitUntil([&] { return updates.seen.size() == 2 && !sink; }));
    EXPECT_EQ(updates.onUiThread, (QList<bool>{true, true}));
    EXPECT_EQ(updates.seen[1].transStatus, TransPaused);
    EXPECT_EQ(updates.seen[1].uploadId, "upload-7");
    EXPECT_EQ(controller.calls, QStringList{"release"}); // and the sink is gone
}

// Only a file whose content is plain data is opened. An executable image, a script with a shebang
// and a desktop entry are refused with the unsupported format box, even when the suffix looks
// harmless.
TEST(TransferSink, OpensWhatItDownloadedButNeverWhatRunsCode)
{
    const TempProgramFolder& folder = ProgramFolderEnvironment::folder();
    QFile program("/bin/true");
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const struct {
        const char* name;
        QByteArray content;
        bool opened;
    } cases[] = {
        {"plan.txt", "site plan\n", true},
        {"report.pdf", program.readAll(), false},
        {"notes.txt", "#!/bin/sh\nrm -rf ~\n", false},
        {"launcher.desktop", "[Desktop Entry]\nType=Application\nExec=sh\n", false},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath("open/" + QString::fromLatin1(c.name));
        ASSERT_TRUE(writeFile(path, c.content));
        // Every case starts with execute bits set, so the final check shows the sink clears them
        // whether or not it opens the file.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup);
        RecordingShell shell;
        DialogWatcher watcher;
        Updates updates;
        auto* sink = new FileTransferSinkImpl(transfer(QString(), FileOpen, TransRunning, path), updates.callback(),
                                              nullptr);
        sink->finished(TransDone, QString());
        EXPECT_EQ(shell.opened, c.opened ? QStringList{path} : QStringList()) << c.name;
        EXPECT_EQ(watcher.boxes(), c.opened ? QStringList() : QStringList{"不支持的文件格式!"}) << c.name;
        // Masks all three owner, user and group execute flags.
        EXPECT_EQ(QFile::permissions(path) & (QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup), 0) << c.name;
    }

    // A type that no program opens gets the same message.
    RecordingShell shell;
    // The shell reports failure, so even a plain text file ends in the same box. The null update
    // callback is accepted.
    shell.openSucceeds = false;
    DialogWatcher watcher;
    auto* sink = new FileTransferSinkImpl(
        transfer(QString(), FileOpen, TransRunning, folder.filePath("open/plan.txt")), nullptr, nullptr);
    sink->finished(TransDone, QString());
    EXPECT_EQ(watcher.boxes(), QStringList{"不支持的文件格式!"});
}

} // namespace
