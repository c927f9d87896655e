// Uploads against the fake object store: what is stored, what is sent, and
// how pause, cancel, resume and every kind of refusal end.
#include "CloudTestSupport.h"
#include "UploadTestEnvironment.h"

#include "details/CloudLog.h"
#include "details/TransferConfig.h"
#include "objectstore/RequestTimeLimits.h"

#include "HttpTestSupport.h"
#include "ICloudDocService.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <atomic>
#include <memory>

namespace {

// Registers the shared environment with gtest, which takes ownership of it; the variable exists
// only so the call runs during static initialization, before any test, and the environment's
// store() and folder() serve every test below.
auto* const environment = ::testing::AddGlobalTestEnvironment(new UploadTestEnvironment);

using Operation = fake::FakeObjectStore::Operation;
using fake::FakeObjectStore;
using Service = std::unique_ptr<ICloudDocService, IBaseReleaser>;

// Deleter for Controller: a controller handed out by the service is released through its own
// release() at the end of the holder's scope instead of being deleted.
struct ControllerReleaser
{
    void operator()(FileTransferController* controller) const
    {
        if (controller)
            controller->release();
    }
};
using Controller = std::unique_ptr<FileTransferController, ControllerReleaser>;

// One fake store is shared by all tests in this file, so its failures, delays and recorded
// operations outlive a test; SetUp clears them before each one.
fake::FakeObjectStore& store() { return UploadTestEnvironment::store(); }

// Keeps only each operation's kind, in the order the store recorded them, so a test can compare
// the sequence of requests without their ids or statuses.
QList<Operation::Kind> kindsOf(const QList<Operation>& operations)
{
    QList<Operation::Kind> kinds;
    for (const Operation& operation : operations)
        kinds.append(operation.kind);
    return kinds;
}

// Opens the resume file transferConfig in the program folder as INI on each call and reads
// "<group>/uploadId"; a missing entry gives an empty string.
QString storedId(const QString& group)
{
    QSettings config(UploadTestEnvironment::folder().filePath("transferConfig"), QSettings::IniFormat);
    return config.value(group + "/uploadId").toString();
}

// Unlike storedId, this tells an absent entry from one whose value is empty, so a test can check
// that a group was removed and not just cleared.
bool hasStoredGroup(const QString& group)
{
    QSettings config(UploadTestEnvironment::folder().filePath("transferConfig"), QSettings::IniFormat);
    return config.contains(group + "/uploadId");
}

// Shorter request time limits while it lives.
class ShortTimeLimits
{
public:
    explicit ShortTimeLimits(int wholeBaseMs)
        : m_saved(RequestTimeLimits::current())
    {
        // Only the whole-request base time changes; every other limit keeps its current value.
        RequestTimeLimits limits = m_saved;
        limits.wholeBaseMs = wholeBaseMs;
        RequestTimeLimits::setCurrent(limits);
    }
    // Restoring in the destructor puts the saved limits back even when an ASSERT leaves the test
    // body early.
    ~ShortTimeLimits() { RequestTimeLimits::setCurrent(m_saved); }

private:
    RequestTimeLimits m_saved;
};

// The longest line of a log.
int longestLine(const QString& log)
{
    // Splits on '\n' only and counts QChar units, so the result is the width of the widest logged
    // line; an empty log gives 0.
    int longest = 0;
    for (const QString& line : log.split(QLatin1Char('\n')))
        longest = qMax(longest, line.size());
    return longest;
}

class UploadTest : public ::testing::Test
{
protected:
    // Runs before each test, and is called again by hand for each case of the looped tests: stale
    // failures and operations go, the client settings are written without overrides (undoing a
    // previous case's wrong secret or key id), and a new service replaces the old one.
    void SetUp() override
    {
        store().clearFailures();
        store().clearOperations();
        ASSERT_TRUE(store().writeClientSettings(UploadTestEnvironment::folder().path()));
        m_service.reset(createCloudFileService("10001", "project-1"));
    }

