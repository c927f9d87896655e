// The attachment area of the task form (choosing, limits, uploads to the fake
// object store) and the receiver picker.
#include "TaskTestFiles.h"
#include "Task/SelectMember.h"
#include "Task/TaskAddFileDisplayWdt.h"
#include "Task/WorkReportSink.h"

#include "ChoosingShell.h"
#include "DialogDriver.h"
#include "FakeObjectStore.h"
#include "TempProgramFolder.h"

#include "FileDisplayWdt.h"
#include "FileShell.h"
#include "ICloudDocService.h"
#include "VQLabel.h"

#include "WaitUntil.h"
#include "pb_hxr_req.pb.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

class UploadEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        folder = std::make_unique<TempProgramFolder>();
        store = std::make_unique<fake::FakeObjectStore>();
        // Setup stops here if the store is not listening, because writing settings that point at a
        // dead store would only make every upload test fail later and less clearly.
        ASSERT_TRUE(store->isListening());
        ASSERT_TRUE(store->writeClientSettings(folder->path()));
    }
    void TearDown() override
    {
        // The two are torn down in the reverse of the order SetUp made them.
        store.reset();
        folder.reset();
    }

    // Static members let tests reach the store as UploadEnvironment::store without holding a
    // pointer to the environment object.
    static inline std::unique_ptr<TempProgramFolder> folder;
    static inline std::unique_ptr<fake::FakeObjectStore> store;
};

// gtest takes ownership of the environment and runs its SetUp once, before the first test of this
// binary, so all tests share one store and one folder.
auto* const environment = ::testing::AddGlobalTestEnvironment(new UploadEnvironment());

class Attachments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.resize(600, 400);
        // The area is a Qt child of form, which deletes it at the end of each test. A test that
        // deletes it earlier must null the pointer; Qt takes a deleted child off its parent's
        // list.
        area = new TaskAddFileDisplayWdt(&form);
        // Each finished upload run calls this, so tests count runs through finishedCalls rather
        // than by polling the area.
        area->setUploadFinishedCallback([this] { ++finishedCalls; });
        dialog.show();
    }

    QString makeFile(const QString& name, const QByteArray& content)
    {
        return taskfiles::make(files, name, content);
    }
    // A file of that size without writing its bytes.
    QString makeSparseFile(const QString& name, qint64 size)
    {
        return taskfiles::makeSparse(files, name, size);
    }
    void choose(const QStringList& chosen)
    {
        // The answer must be queued before onAddFile, which asks the installed chooser and takes
        // the next queued list as the user's choice.
        shell->answers.append(chosen);
        area->onAddFile();
    }

    QTemporaryDir files;
    // Replaces the file chooser for the test's lifetime, so choose() never opens a real dialog.
    InstalledChooser shell;
    QWidget dialog;
    // Declared after dialog, so it is destroyed before dialog. In the other order, dialog would
    // delete a member object that is not on the heap.
    QWidget form{&dialog};
    TaskAddFileDisplayWdt* area = nullptr;
    int finishedCalls = 0;
    // Records each banner the code shows and answers the modal questions, so tests compare
    // driver.banners with the expected text.
    DialogDriver driver;
};

TEST_F(Attachments, FourFilesAtMostAndTheAddTileFollows)
{
    const QString a = makeFile("a.txt", "a"), b = makeFile("b.txt", "b"), c = makeFile("c.txt", "c");
    const QString d = makeFile("d.txt", "d"), e = makeFile("e.txt", "e");
    choose({a, b, c});
    ASSERT_EQ(area->items().size(), 3);
    EXPECT_FALSE(area->addTile()->isHidden());

    // Three held plus two chosen is five, over the limit of four, so neither file is added.
    choose({d, e});
    EXPECT_EQ(area->items().size(), 3) << "two more than fit are refused whole";
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("你只能添加4个附件")});

    // Three plus one is four, the limit, so the add tile is hidden.
    choose({d});
    ASSERT_EQ(area->items().size(), 4);
    EXPECT_TRUE(area->addTile()->isHidden());
    for (const UploadRecord* record : area->items())
        EXPECT_EQ(record->code, UploadPending);

    // Removing the item at index 1 (b) moves c up from index 2 to index 1.
    area->onRemoveWdt(area->items().at(1)->tile);
    ASSERT_EQ(area->items().size(), 3);
    EXPECT_EQ(area->items().at(1)->path, c);
    EXPECT_FALSE(area->addTile()->isHidden());

    // An empty list stands for a chooser the user cancelled.
    shell->answers.append(QStringList());
    area->onAddFile();
    EXPECT_EQ(area->items().size(), 3) << "nothing chosen";
}

