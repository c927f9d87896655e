// A program killed in the middle of continuing an upload leaves the parts it
// sent at the store and the upload id in the resume file; the next start with
// the same resume group sends only the rest and stores the very same bytes.
#include "CloudTestSupport.h"
#include "UploadTestEnvironment.h"

#include "HttpTestSupport.h"
#include "ICloudDocService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new UploadTestEnvironment);

using Operation = fake::FakeObjectStore::Operation;

TEST(UploadAfterKill, ResumesToTheSameBytes)
{
    fake::FakeObjectStore& store = UploadTestEnvironment::store();
    const TempProgramFolder& folder = UploadTestEnvironment::folder();
    const QString path = folder.filePath("files/survey.dwg");
    ASSERT_TRUE(writeBytes(path, patternedContent(1000000)));
    ICloudDocService* service = createCloudFileService("10001", "project-1");

    // Paused after part 1, its id kept under the transfer's row.
    store.delayPart(1, 300);
    UploadSink paused;
    FileTransferController* first = service->uploadFile(nullptr, path, QString(), &paused);
    ASSERT_TRUE(store.waitForPart(1));
    first->pauseAndStore("row-9");
    ASSERT_TRUE(paused.waitFinished());
    ASSERT_EQ(paused.code(), TransferPaused);
    first->release();
    const QByteArray uploadId = paused.uploadId().toUtf8();

    // Another process continues it and dies while part 4 is in flight.
    store.clearFailures();
    store.delayPart(4, 60000);
    QProcess child;
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert("KX_PROGRAM_DIR", folder.path());
    child.setProcessEnvironment(childEnvironment);
    child.start(QCoreApplication::applicationDirPath() + "/clouddoc_upload_child", {path, "row-9"});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(store.waitForPart(4, 15000));
    child.kill();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(store.uploadedPartNumbers(), (QList<int>{1, 2, 3, 4}));
    EXPECT_FALSE(store.hasObject(fileObjectKey(path).toUtf8()));

    // The next start with the same row sends part 5 only.
    store.clearFailures();
    store.clearOperations();
    UploadSink resumed;
    FileTransferController* last = service->uploadFile(nullptr, path, "row-9", &resumed);
    ASSERT_TRUE(resumed.waitFinished());
    last->release();
    EXPECT_EQ(resumed.code(), TransferSucceeded);
    EXPECT_EQ(store.uploadedPartNumbers(), QList<int>{5});
    ASSERT_EQ(store.operations(Operation::Complete).size(), 1);
    EXPECT_EQ(store.operations(Operation::Complete).first().uploadId, uploadId);
    EXPECT_EQ(store.object(fileObjectKey(path).toUtf8()), fileBytes(path));
    service->release();
}

} // namespace