    // A file of its own for each test (its content names its object).
    QString makeFile(const QString& name, int size)
    {
        // Each test writes under files/<test name>/, so equal file names in different tests never
        // share a path.
        const QString path = UploadTestEnvironment::folder().filePath(
            QStringLiteral("files/%1/%2").arg(::testing::UnitTest::GetInstance()->current_test_info()->name(), name));
        QByteArray content = patternedContent(size);
        // The first min(size, 64) bytes are overwritten with the test name, padded with '.' or cut
        // to that length, so equal sizes in different tests give different content and thus
        // different object keys; size 1 keeps one byte, size 0 changes nothing.
        const int stamp = qMin(size, 64);
        content.replace(0, stamp, QByteArray(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                      .leftJustified(stamp, '.', true));
        EXPECT_TRUE(writeBytes(path, content));
        return path;
    }

    // The returned Controller releases the upload's controller when it leaves scope; an empty
    // group means the upload has no resume group.
    Controller upload(const QString& path, UploadSink& sink, const QString& group = QString())
    {
        return Controller(m_service->uploadFile(nullptr, path, group, &sink));
    }

    // Released through IBaseReleaser when the fixture is destroyed or when SetUp replaces it.
    Service m_service;
};

// 1,000,000 bytes go in five parts of 200,000 each, with one progress report per part; the store
// first lists what it already holds, then takes the parts, is listed once more, and completes.
TEST_F(UploadTest, StoresTheFileInEqualPartsAndReportsEachOne)
{
    const QString path = makeFile("site plan.pdf", 1000000);
    UploadSink sink;
    Controller controller = upload(path, sink);
    ASSERT_TRUE(sink.waitFinished());
    EXPECT_EQ(sink.code(), TransferSucceeded);
    // A finished upload hands back no id, since nothing is left to resume.
    EXPECT_TRUE(sink.uploadId().isEmpty());
    EXPECT_EQ(sink.progress(), (QList<QPair<qint64, qint64>>{
                                   {200000, 1000000}, {400000, 1000000}, {600000, 1000000}, {800000, 1000000},
                                   {1000000, 1000000}}));

    const QByteArray key = fileObjectKey(path).toUtf8();
    EXPECT_TRUE(key.startsWith("file/") && key.endsWith(".pdf"));
    EXPECT_EQ(store().object(key), fileBytes(path));
    EXPECT_EQ(kindsOf(store().operations()),
              (QList<Operation::Kind>{Operation::Initiate, Operation::ListParts, Operation::UploadPart,
                                      Operation::UploadPart, Operation::UploadPart, Operation::UploadPart,
                                      Operation::UploadPart, Operation::ListParts, Operation::Complete}));
    // Parts are numbered from 1 and each is sent exactly once.
    EXPECT_EQ(store().uploadedPartNumbers(), (QList<int>{1, 2, 3, 4, 5}));
    for (const Operation& operation : store().operations())
        EXPECT_EQ(operation.userAgent, QByteArray("kexon"));
    // Its upload was completed (other tests leave theirs open on purpose).
    EXPECT_FALSE(store().openUploads().contains(store().operations(Operation::Initiate).value(0).uploadId));
}

TEST_F(UploadTest, OddSizesEndInTheLastPart)
{
    // Boundary sizes: 204,800 bytes is still expected in one part and 204,801 is the smallest here
    // expected in two; clearing operations each round keeps each size's checks to its own upload.
    for (int size : {1, 204800, 204801}) {
        store().clearOperations();
        const QString path = makeFile(QStringLiteral("odd-%1.bin").arg(size), size);
        UploadSink sink;
        Controller controller = upload(path, sink);
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.code(), TransferSucceeded) << size;
        EXPECT_EQ(store().object(fileObjectKey(path).toUtf8()), fileBytes(path)) << size;
        // The last report always shows the full size as both done and total.
        EXPECT_EQ(sink.progress().last(), qMakePair(qint64(size), qint64(size)));
        EXPECT_EQ(store().uploadedPartNumbers().size(), size > 204800 ? 2 : 1);
    }
}

TEST_F(UploadTest, ListingsArePagedToTheEnd)
{
    // With at most two parts per listing page, the final listing of five parts takes pages
    // starting at markers 0, 2 and 4 (2 + 2 + 1), after the first listing at marker 0 that found
    // nothing.
    store().setListPageLimit(2);
    const QString path = makeFile("paged.bin", 1000000);
    UploadSink sink;
    Controller controller = upload(path, sink);
    ASSERT_TRUE(sink.waitFinished());
    ASSERT_EQ(sink.code(), TransferSucceeded);
    QList<int> markers;
    for (const Operation& listing : store().operations(Operation::ListParts))
        markers.append(listing.marker);
    EXPECT_EQ(markers, (QList<int>{0, 0, 2, 4})) << "one listing before the parts, three pages before completing";
    EXPECT_EQ(store().object(fileObjectKey(path).toUtf8()), fileBytes(path));
}

TEST_F(UploadTest, APartMissingAtTheStoreIsNeverCompleted)
{
    // Part 5 is held for 300 ms so that part 3 can be removed from the store while the upload is
    // still running.
    store().delayPart(5, 300);
    const QString path = makeFile("lost part.bin", 1000000);
    UploadSink sink;
    Controller controller = upload(path, sink);
    ASSERT_TRUE(store().waitForPart(5));
    // The final listing then lacks part 3, so the upload must fail before any Complete is sent.
    store().forgetPart(store().operations(Operation::Initiate).value(0).uploadId, 3);
    ASSERT_TRUE(sink.waitFinished());
    EXPECT_EQ(sink.code(), TransferFailed);
    EXPECT_TRUE(store().operations(Operation::Complete).isEmpty());
    EXPECT_FALSE(store().hasObject(fileObjectKey(path).toUtf8()));
}

TEST_F(UploadTest, PauseDuringAPartEndsAfterIt)
{
    // Holding part 3 for 300 ms lets the pause arrive while that part is in flight.
    store().delayPart(3, 300);
    const QString path = makeFile("paused.bin", 1000000);
    UploadSink sink;
    Controller controller = upload(path, sink);
    ASSERT_TRUE(store().waitForPart(3));
    controller->pause();
    ASSERT_TRUE(sink.waitFinished());
    EXPECT_EQ(sink.code(), TransferPaused);
    const QByteArray uploadId = store().operations(Operation::Initiate).value(0).uploadId;
    EXPECT_EQ(sink.uploadId().toUtf8(), uploadId);
    EXPECT_TRUE(store().openUploads().contains(uploadId));
    // The pause waits for the part in flight: three parts of 200,000 give 600,000, and those three
    // stay stored under the still-open upload.
    EXPECT_EQ(sink.progress().last(), qMakePair(qint64(600000), qint64(1000000)));
    EXPECT_EQ(store().storedParts(uploadId), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(store().operations(Operation::Complete).isEmpty());
}

TEST_F(UploadTest, ResumeSendsOnlyThePartsTheStoreLacks)
{
    store().delayPart(3, 300);
    const QString path = makeFile("resumed.bin", 1000000);
    UploadSink first;
    Controller paused = upload(path, first);
    ASSERT_TRUE(store().waitForPart(3));
    // pauseAndStore writes the upload's id under "row-17" in the resume file, which the storedId
    // check reads back.
    paused->pauseAndStore("row-17");
    ASSERT_TRUE(first.waitFinished());
    ASSERT_EQ(first.code(), TransferPaused);
    EXPECT_EQ(storedId("row-17"), first.uploadId());
    // The first controller is released before the second start uses the same group.
    paused.reset();

    store().clearFailures();
    // Clearing here leaves only the resumed run's requests to check: no Initiate, and only parts 4
    // and 5.
    store().clearOperations();
    UploadSink second;
    Controller resumed = upload(path, second, "row-17");
    ASSERT_TRUE(second.waitFinished());
    EXPECT_EQ(second.code(), TransferSucceeded);
    EXPECT_TRUE(store().operations(Operation::Initiate).isEmpty());
    EXPECT_EQ(store().uploadedPartNumbers(), (QList<int>{4, 5}));
    EXPECT_EQ(second.progress(), (QList<QPair<qint64, qint64>>{{800000, 1000000}, {1000000, 1000000}}));
    EXPECT_EQ(store().object(fileObjectKey(path).toUtf8()), fileBytes(path));
    // After completion the group's entry is removed from the resume file.
    EXPECT_FALSE(hasStoredGroup("row-17")) << "a completed upload's id is dead at the store";
}

// The part's answer would take seconds: the cancel ends the request instead of
// waiting for it (the part is never reported done), and the store is told to
// drop the parts.
TEST_F(UploadTest, CancelEndsThePartInFlightAndAborts)
{
    // Part 2 is held for 5000 ms, so a cancel that waited for its answer would take seconds.
    store().delayPart(2, 5000);
    const QString path = makeFile("cancelled.bin", 300000);
    UploadSink sink;
    Controller controller = upload(path, sink, "row-cancel");
    ASSERT_TRUE(store().waitForPart(2));
    // The id is stored under the group first; the cancel that follows must still leave no group
    // behind.
    controller->pauseAndStore("row-cancel");
    controller->cancel(); // returns once the sink has heard the end
    EXPECT_EQ(sink.finishedCount(), 1);
    EXPECT_EQ(sink.code(), TransferCancelled);
    EXPECT_TRUE(sink.uploadId().isEmpty());
    // Only part 1 of two 150,000-byte parts is reported; part 2 reached the store, so it counts as
    // uploaded, but its answer never came.
    EXPECT_EQ(sink.progress(), (QList<QPair<qint64, qint64>>{{150000, 300000}}));
    EXPECT_EQ(store().uploadedPartNumbers(), (QList<int>{1, 2}));
    // The abort is sent after cancel() returns, so the test waits for it; 204 is the status the
    // fake store gives a successful abort.
    ASSERT_TRUE(store().waitFor([] { return store().operations(Operation::Abort).size() == 1; }));
    EXPECT_EQ(store().operations(Operation::Abort).first().status, 204);
    EXPECT_FALSE(store().openUploads().contains(store().operations(Operation::Initiate).value(0).uploadId));
    EXPECT_FALSE(store().hasObject(fileObjectKey(path).toUtf8()));
    EXPECT_FALSE(hasStoredGroup("row-cancel"));
}

// A paused upload holds its parts at the store until it is completed or
// aborted. Giving it up, through its own controller or through a new start
// with its resume group, aborts it under its kept key and id and forgets
// them, also when its file is gone by then; nothing more is uploaded.
TEST_F(UploadTest, GivingUpAPausedUploadAbortsItAtTheStore)
{
    // Three ways to give up the same kind of paused upload; each case gets its own group name from
    // int(how), 0 to 2.
    enum class GiveUp { OwnController, NewStart, NewStartWithoutFile };
    const struct
    {
        const char* name;
        GiveUp how;
    } cases[] = {
        {"its own controller", GiveUp::OwnController},
        {"a new start", GiveUp::NewStart},
        {"a new start after its file was deleted", GiveUp::NewStartWithoutFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The test body runs once, so each case calls SetUp itself to get a fresh service and
        // cleared store state.
        SetUp();
        const QString group = QStringLiteral("row-giveup-%1").arg(int(c.how));
        store().delayPart(2, 300);
        const QString path = makeFile(QStringLiteral("given up %1.bin").arg(group), 1000000);
        const QByteArray key = fileObjectKey(path).toUtf8();
        UploadSink paused;
        // Started without a group; pauseAndStore(group) attaches the group only when pausing.
        Controller controller = upload(path, paused);
        ASSERT_TRUE(store().waitForPart(2));
        controller->pauseAndStore(group);
        ASSERT_TRUE(paused.waitFinished());
        ASSERT_EQ(paused.code(), TransferPaused);
        const QByteArray uploadId = paused.uploadId().toUtf8();
        ASSERT_TRUE(store().openUploads().contains(uploadId));
        // Cleared so the lines checked below hold only what giving up sent.
        store().clearFailures();
        store().clearOperations();

        if (c.how == GiveUp::OwnController) {
            controller->cancel();
        } else {
            // The paused controller is released before the new start, which then reaches the kept
            // upload only through the group.
            controller.reset();
            if (c.how == GiveUp::NewStartWithoutFile)
                ASSERT_TRUE(QFile::remove(path));
            // A listing the new start asks for is still on its way when the
            // cancel comes, so the cancel is seen before any part.
            store().trickleAnswers(Operation::ListParts, 5);
            // A null sink: the new start reports to no one, and only the paused upload's sink is
            // checked afterwards.
            Controller restarted(m_service->uploadFile(nullptr, path, group, nullptr));
            restarted->cancel();
        }
        ASSERT_TRUE(store().waitFor([] { return !store().operations(Operation::Abort).isEmpty(); }));
        QStringList lines = store().operationLines();
        // A new start may ask which parts the store holds before its cancel
        // reaches it; that asks, and sends nothing.
        const QString listed = FakeObjectStore::lineOf(Operation::ListParts, key, uploadId, 200);
        // Any number of such listings, all answered 200, are dropped before the comparison; after
        // them exactly one abort under the kept key and id must remain.
        while (!lines.isEmpty() && lines.first() == listed)
            lines.removeFirst();
        EXPECT_EQ(lines, QStringList{FakeObjectStore::lineOf(Operation::Abort, key, uploadId, 204)});
        EXPECT_FALSE(store().openUploads().contains(uploadId));
        EXPECT_FALSE(hasStoredGroup(group));
        // Giving up reports no second end to the sink of the upload that paused.
        EXPECT_EQ(paused.finishedCount(), 1);
    }
}

// A 1000-byte upload that has already succeeded is paused with a group afterwards.
TEST_F(UploadTest, PauseAfterTheEndKeepsNoDeadId)
{
    const QString path = makeFile("late pause.bin", 1000);
    UploadSink sink;
    Controller controller = upload(path, sink);
    ASSERT_TRUE(sink.waitFinished());
    ASSERT_EQ(sink.code(), TransferSucceeded);
    controller->pauseAndStore("row-late");
    EXPECT_FALSE(hasStoredGroup("row-late")) << "a later resume would fail on an id the store no longer has";
}

// The store forgot the upload, or the file changed while its upload was
// paused (its content key with it): the kept upload is forgotten and the
// upload starts afresh, once. A changed key is seen without asking the store,
// and the upload kept under the old key is aborted under that key and id; one
// the store does not know is not aborted again.
TEST_F(UploadTest, AKeptUploadThatNoLongerFitsIsAbortedThenStartedAfresh)
{
    // An id the fake store never issued, so listing under it is answered 404.
    const QByteArray deadId = "0000DEADBEEF";
    struct Kept
    {
        QByteArray key;
        QByteArray uploadId;
    };
    struct Case
    {
        const char* name;
        // Leaves an upload under the group; returns the file, and in kept what
        // the abort is to name.
        std::function<QString(const QString& group, Kept& kept)> arrange;
        // listedFirst: a 404 listing under the kept id is the first line expected; abortStatus:
        // the status expected for an abort under the kept key and id.
        bool listedFirst; // the store's listing tells, not the key
        int abortStatus;  // 0: no abort
        bool initiationRefused;
    };
    const Case cases[] = {
        {"forgotten by the store, its key kept",
         [&](const QString& group, Kept& kept) {
             const QString path = makeFile("forgotten.bin", 1000);
             kept = {fileObjectKey(path).toUtf8(), deadId};
             TransferConfig::instance().setUploadId(group, deadId, fileObjectKey(path));
             return path;
         },
         true, 0, false},
        {"forgotten by the store, kept without its key",
         [&](const QString& group, Kept& kept) {
             const QString path = makeFile("forgotten keyless.bin", 1000);
             kept = {fileObjectKey(path).toUtf8(), deadId};
             // Same dead id but with an empty key, so the client cannot compare keys and learns of
             // the loss only from the listing.
             TransferConfig::instance().setUploadId(group, deadId, QString());
             return path;
         },
         true, 0, false},
        {"file edited while paused",
         [this](const QString& group, Kept& kept) {
             const QString path = makeFile("edited.bin", 300000);
             // Part 1 is held for 300 ms so the pause lands while it is in flight and the upload
             // stays open with a real id.
             store().delayPart(1, 300);
             UploadSink paused;
             Controller controller = upload(path, paused);
             EXPECT_TRUE(store().waitForPart(1));
             controller->pauseAndStore(group);
             EXPECT_TRUE(paused.waitFinished());
             EXPECT_EQ(paused.code(), TransferPaused);
             kept = {fileObjectKey(path).toUtf8(), paused.uploadId().toUtf8()};
             EXPECT_TRUE(store().openUploads().contains(kept.uploadId));
             store().clearFailures();
             QByteArray edited = fileBytes(path);
             edited.replace(0, 6, "EDITED");
             // Changing the first bytes and cutting the file to 1000 bytes changes its content
             // key, so the fresh start uploads one part under a new key while the abort names the
             // old key.
             EXPECT_TRUE(writeBytes(path, edited.left(1000)));
             return path;
         },
         false, 204, false},
        {"initiation then refused",
         [&](const QString& group, Kept& kept) {
             const QString path = makeFile("refused afresh.bin", 1000);
             kept = {fileObjectKey(path).toUtf8(), deadId};
             TransferConfig::instance().setUploadId(group, deadId, fileObjectKey(path));
             // The dead id is kept as in the first case, but the fresh initiation that follows
             // will be refused with 403.
             store().refuseInitiate();
             return path;
         },
         true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // One group per case, named after it, so no case sees another's resume entry.
        const QString group = QStringLiteral("row-%1").arg(c.name);
        Kept kept;
        const QString path = c.arrange(group, kept);
        // Cleared after arrange, so the pause in the edited-file case is not part of the expected
        // lines.
        store().clearOperations();
        UploadSink sink;
        Controller controller = upload(path, sink, group);
        ASSERT_TRUE(sink.waitFinished());
        const QByteArray key = fileObjectKey(path).toUtf8();
        // Empty when no Initiate was recorded; it is only used in the success branch.
        const QByteArray newId = store().operations(Operation::Initiate).value(0).uploadId;
        QStringList expected;
        // Expected lines in order: optional 404 listing, optional abort, then either the refused
        // initiation or the full fresh upload of one part.
        if (c.listedFirst)
            expected << FakeObjectStore::lineOf(Operation::ListParts, key, kept.uploadId, 404);
        if (c.abortStatus)
            expected << FakeObjectStore::lineOf(Operation::Abort, kept.key, kept.uploadId, c.abortStatus);
        if (c.initiationRefused) {
            expected << FakeObjectStore::lineOf(Operation::Initiate, key, QByteArray(), 403);
            EXPECT_EQ(sink.code(), TransferFailed);
        } else {
            expected << FakeObjectStore::lineOf(Operation::Initiate, key, newId, 200)
                     << FakeObjectStore::lineOf(Operation::ListParts, key, newId, 200)
                     << FakeObjectStore::lineOf(Operation::UploadPart, key, newId, 200, 1)
                     << FakeObjectStore::lineOf(Operation::ListParts, key, newId, 200)
                     << FakeObjectStore::lineOf(Operation::Complete, key, newId, 200);
            EXPECT_EQ(sink.code(), TransferSucceeded);
            EXPECT_EQ(store().object(key), fileBytes(path));
        }
        // An exact match: no request beyond those listed was sent.
        EXPECT_EQ(store().operationLines(), expected);
        EXPECT_FALSE(store().openUploads().contains(kept.uploadId));
        // In every case, including the failed initiation, the group no longer has an entry.
        EXPECT_FALSE(hasStoredGroup(group)) << "the dead id is forgotten";
    }
}

TEST_F(UploadTest, FilesThatCannotBeUploadedSendNothing)
{
    // Four files the client must refuse before any request: 0 bytes, 2^31 bytes, one byte over
    // 10,000 parts of 204,800 (2,048,000,000 bytes), and a path never written.
    const QString empty = makeFile("empty.txt", 0);
    const QString huge = UploadTestEnvironment::folder().filePath("files/huge.iso");
    ASSERT_TRUE(makeSparseFile(huge, Q_INT64_C(2147483648)));
    // 10001 parts: one more than the store numbers.
    const QString tooManyParts = UploadTestEnvironment::folder().filePath("files/too many parts.iso");
    ASSERT_TRUE(makeSparseFile(tooManyParts, Q_INT64_C(2048000001)));
    const QString missing = UploadTestEnvironment::folder().filePath("files/missing.txt");
    // If any of them were sent it would fail at its first part, but the final check also requires
    // that no request of any kind was made.
    store().failPart(1); // a file sent by mistake stops at its first part
    for (const QString& path : {empty, huge, tooManyParts, missing}) {
        UploadSink sink;
        Controller controller = upload(path, sink);
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.code(), TransferFailed) << path.toStdString();
        EXPECT_TRUE(sink.progress().isEmpty());
    }
    EXPECT_TRUE(store().operations().isEmpty());
    // The two sparse files are removed so later tests do not find them in the folder.
    QFile::remove(huge);
    QFile::remove(tooManyParts);
}

TEST_F(UploadTest, RefusalsOfTheStoreFailTheUpload)
{
    // errorCode: the code the store gives its last recorded answer; storedParts: the parts still
    // held under the first initiated id.
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        QByteArray errorCode;
        QList<int> storedParts;
    };
    // Each case makes the store refuse at a different point: signing, key id, clock, initiation,
    // an unreadable initiation answer (its error code is empty) and part 2, after which part 1
    // stays stored.
    const Case cases[] = {
        {"wrong secret",
         [] { store().writeClientSettings(UploadTestEnvironment::folder().path(),
                                          {{"AccessKeySecret", "kxWrongSecret00000000000000001"}}); },
         "SignatureDoesNotMatch", {}},
        {"unknown key id",
         [] { store().writeClientSettings(UploadTestEnvironment::folder().path(), {{"AccessKeyId", "KXOTHERKEY000001"}}); },
         "InvalidAccessKeyId", {}},
        {"clock far off", [] { store().setClockSkew(20 * 60); }, "RequestTimeTooSkewed", {}},
        {"initiation refused", [] { store().refuseInitiate(); }, "AccessDenied", {}},
        // Not the store's answer as it is: no upload id is read from it.
        {"initiation answered compressed", [] { store().compressAnswers(Operation::Initiate); }, "", {}},
        {"part 2 fails", [] { store().failPart(2); }, "InternalError", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rewriting the settings here undoes the previous case's wrong secret or key id before
        // this case's arrange runs.
        SetUp();
        c.arrange();
        const QString path = makeFile(QStringLiteral("refused %1.bin").arg(c.name), 500000);
        UploadSink sink;
        Controller controller = upload(path, sink);
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.code(), TransferFailed);
        // Asserted, since last() on an empty list would not be valid.
        ASSERT_FALSE(store().operations().isEmpty());
        EXPECT_EQ(store().operations().last().errorCode, c.errorCode);
        EXPECT_EQ(store().storedParts(store().operations(Operation::Initiate).value(0).uploadId), c.storedParts);
        EXPECT_FALSE(store().hasObject(fileObjectKey(path).toUtf8()));
    }
}

// One byte every 50 ms stays above the stall limit (one byte a second), and a
// few hundred bytes would take over ten seconds: each request's whole time is
// bounded instead, and the completion's failure line says why it ended.
TEST_F(UploadTest, AStoreThatDripsItsAnswersCannotHoldTheUpload)
{
    // 300 ms for the whole base time, set for the whole loop and restored when the test ends.
    const ShortTimeLimits limits(300);
    // Initiation is the first request and completion the last, so both ends of an upload are
    // tried.
    for (Operation::Kind kind : {Operation::Initiate, Operation::Complete}) {
        SCOPED_TRACE(kind);
        SetUp();
        LogCapture log;
        // One answer byte every 50 ms.
        store().trickleAnswers(kind, 50);
        UploadSink sink;
        Controller controller = upload(makeFile(QStringLiteral("dripped %1.bin").arg(kind), 1000), sink);
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.code(), TransferFailed);
        EXPECT_TRUE(log.text().contains("Timeout was reached")) << log.text().toStdString();
        if (kind == Operation::Complete)
            EXPECT_TRUE(log.text().contains("eror code:, error_msg ,code0, Timeout was reached"));
    }
}

// The store's texts reach the log cut short and on one line.
TEST_F(UploadTest, StoreTextsAreLoggedShort)
{
    // 23 bytes of "first line\nsecond line " plus 3000 give a 3023-byte message; the code is 3000
    // bytes.
    const QByteArray longMessage = "first line\nsecond line " + QByteArray(3000, 'm');
    const QByteArray longCode = QByteArray(3000, 'C');
    struct Case
    {
        Operation::Kind kind;
        QByteArray code;
        QByteArray message;
        QString expected;
    };
    // The logged message joins its lines with a space and is cut; the 3000-byte code is cut the
    // same way.
    const Case cases[] = {
        {Operation::Complete, "InternalError", longMessage,
         "oss_put_object_from_file failed, eror code:InternalError, error_msg first line second line mmm"},
        {Operation::UploadPart, longCode, "refused", "upload failed at upload part : status 500 CCC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        LogCapture log;
        store().failOperation(c.kind, 500, c.code, c.message);
        UploadSink sink;
        Controller controller = upload(makeFile(QStringLiteral("long texts %1.bin").arg(c.kind), 1000), sink);
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.code(), TransferFailed);
        EXPECT_TRUE(log.text().contains(c.expected)) << log.text().left(2000).toStdString();
        // The cut notes the longer text's full size: for the completion case qMax(13, 3023) gives
        // "... (3023 bytes)", for the part case qMax(3000, 7) gives "... (3000 bytes)".
        EXPECT_TRUE(log.text().contains(QStringLiteral("... (%1 bytes)").arg(qMax(c.code.size(), c.message.size()))));
        // Room for a cut code and a cut message on one line, plus 200 characters of fixed text.
        EXPECT_LT(longestLine(log.text()), 2 * kLoggedServerTextLength + 200);
    }
}

TEST_F(UploadTest, WithoutAStoreConfiguredNothingIsSent)
{
    // An empty endpoint leaves no store configured, and the upload must fail without sending
    // anything.
    ASSERT_TRUE(store().writeClientSettings(UploadTestEnvironment::folder().path(), {{"Endpoint", ""}}));
    UploadSink sink;
    Controller controller = upload(makeFile("unconfigured.bin", 1000), sink);
    ASSERT_TRUE(sink.waitFinished());
    EXPECT_EQ(sink.code(), TransferFailed);
    EXPECT_TRUE(store().operations().isEmpty());
}

TEST_F(UploadTest, TheAccountSecretNeverReachesTheLog)
{
    LogCapture log;
    // Once with the right secret and once with a wrong one, whose refusal is logged; neither
    // secret may appear in the log.
    for (const QString& secret : {store().account().accessKeySecret, QStringLiteral("kxWrongSecret00000000000000001")}) {
        ASSERT_TRUE(store().writeClientSettings(UploadTestEnvironment::folder().path(), {{"AccessKeySecret", secret}}));
        UploadSink sink;
        Controller controller = upload(makeFile("logged " + secret.left(8) + ".bin", 300000), sink);
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_FALSE(log.text().contains(secret));
    }
    EXPECT_TRUE(log.text().contains("SignatureDoesNotMatch")) << "the refusal itself is logged";
    EXPECT_FALSE(log.text().contains("OSS "));
}

TEST_F(UploadTest, ExplicitKeysAndAvatarsNeverTouchTheResumeFile)
{
    // The resume file is removed first, so its absence at the end shows that these uploads never
    // created it.
    QFile::remove(UploadTestEnvironment::folder().filePath("transferConfig"));
    const QString dump = makeFile("0101-1_2_3.dmp", 300000);
    UploadSink dumpSink;
    // Uploads under an explicitly given key instead of a content key.
    Controller dumpUpload(kx_upload_file(dump, "crash_log/pc/20240101/0101-1_2_3.dmp", &dumpSink));
    ASSERT_TRUE(dumpSink.waitFinished());
    EXPECT_EQ(dumpSink.code(), TransferSucceeded);
    EXPECT_EQ(store().object("crash_log/pc/20240101/0101-1_2_3.dmp"), fileBytes(dump));

    const QString picture = makeFile("me.png", 5000);
    UploadSink avatarSink;
    Controller avatarUpload(m_service->uploadAvatar("10001", picture, &avatarSink));
    ASSERT_TRUE(avatarSink.waitFinished());
    EXPECT_EQ(avatarSink.code(), TransferSucceeded);
    // The avatar's key is "head/" plus the upper-case hex MD5 of the user id followed by the
    // account's avatar salt, plus ".png".
    const QByteArray hash = QCryptographicHash::hash("10001" + store().account().avatarSalt.toUtf8(),
                                                     QCryptographicHash::Md5).toHex().toUpper();
    EXPECT_EQ(store().object("head/" + hash + ".png"), fileBytes(picture));

    // Even with an empty group the resume file is not created.
    dumpUpload->pauseAndStore(""); // an empty group is never written
    EXPECT_FALSE(QFileInfo::exists(UploadTestEnvironment::folder().filePath("transferConfig")));
}

// The transfer library would resolve such segments, sending the request to
// another path than the one signed (another bucket, even).
TEST_F(UploadTest, KeysWithEmptyOrDotSegmentsAreRefusedBeforeAnyRequest)
{
    const QString dump = makeFile("0102-1.dmp", 1000);
    // Keys with "..", "." or empty segments, a leading or trailing slash, or consisting of only
    // dots are all refused, and no request reaches the store.
    for (const char* key : {"dump/../../other-bucket/x.dmp", "dump/./x.dmp", "dump//x.dmp", "/x.dmp", "dump/", "..",
                            "."}) {
        SCOPED_TRACE(key);
        UploadSink sink;
        Controller controller(kx_upload_file(dump, QString::fromUtf8(key), &sink));
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.code(), TransferFailed);
    }
    EXPECT_TRUE(store().operations().isEmpty());

