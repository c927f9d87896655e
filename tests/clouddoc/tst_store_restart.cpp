// The object store goes away in the middle of an upload and comes back (at
// another port) with what it kept: a continue while it is away fails and keeps
// the upload's id, the next one sends only the parts it lacks, and the object
// is still there after one more restart. An upload that fails on its way
// keeps its id too, for a start of its group again.
#include "CloudTestSupport.h"

#include "HttpTestSupport.h"
#include "ICloudDocService.h"
#include "SampleStandIn.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using Progress = QList<QPair<qint64, qint64>>;

// The stand-in store on the program folder, keeping its state in data.
std::unique_ptr<SampleStandIn> startStore(const TempProgramFolder& folder, const QString& data)
{
    return std::make_unique<SampleStandIn>(QStringLiteral(KX_FAKEOBJECTSTORE_SERVER),
                                           QStringList{"--program-folder", folder.path(), "--data", data});
}

TEST(StoreRestart, AnUploadContinuesWithWhatTheStoreKept)
{
    TempProgramFolder folder;
    QTemporaryDir data;
    ASSERT_TRUE(folder.isValid() && data.isValid());
    std::unique_ptr<SampleStandIn> store = startStore(folder, data.path());
    ASSERT_TRUE(store->ready()) << store->output().toStdString();
    const QString path = folder.filePath(QStringLiteral("files/地基验收.pdf"));
    ASSERT_TRUE(writeBytes(path, patternedContent(1000000)));
    ICloudDocService* service = createCloudFileService("10001", "project-1");

    // Paused after part 2, its id kept for the row.
    UploadSink paused;
    std::atomic<FileTransferController*> controller{nullptr};
    paused.onResponse = [&] {
        while (!controller.load())
            std::this_thread::yield();
        if (paused.progress().size() == 2)
            controller.load()->pauseAndStore("row-1");
    };
    controller = service->uploadFile(nullptr, path, QString(), &paused);
    ASSERT_TRUE(paused.waitFinished());
    controller.load()->release();
    ASSERT_EQ(paused.code(), TransferPaused);

    // The store goes away: a continue fails, and the id stays kept.
    store.reset();
    UploadSink refused;
    service->uploadFile(nullptr, path, "row-1", &refused)->release();
    EXPECT_EQ(refused.code(), TransferFailed);

    // It comes back with the parts it kept; only the rest are sent.
    store = startStore(folder, data.path());
    ASSERT_TRUE(store->ready()) << store->output().toStdString();
    UploadSink resumed;
    service->uploadFile(nullptr, path, "row-1", &resumed)->release();
    EXPECT_EQ(resumed.code(), TransferSucceeded);
    EXPECT_EQ(resumed.progress(), (Progress{{600000, 1000000}, {800000, 1000000}, {1000000, 1000000}}));

    // Once more, and the stored object reads back byte for byte.
    store.reset();
    store = startStore(folder, data.path());
    ASSERT_TRUE(store->ready()) << store->output().toStdString();
    const QString target = folder.filePath(QStringLiteral("downloads/地基验收.pdf"));
    RecordingSink downloaded;
    service->complexDownloadFile(fileObjectKey(path), target, &downloaded, DownloadBounds::kFile);
    ASSERT_TRUE(downloaded.waitFinished());
    EXPECT_EQ(downloaded.code(), TransferSucceeded);
    EXPECT_EQ(fileBytes(target), fileBytes(path));
    service->release();
}

// The store goes away while an upload started with a resume group runs: the
// upload fails, and its group keeps the upload, so that once the store is
// back a start of the group sends only the parts the store lacks.
TEST(StoreRestart, AnUploadCutShortByTheStoreContinuesWhereItStopped)
{
    TempProgramFolder folder;
    QTemporaryDir data;
    ASSERT_TRUE(folder.isValid() && data.isValid());
    std::unique_ptr<SampleStandIn> store = startStore(folder, data.path());
    ASSERT_TRUE(store->ready()) << store->output().toStdString();
    const QString path = folder.filePath(QStringLiteral("files/隐蔽工程.pdf"));
    ASSERT_TRUE(writeBytes(path, patternedContent(1000000)));
    ICloudDocService* service = createCloudFileService("10001", "project-1");

    // After part 2 the upload waits until the store has gone.
    std::mutex lock;
    std::condition_variable changed;
    bool partTwoDone = false, storeGone = false;
    UploadSink failed;
    failed.onResponse = [&] {
        if (failed.progress().size() != 2)
            return;
        std::unique_lock<std::mutex> guard(lock);
        partTwoDone = true;
        changed.notify_all();
        changed.wait(guard, [&] { return storeGone; });
    };
    FileTransferController* controller = service->uploadFile(nullptr, path, "row-9", &failed);
    {
        std::unique_lock<std::mutex> guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(15), [&] { return partTwoDone; }));
    }
    store.reset();
    {
        std::lock_guard<std::mutex> guard(lock);
        storeGone = true;
    }
    changed.notify_all();
    ASSERT_TRUE(failed.waitFinished());
    controller->release();
    EXPECT_EQ(failed.code(), TransferFailed);
    QSettings kept(folder.filePath("transferConfig"), QSettings::IniFormat);
    EXPECT_FALSE(kept.value("row-9/uploadId").toString().isEmpty()) << "the failed upload is kept for its row";

    store = startStore(folder, data.path());
    ASSERT_TRUE(store->ready()) << store->output().toStdString();
    UploadSink resumed;
    service->uploadFile(nullptr, path, "row-9", &resumed)->release();
    EXPECT_EQ(resumed.code(), TransferSucceeded);
    EXPECT_EQ(resumed.progress(), (Progress{{600000, 1000000}, {800000, 1000000}, {1000000, 1000000}}));
    const QString target = folder.filePath(QStringLiteral("downloads/隐蔽工程.pdf"));
    RecordingSink downloaded;
    service->complexDownloadFile(fileObjectKey(path), target, &downloaded, DownloadBounds::kFile);
    ASSERT_TRUE(downloaded.waitFinished());
    EXPECT_EQ(fileBytes(target), fileBytes(path));
    service->release();
}

} // namespace