TEST_F(Attachments, A200MiBOrEmptyFileIsRefusedAndLaterOnesNotLookedAt)
{
    const struct {
        const char* name;
        qint64 size;
        const char* banner;
    } cases[] = {
        {"limit.bin", TaskAddFileDisplayWdt::kMaxFileSize, "附件最大不能超过200M"},
        // Its upload would fail and the task be created without it.
        {"empty.txt", 0, "空文件不能上传"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty area, so the single item left over from the previous case
        // does not count.
        while (!area->items().isEmpty())
            area->onRemoveWdt(area->items().first()->tile);
        driver.banners.clear();
        const QString small = makeFile("small.txt", "s");
        // A sparse file reaches the size limit without writing that many bytes to disk.
        const QString refused = makeSparseFile(QString::fromLatin1(c.name), c.size);
        const QString after = makeFile("after.txt", "x");

        // small is added, refused stops the loop and raises its banner, and after is never
        // examined, which leaves one item.
        choose({small, refused, after});
        ASSERT_EQ(area->items().size(), 1) << c.name;
        EXPECT_EQ(area->items().first()->path, small) << c.name;
        EXPECT_EQ(driver.banners, QStringList{QString::fromUtf8(c.banner)}) << c.name;
        EXPECT_FALSE(area->addTile()->isHidden()) << "the add tile is back after a refusal";
    }

    // The last case leaves small in the area, so the two new files land at indexes 1 and 2, and
    // one byte below the limit passes.
    const QString below = makeSparseFile("below.bin", TaskAddFileDisplayWdt::kMaxFileSize - 1);
    const QString oneByte = makeFile("one.txt", "1");
    choose({below, oneByte});
    ASSERT_EQ(area->items().size(), 3);
    EXPECT_EQ(area->items().at(1)->path, below);
    EXPECT_EQ(area->items().at(2)->path, oneByte);
}

TEST_F(Attachments, NothingToUploadFinishesAtOnce)
{
    // With no items, startUpload calls the finished callback at once, before it returns.
    area->startUpload();
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_TRUE(area->noUploadRunning());
}

TEST_F(Attachments, UploadsStoreTheFilesUnderTheServiceKeys)
{
    // The first file is 17 bytes repeated 100 times, 1700 bytes in all, which is larger than the
    // second file.
    const QByteArray first = QByteArray("first attachment ").repeated(100);
    const QByteArray second = "second";
    const QString one = makeFile("one.doc", first), two = makeFile("two.png", second);
    choose({one, two});
    area->startUpload();
    EXPECT_FALSE(area->noUploadRunning());
    // Waits up to 15000 ms for one callback per file.
    ASSERT_TRUE(waitUntil([&] { return finishedCalls == 2; }, 15000));
    EXPECT_TRUE(area->noUploadRunning());
    for (const UploadRecord* record : area->items()) {
        EXPECT_EQ(record->code, UploadDone);
        EXPECT_EQ(record->controller, nullptr);
    }
    // The store must hold each file's bytes under fileObjectKey of its local path.
    EXPECT_EQ(UploadEnvironment::store->object(fileObjectKey(one).toUtf8()), first);
    EXPECT_EQ(UploadEnvironment::store->object(fileObjectKey(two).toUtf8()), second);

    // A second press uploads nothing again.
    UploadEnvironment::store->clearOperations();
    area->startUpload();
    EXPECT_EQ(finishedCalls, 3);
    EXPECT_TRUE(UploadEnvironment::store->operations().isEmpty());
}

TEST_F(Attachments, GoingAwayDuringAnUploadStopsItFirst)
{
    // Holds back part 1 in the store, so the upload is still running when the area is deleted.
    UploadEnvironment::store->delayPart(1, 300);
    choose({makeFile("slow.txt", "slow content")});
    area->startUpload();
    ASSERT_TRUE(UploadEnvironment::store->waitForPart(1));
    delete area;
    area = nullptr;
    // The store is shared by every test through the environment, so its held-back part is cleared
    // before the next test.
    UploadEnvironment::store->clearFailures();
    // Delivers any queued events from the stopped upload. The count must stay 0, so no callback
    // reaches the deleted area.
    QCoreApplication::processEvents();
    EXPECT_EQ(finishedCalls, 0) << "nothing reports into the area once it is gone";
}

TEST_F(Attachments, StoredAttachmentsAreReadOnlyAndNoneHideTheArea)
{
    std::vector<pb_req_t_base_file> stored(2);
    stored[0].mutable_f_baseinfo()->set_f_attach_url("file/0123abcd.pdf");
    stored[0].mutable_f_baseinfo()->set_f_attach_name("plan.pdf");
    stored[1].mutable_f_baseinfo()->set_f_attach_url("file/4567ef01.png");
    stored[1].mutable_f_baseinfo()->set_f_attach_name("../../site.png");
    // Only the first record gets a size; the second keeps the default of 0.
    stored[0].mutable_f_baseinfo()->set_f_attach_size(4321);
    area->loadAttachments(stored);
    ASSERT_EQ(area->items().size(), 2);
    // Opening a stored file downloads no more than its record says.
    EXPECT_EQ(area->items().at(0)->tile->recordedSize(), 4321);
    EXPECT_EQ(area->items().at(1)->tile->recordedSize(), 0);
    EXPECT_EQ(area->caption()->text(), QStringLiteral("附件列表"));
    // Loading stored attachments leaves the area read-only, which hides the add tile.
    EXPECT_TRUE(area->addTile()->isHidden());
    EXPECT_EQ(area->items().at(0)->code, UploadDone);
    EXPECT_EQ(area->items().at(0)->path, QStringLiteral("plan.pdf"));

    area->setReadOnly(false);
    EXPECT_FALSE(area->addTile()->isHidden());
    // Loaded items are already UploadDone, so startUpload finishes at once without uploading them.
    area->startUpload();
    EXPECT_EQ(finishedCalls, 1) << "stored attachments are not uploaded again";

    // An area loaded with no attachments hides itself and stays hidden even after editing is
    // switched on.
    TaskAddFileDisplayWdt empty(&form);
    empty.loadAttachments({});
    EXPECT_TRUE(empty.isHidden());
    empty.setReadOnly(false);
    EXPECT_TRUE(empty.isHidden()) << "editing does not bring the area back";
}

TEST(WorkReportSinkTest, ReportsPercentagesAndTheEnd)
{
    UploadRecord record;
    QList<int> percents;
    int ends = 0;
    WorkReportSink sink(&record, [&](int percent) { percents.append(percent); }, [&] { ++ends; });
    FileTransferSink& transfer = sink;
    // A total of 0 produces no percentage, so no division by zero is reported.
    transfer.response(0, 0);
    // 50 of 200 gives 25.
    transfer.response(50, 200);
    // Both values exceed the range of int, and 3000000000 of 4000000000 must still give 75.
    transfer.response(3000000000LL, 4000000000LL);
    // finished reports 100, stores the code in the record and calls the end callback once.
    transfer.finished(UploadDone, QString());
    EXPECT_EQ(percents, (QList<int>{25, 75, 100}));
    EXPECT_EQ(record.code, UploadDone);
    EXPECT_EQ(ends, 1);

    // A later finished still overwrites the record's code but reports no further percentage.
    transfer.finished(UploadFailed, QString());
    EXPECT_EQ(record.code, UploadFailed);
    EXPECT_EQ(percents.size(), 3);
}

TEST(SelectMemberTest, DoneNeedsSomebodyPicked)
{
    DialogDriver driver;
    ProjectMember zhang;
    zhang.uin = QStringLiteral("1001");
    zhang.name = QStringLiteral("张三");
    zhang.jobType = QStringLiteral("施工员");
    ProjectMember li;
    li.uin = QStringLiteral("1002");
    li.name = QStringLiteral("李四");
    li.jobType = QStringLiteral("安全员");

    SelectMember nobody(nullptr);
    nobody.setMembersAndSelection({{zhang, false}, {li, false}});
    nobody.show();
    // With no member ticked, done shows a banner and leaves the dialog open.
    nobody.onDone();
    EXPECT_EQ(driver.banners, QStringList{QStringLiteral("请选择成员!")});
    EXPECT_TRUE(nobody.isVisible());

    SelectMember picked(nullptr);
    picked.setMembersAndSelection({{zhang, false}, {li, true}});
    picked.show();
    // selectedMembers holds only the ticked entries, so just the member with uin 1002.
    ASSERT_EQ(picked.selectedMembers().size(), 1);
    EXPECT_EQ(picked.selectedMembers().first().uin, QStringLiteral("1002"));
    picked.onDone();
    EXPECT_EQ(picked.result(), QDialog::Accepted);
}

} // namespace