    // Dots inside a name are no segment of their own.
    UploadSink sink;
    // Dots inside a segment, including leading ones, are accepted and stored under exactly that
    // key.
    Controller controller(kx_upload_file(dump, "dump/..x/.profile/a..b.dmp", &sink));
    ASSERT_TRUE(sink.waitFinished());
    EXPECT_EQ(sink.code(), TransferSucceeded);
    EXPECT_EQ(store().object("dump/..x/.profile/a..b.dmp"), fileBytes(dump));
}

TEST_F(UploadTest, ReleaseWaitsForTheUploadToEnd)
{
    // Part 1 is held for 300 ms, so release() is called while the upload is still running.
    store().delayPart(1, 300);
    UploadSink sink;
    FileTransferController* controller = m_service->uploadFile(nullptr, makeFile("released.bin", 1000), "", &sink);
    ASSERT_TRUE(store().waitForPart(1));
    // release() blocks until the upload has ended and does not cancel it: the sink hears one
    // successful end.
    controller->release();
    EXPECT_EQ(sink.finishedCount(), 1);
    EXPECT_EQ(sink.code(), TransferSucceeded);
}

TEST_F(UploadTest, ReleaseFromTheFinishedCallIsSafe)
{
    UploadSink sink;
    FileTransferController* controller = nullptr;
    std::atomic<bool> released{false};
    // The finished call releases its own controller on the upload's thread; waitFinished returning
    // with released set shows that this release returned.
    sink.onFinished = [&] {
        controller->release();
        released = true;
    };
    store().delayPart(1, 100); // the controller is stored before the upload can end
    controller = m_service->uploadFile(nullptr, makeFile("self released.bin", 1000), "", &sink);
    ASSERT_TRUE(sink.waitFinished());
    EXPECT_TRUE(released);
    EXPECT_EQ(sink.code(), TransferSucceeded);
}

// The sink's response() runs on the upload thread, which cannot wait for
// itself: the controller is used from there and the upload still ends cleanly.
TEST_F(UploadTest, TheControllerCanBeUsedFromTheProgressCall)
{
    // releasedThere says whether the callback already released the controller, so the test does
    // not release it a second time; parts are those the store received.
    struct Case
    {
        const char* name;
        std::function<void(FileTransferController*)> fromFirstResponse;
        bool releasedThere;
        int code;
        QList<int> parts;
    };
    // Cancelling at the first response leaves only part 1 of three; releasing alone lets the
    // upload go on through all three 200,000-byte parts of 600,000 and succeed.
    const Case cases[] = {
        {"cancel", [](FileTransferController* c) { c->cancel(); }, false, TransferCancelled, {1}},
        {"cancel and release",
         [](FileTransferController* c) {
             c->cancel();
             c->release();
         },
         true, TransferCancelled, {1}},
        {"release", [](FileTransferController* c) { c->release(); }, true, TransferSucceeded, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().clearOperations();
        store().delayPart(1, 100); // the controller is stored before the first response
        UploadSink sink;
        // Atomic because the test thread stores the controller while the upload thread reads it in
        // the callback.
        std::atomic<FileTransferController*> controller{nullptr};
        std::atomic<bool> used{false};
        sink.onResponse = [&] {
            // exchange lets the case's action run on the first response only.
            if (!used.exchange(true))
                c.fromFirstResponse(controller.load());
        };
        controller = m_service->uploadFile(nullptr, makeFile(QStringLiteral("from progress %1.bin").arg(c.name), 600000),
                                           "", &sink);
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.code(), c.code);
        EXPECT_EQ(store().uploadedPartNumbers(), c.parts);
        // A cancel sends an abort after the end; waiting for it keeps it out of the next case's
        // operations.
        if (c.code == TransferCancelled)
            EXPECT_TRUE(store().waitFor([] { return store().operations(Operation::Abort).size() == 1; }));
        if (!c.releasedThere)
            controller.load()->release(); // never waits for the store's answer to the abort
        EXPECT_EQ(sink.finishedCount(), 1);
    }
}

// A content key ends with its file name's tail (from the last "."), so keys
// carry spaces, Chinese characters, "+" and "%" (even one that reads as an
// escape): each is stored under exactly its key and reads back.
TEST_F(UploadTest, KeysWithSpacesChineseAndEscapeLikeCharactersRoundTrip)
{
    struct Case
    {
        const char* name;
        const char* explicitKey; // none: the file's content key
    };
    // The last case has an explicit key with a space, "+" and "%2B"; the others use the content
    // key of a file whose name has one dot.
    const Case cases[] = {
        {"周报.第3期 施工 日志", nullptr},
        {"预算.v2+1", nullptr},
        {"进度.100%完成", nullptr},
        {"图纸.a%20b+c d", nullptr},
        {"0103-1.dmp", "crash_log/pc/20240103/崩溃 转储+1%2B.dmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeFile(QString::fromUtf8(c.name), 300000);
        const QString key = c.explicitKey ? QString::fromUtf8(c.explicitKey) : fileObjectKey(path);
        if (!c.explicitKey)
            EXPECT_TRUE(key.endsWith(QString::fromUtf8(c.name).mid(QString::fromUtf8(c.name).indexOf('.'))));
        UploadSink sink;
        Controller controller(c.explicitKey ? kx_upload_file(path, key, &sink)
                                            : m_service->uploadFile(nullptr, path, QString(), &sink));
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.code(), TransferSucceeded);
        EXPECT_EQ(store().object(key.toUtf8()), fileBytes(path));

        const QString target = UploadTestEnvironment::folder().filePath("downloads/" + QString::fromUtf8(c.name));
        RecordingSink downloaded;
        // Downloading by the same key returns the same bytes, which shows the key was stored as
        // given and not as decoded.
        m_service->complexDownloadFile(key, target, &downloaded, DownloadBounds::kFile);
        ASSERT_TRUE(downloaded.waitFinished());
        EXPECT_EQ(downloaded.code(), TransferSucceeded);
        EXPECT_EQ(fileBytes(target), fileBytes(path));
    }
}

TEST_F(UploadTest, UploadedFilesCanBeDownloadedBack)
{
    // 450,000 bytes, uploaded and then downloaded to a separate file for a byte comparison.
    const QString path = makeFile("read back.xlsx", 450000);
    UploadSink uploaded;
    Controller controller = upload(path, uploaded);
    ASSERT_TRUE(uploaded.waitFinished());
    ASSERT_EQ(uploaded.code(), TransferSucceeded);

    const QString target = UploadTestEnvironment::folder().filePath("downloads/read back.xlsx");
    RecordingSink downloaded;
    m_service->complexDownloadFile(fileObjectKey(path), target, &downloaded, DownloadBounds::kFile);
    ASSERT_TRUE(downloaded.waitFinished());
    EXPECT_EQ(downloaded.code(), TransferSucceeded);
    EXPECT_EQ(fileBytes(target), fileBytes(path));

    const QString picture = makeFile("avatar.png", 3000);
    UploadSink avatar;
    Controller avatarUpload(m_service->uploadAvatar("10002", picture, &avatar));
    ASSERT_TRUE(avatar.waitFinished());
    // An in-out parameter: downloadAvatar replaces the value with the avatar's cache path,
    // UserData/header/<user id>.png in the program folder.
    QString cachePath = "ignored";
    RecordingSink avatarDownload;
    m_service->downloadAvatar("10002", cachePath, 0, &avatarDownload);
    // The path is set when downloadAvatar returns, before the download has finished.
    EXPECT_EQ(cachePath, UploadTestEnvironment::folder().filePath("UserData/header/10002.png"));
    ASSERT_TRUE(avatarDownload.waitFinished());
    EXPECT_EQ(avatarDownload.code(), TransferSucceeded);
    EXPECT_EQ(fileBytes(cachePath), fileBytes(picture));
}

} // namespace
