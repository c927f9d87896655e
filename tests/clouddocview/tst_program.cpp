// The test program's window end to end, against the fake backend and the fake
// object store: uploads, downloads, a restart in the middle of an upload, and
// the program itself started with a project of its own.
#include "BrowserHost.h"
#include "TestCloudDocView.h"

#include "QtPrinters.h"
#include "WaitUntil.h"
#include "details/TransferListFile.h"

#include "ICloudDocService.h"
#include "QSettingsWrapper.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace viewtest;

namespace {

// Registered during static initialisation, so the environment is set up before any test in this
// file runs, and its backend, object store and folder are then shared by every test here.
auto* const environment = ::testing::AddGlobalTestEnvironment(new BrowserEnvironment);

fake::FakeBackend& backend()
{
    return BrowserEnvironment::backend();
}

fake::FakeObjectStore& store()
{
    return BrowserEnvironment::store();
}

// Random bytes make any misplaced, repeated or missing part show up when the stored or downloaded
// content is compared byte for byte with the original.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// All scratch files live under "program/" in the shared environment folder; each test uses its own
// subfolder, so files from one test never stand in for another's.
QString scratch(const QString& relative)
{
    return BrowserEnvironment::folder().filePath("program/" + relative);
}

// The test program's window for one project and user, shown.
std::unique_ptr<BrowserHost> openWindow(const QString& project, const QString& user, const QList<CloudFile>& files)
{
    // The reply is set before the window is built, so the window's first file list holds exactly
    // these files.
    backend().setReply(CmdFileList, fileListReply(files));
    // The factory lambda captures nothing, so project and user reach it through these statics;
    // each call overwrites them, and only the most recent window's values are kept.
    static QString s_project, s_user;
    s_project = project;
    s_user = user;
    auto host = std::make_unique<BrowserHost>([](QWidget* parent) {
        auto* window = new TestCloudDocView(s_project, s_user, QStringLiteral("一号楼"), parent);
        return window->browser();
    });
    // The refresh button is only checked for being enabled, and the window is returned once it is;
    // when the wait times out, the failure is recorded and the window is still returned.
    EXPECT_TRUE(waitUntil([&] { return host->refreshButton()->isEnabled(); }));
    return host;
}

QPushButton* rowButton(BrowserHost& host, int row, const char* name)
{
    // Column 4 of a transfer row holds the row's button frame; buttons are found by object name,
    // such as "TransferOperatorFrame_m_start".
    return host.transfers()->cellWidget(row, 4)->findChild<QPushButton*>(QString::fromLatin1(name));
}

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend and store outlive each test, so their replies, recorded operations and
        // injected failures are reset here; objects already put into the store are not removed by
        // these calls.
        BrowserEnvironment::resetBackend();
        store().clearOperations();
        store().clearFailures();
    }
};

TEST_F(ProgramTest, AnUploadIsStoredWholeRegisteredAndListed)
{
    std::unique_ptr<BrowserHost> window = openWindow("project-up", "30001", {});
    const QByteArray content = randomBytes(700000);
    const QString path = scratch("upload/现场照片.jpg");
    ASSERT_TRUE(writeFile(path, content));
    // The recording shell answers the window's open-file dialog with the queued path, so clicking
    // "上传文件" uploads that file without user input.
    RecordingShell shell;
    shell.filesToOpen << QStringList{path};
    QTest::mouseClick(window->button("上传文件"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window->transferRows() == QStringList{"现场照片.jpg 已完成"}; }))
        << window->transferRows().join(", ").toStdString();

    // The object key is derived from the file itself, so the test can recompute it and fetch what
    // the store holds under it.
    const QString key = fileObjectKey(path);
    EXPECT_EQ(store().object(key.toUtf8()), content);
    ASSERT_EQ(backend().requests(CmdRegisterFile).size(), 1);
    EXPECT_EQ(backend().requests(CmdRegisterFile).first().args(),
              (QStringList{"project-up", "现场照片.jpg", "4", key, "700000", "0", "0"}));
    EXPECT_EQ(window->tableNames(), QStringList{"现场照片.jpg"});
    EXPECT_FALSE(window->placeholder()->isVisible());
    // The list button's text stacks one character per line, separated by "\r\n".
    EXPECT_EQ(window->transferListButton()->text(), "上\r\n传\r\n成\r\n功");
}

TEST_F(ProgramTest, ADownloadGivesTheSameBytes)
{
    const QByteArray content = randomBytes(500000);
    // The object is placed under the same key as the listed file's url, so the download fetches
    // these bytes.
    store().putObject("file/drawing-7", content);
    CloudFile drawing;
    drawing.name = QStringLiteral("结构图.dwg");
    drawing.fileId = QStringLiteral("f7");
    drawing.url = QStringLiteral("file/drawing-7");
    drawing.size = content.size();
    std::unique_ptr<BrowserHost> window = openWindow("project-down", "30002", {drawing});
    const QString target = scratch("download/结构图.dwg");
    QDir().mkpath(scratch("download"));
    RecordingShell shell;
    // The save dialog is answered with the target path, into whose folder the download is written.
    shell.saveAnswers << target;
    window->selectRows({"结构图.dwg"});
    QTest::mouseClick(window->button("下载"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window->transferRows() == QStringList{"结构图.dwg 已完成"}; }));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
    // The ".kx" file beside the target must be gone once the download has finished.
    EXPECT_FALSE(QFile::exists(target + ".kx"));
}

TEST_F(ProgramTest, AnUploadCutShortByClosingResumesWithTheMissingPartsOnly)
{
    const QByteArray content = randomBytes(1000000); // five parts
    const QString path = scratch("resume/进度计划.xlsx");
    ASSERT_TRUE(writeFile(path, content));
    // Part 3 is held at the store for 1500 ms, so the window can be closed while that part is
    // still in flight.
    store().delayPart(3, 1500);
    {
        std::unique_ptr<BrowserHost> window = openWindow("project-resume", "30003", {});
        RecordingShell shell;
        shell.filesToOpen << QStringList{path};
        QTest::mouseClick(window->button("上传文件"), Qt::LeftButton);
        // The window is closed, by leaving this scope, only once part 3 has reached the store.
        ASSERT_TRUE(store().waitForPart(3, 10000));
        // Closing pauses the upload and keeps the list; the upload reports
        // its pause after the window has gone.
    }
    // Spinning for 1800 ms, longer than the 1500 ms delay, lets part 3 complete and the upload
    // report its pause after the window is gone.
    spin(1800);
    store().clearFailures();
    ASSERT_EQ(store().openUploads().size(), 1);
    // One multipart upload stays open with parts 1 to 3; with five parts, the resumed run must
    // send only 4 and 5.
    EXPECT_EQ(store().storedParts(store().openUploads().first()), (QList<int>{1, 2, 3}));

    QVector<FileInfo> saved;
    // The list kept for user 30003 holds the single row, and that row is paused.
    readTransferList(*openTransferList("30003"), saved);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().transStatus, TransPaused);

    // Operations are cleared so that what follows counts only the resumed run.
    store().clearOperations();
    std::unique_ptr<BrowserHost> window = openWindow("project-resume", "30003", {});
    ASSERT_EQ(window->transfers()->rowCount(), 1);
    QPushButton* start = rowButton(*window, 0, "TransferOperatorFrame_m_start");
    ASSERT_FALSE(start->isHidden());
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return window->transferRows() == QStringList{"进度计划.xlsx 已完成"}; }))
        << window->transferRows().join(", ").toStdString();
    EXPECT_EQ(store().uploadedPartNumbers(), (QList<int>{4, 5}));
    // No Initiate operation shows that the resume reused the open upload instead of starting a new
    // one.
    EXPECT_TRUE(store().operations(fake::FakeObjectStore::Operation::Initiate).isEmpty());
    EXPECT_EQ(store().object(fileObjectKey(path).toUtf8()), content);
    EXPECT_EQ(backend().requests(CmdRegisterFile).size(), 1);
}

// The store fails in the middle of an upload, and the content host is away
// during a download: both rows say so and offer "开始" (and "全部开始");
// started again once the servers answer, the upload sends only the parts the
// store lacks and is registered once, the download gives the whole file.
TEST_F(ProgramTest, FailedTransfersStartAgainFromTheirRows)
{
    const QByteArray uploaded = randomBytes(1000000); // five parts
    const QString source = scratch("again/钢筋验收.pdf");
    ASSERT_TRUE(writeFile(source, uploaded));
    const QByteArray drawing = randomBytes(300000);
    store().putObject("file/drawing-again", drawing);
    CloudFile file;
    file.name = QStringLiteral("平面图.dwg");
    file.fileId = QStringLiteral("f-again");
    file.url = QStringLiteral("file/drawing-again");
    file.size = drawing.size();
    std::unique_ptr<BrowserHost> window = openWindow("project-again", "30020", {file});

    // Part 3 fails with 503, so only parts 1 and 2 are stored before the upload fails.
    store().failPart(3, 503);
    RecordingShell shell;
    shell.filesToOpen << QStringList{source};
    QTest::mouseClick(window->button("上传文件"), Qt::LeftButton);
    // Listening and then closing yields a local port on which nothing listens, so the download's
    // connection fails.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    BrowserEnvironment::setBucketAddress(QStringLiteral("http://127.0.0.1:%1/bucket").arg(closed.serverPort()));
    closed.close();
    const QString target = scratch("again/download/平面图.dwg");
    QDir().mkpath(scratch("again/download"));
    shell.saveAnswers << target;
    window->selectRows({"平面图.dwg"});
    QTest::mouseClick(window->button("下载"), Qt::LeftButton);
    // The download was added last and new rows go on top, so it comes first.
    const QStringList failed{"平面图.dwg 下载失败", "钢筋验收.pdf 上传失败"};
    ASSERT_TRUE(waitUntil([&] { return window->transferRows() == failed; }, 15000))
        << window->transferRows().join(", ").toStdString();
    EXPECT_FALSE(rowButton(*window, 0, "TransferOperatorFrame_m_start")->isHidden());
    EXPECT_FALSE(rowButton(*window, 1, "TransferOperatorFrame_m_start")->isHidden());
    auto* startAll = window->panel()->findChild<QPushButton*>("TransferListFrame_allStart");
    EXPECT_TRUE(startAll->isEnabled());
    // A failed upload is never registered with the backend.
    EXPECT_TRUE(backend().requests(CmdRegisterFile).isEmpty());

    store().clearFailures();
    store().clearOperations();
    // The bucket address is restored to the store's own before everything is started again.
    BrowserEnvironment::setBucketAddress(store().bucketAddress());
    QTest::mouseClick(startAll, Qt::LeftButton);
    const QStringList done{"平面图.dwg 已完成", "钢筋验收.pdf 已完成"};
    ASSERT_TRUE(waitUntil([&] { return window->transferRows() == done; }, 15000))
        << window->transferRows().join(", ").toStdString();
    EXPECT_TRUE(store().operations(fake::FakeObjectStore::Operation::Initiate).isEmpty());
    // Parts 1 and 2 survived the failure, so only 3, 4 and 5 are sent, under the same upload.
    EXPECT_EQ(store().uploadedPartNumbers(), (QList<int>{3, 4, 5}));
    EXPECT_EQ(store().object(fileObjectKey(source).toUtf8()), uploaded);
    EXPECT_EQ(backend().requests(CmdRegisterFile).size(), 1);
    QFile downloaded(target);
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_EQ(downloaded.readAll(), drawing);
}

// Bytes this thread has read through the system so far (files and sockets).
qint64 bytesReadByThisThread()
{
    // Linux only: this is a per-thread counter in procfs. Elsewhere the open fails and -1 is
    // returned, which the caller rejects.
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = io.readAll().split('\n');
    for (const QByteArray& line : lines) {
        // The prefix "rchar:" is 6 characters long, so mid(6) leaves only the number.
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Parts a paused upload sent wait at the store; giving the row up aborts the
// upload there, under the key and id kept for the row at the pause, and
// forgets them, whatever became of the file since: the window's thread does
// not read it. A row kept by an older version has an id without its key, and
// the key of a damaged list is not of our shape: no abort names such a key;
// the upload is aborted under the key of its file instead, read elsewhere.
TEST_F(ProgramTest, GivingUpAPausedUploadAbortsItAtTheStore)
{
    enum Change { Unchanged, NewTime, Deleted, Rewritten, IdAlone, KeyDamaged };
    // The kept key "file/<hash><tail>" made into another.
    using Damage = QString (*)(const QString& hash, const QString& tail);
    // Each case uses its own user, so kept lists and scratch folders never mix between cases.
    const struct
    {
        const char* name;
        const char* user;
        Change change;
        Damage damage;
    } cases[] = {
        {"key known", "30005", Unchanged, nullptr},
        {"new time on the file, its key no longer cached", "30006", NewTime, nullptr},
        {"file deleted", "30007", Deleted, nullptr},
        {"file rewritten with other content", "30008", Rewritten, nullptr},
        {"id kept without its key", "30009", IdAlone, nullptr},
        {"key of another shape", "30010", KeyDamaged,
         [](const QString&, const QString& tail) { return "file/report-final" + tail; }},
        {"key of another prefix", "30011", KeyDamaged,
         [](const QString& hash, const QString& tail) { return "dump/" + hash + tail; }},
        {"key too long", "30012", KeyDamaged,
         [](const QString& hash, const QString& tail) { return "file/" + hash + tail + QString(300, 'x'); }},
        {"key with a control character", "30013", KeyDamaged,
         [](const QString& hash, const QString&) { return "file/" + hash + ".do" + QChar(1) + "cx"; }},
        {"key with dot segments", "30014", KeyDamaged,
         [](const QString& hash, const QString& tail) { return "file/../../other-bucket/" + hash + tail; }},
        {"key of another bucket", "30015", KeyDamaged,
         [](const QString& hash, const QString& tail) { return "/other-bucket/file/" + hash + tail; }},
    };
    // With 1000000 bytes, a read of the whole file on the window's thread would exceed the
    // 500000-byte limit checked below.
    const int size = 1000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().clearFailures();
        store().clearOperations();
        std::unique_ptr<BrowserHost> window = openWindow("project-giveup", c.user, {});
        const QString path = scratch(QStringLiteral("giveup-%1/施工日志.docx").arg(c.user));
        ASSERT_TRUE(writeFile(path, randomBytes(size)));
        // Part 2 is held for 1000 ms, so the pause comes while parts are already waiting at the
        // store.
        store().delayPart(2, 1000);
        RecordingShell shell;
        shell.filesToOpen << QStringList{path};
        QTest::mouseClick(window->button("上传文件"), Qt::LeftButton);
        ASSERT_TRUE(store().waitForPart(2, 10000));
        QTest::mouseClick(rowButton(*window, 0, "TransferOperatorFrame_m_pause"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return window->transferRows() == QStringList{"施工日志.docx 已暂停"}; }))
            << window->transferRows().join(", ").toStdString();
        // The last Initiate gives the key and upload id that the abort must name, whatever is
        // changed afterwards.
        const fake::FakeObjectStore::Operation initiated =
            store().operations(fake::FakeObjectStore::Operation::Initiate).last();
        ASSERT_TRUE(store().openUploads().contains(initiated.uploadId));
        const QString transferConfig = BrowserEnvironment::folder().filePath("transferConfig");
        // The pause must have left at least one entry in transferConfig, since the cases below
        // edit that entry.
        ASSERT_TRUE(QSettings(transferConfig, QSettings::IniFormat).allKeys().size() > 0);
        switch (c.change) {
        case Unchanged:
            break;
        case NewTime: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Setting the modification time an hour back keeps the content the same but changes
            // the time on the file.
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
            break;
        }
        case Deleted:
            ASSERT_TRUE(QFile::remove(path));
            break;
        case Rewritten:
            ASSERT_TRUE(writeFile(path, randomBytes(size)));
            break;
        case IdAlone:
        case KeyDamaged: {
            QSettings config(transferConfig, QSettings::IniFormat);
            const QStringList keys = config.allKeys().filter("/objectKey");
            ASSERT_EQ(keys.size(), 1);
            // Exactly one "/objectKey" entry exists, and it holds the initiated key, so the edit
            // below reaches the row's own key.
            ASSERT_EQ(config.value(keys.first()).toByteArray(), initiated.key);
            if (c.change == IdAlone)
                config.remove(keys.first());
            else
                config.setValue(keys.first(), c.damage(QString::fromLatin1(initiated.key.mid(5, 32)), ".docx"));
            break;
        }
        }
        store().clearFailures();
        store().clearOperations();

        DialogWatcher watcher;
        // The confirmation box raised by giving up is answered yes.
        watcher.queueAnswers({true});
        const qint64 readBefore = bytesReadByThisThread();
        ASSERT_GE(readBefore, 0);
        QTest::mouseClick(rowButton(*window, 0, "TransferOperatorFrame_m_giveup"), Qt::LeftButton);
        // The row goes at the click itself, before the store has seen the abort.
        EXPECT_EQ(window->transfers()->rowCount(), 0);
        ASSERT_TRUE(waitUntil([&] { return !store().openUploads().contains(initiated.uploadId); }));
        // Less than half the file may be read on this thread, which rules out hashing or reading
        // the file here to find its key.
        EXPECT_LT(bytesReadByThisThread() - readBefore, size / 2) << "the file was read on the window's thread";
        // In every case, damaged or not, the only operation is one Abort under the initiated key
        // and id, answered 204.
        EXPECT_EQ(store().operationLines(),
                  QStringList{fake::FakeObjectStore::lineOf(fake::FakeObjectStore::Operation::Abort, initiated.key,
                                                            initiated.uploadId, 204)});
        // Giving up must eventually remove every entry kept for the row in transferConfig.
        EXPECT_TRUE(waitUntil([&] { return QSettings(transferConfig, QSettings::IniFormat).allKeys().isEmpty(); }));
    }
}

TEST_F(ProgramTest, SevenUploadsRunFiveAtATime)
{
    std::unique_ptr<BrowserHost> window = openWindow("project-seven", "30004", {});
    QStringList files;
    for (int i = 0; i < 7; ++i) {
        files << scratch(QStringLiteral("seven/file%1.txt").arg(i));
        ASSERT_TRUE(writeFile(files.last(), "content " + QByteArray::number(i)));
    }
    // Holding part 1 for 700 ms keeps the first five uploads running while the counts are checked
    // right after the click.
    store().delayPart(1, 700);
    RecordingShell shell;
    shell.filesToOpen << files;
    QTest::mouseClick(window->button("上传文件"), Qt::LeftButton);
    EXPECT_EQ(window->panel()->runningUploadCount(), 5);
    // Newest rows go on top, so the last two files, beyond the fifth, head the list as waiting.
    EXPECT_EQ(window->transferRows().mid(0, 2), (QStringList{"file6.txt 上传等待", "file5.txt 上传等待"}));
    ASSERT_TRUE(waitUntil([&] { return window->transferRows().filter("已完成").size() == 7; }, 20000))
        << window->transferRows().join(", ").toStdString();
    // At least seven, not exactly seven, because the store keeps objects put there by other tests.
    EXPECT_EQ(store().objectKeys().size() >= 7, true);
    EXPECT_EQ(backend().requests(CmdRegisterFile).size(), 7);
    EXPECT_EQ(window->tableNames().size(), 7);
}

// An X server of the test's own (Xvfb on a free display), for what differs
// on X11 from the offscreen platform.
class XServer
{
public:
    XServer()
    {
        // Without an Xvfb executable, the display stays empty and no process is started.
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        // "-displayfd 1": the server picks a free display and writes its number.
        m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        QByteArray number;
        // Output is gathered until a full line arrives, or until 15 seconds pass with nothing more
        // to read.
        while (!number.endsWith('\n') && m_server.waitForReadyRead(15000))
            number += m_server.readAllStandardOutput();
        if (!number.trimmed().isEmpty())
            m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~XServer()
    {
        // The server is terminated and waited on for up to 5 s, so no Xvfb outlives the test.
        m_server.terminate();
        m_server.waitForFinished(5000);
    }
    // Empty when no server could be started.
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

TEST_F(ProgramTest, TheProgramListsTheProjectItIsGiven)
{
    // A backend and a program folder of its own: the fake backend serves one
    // connection at a time.
    fake::FakeBackend programBackend;
    ASSERT_TRUE(programBackend.start());
    QTemporaryDir programFolder;
    ASSERT_TRUE(programFolder.isValid());
    // The client config is written into this folder, and KX_PROGRAM_DIR below points the program
    // at it, so it talks to this backend.
    ASSERT_TRUE(programBackend.writeClientConfig(programFolder.path()));
    const QString program = QStringLiteral(KX_TEST_CLOUDDOCVIEW_PROGRAM);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KX_PROGRAM_DIR", programFolder.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    QProcess refused;
    refused.setProcessEnvironment(environment);
    // A user given as a path rather than a single folder name must make the program exit with code
    // 2 and say why on stderr.
    refused.start(program, {"--user", "../elsewhere"});
    ASSERT_TRUE(refused.waitForFinished(15000));
    EXPECT_EQ(refused.exitCode(), 2);
    EXPECT_TRUE(refused.readAllStandardError().contains("single folder name"));

    // On X11, where the platform takes "--name" for itself unless the
    // program reads it first.
    XServer x11;
    // Without Xvfb, the failure is recorded and the run goes on with the offscreen platform, so
    // the rest is still checked.
    if (x11.display().isEmpty()) {
        ADD_FAILURE() << "no X server (Xvfb) could be started";
    } else {
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("DISPLAY", x11.display());
    }
    QProcess shown;
    shown.setProcessEnvironment(environment);
    shown.start(program, {"--project", "project-cli", "--user", "40001", "--name", "命令行"});
    ASSERT_TRUE(shown.waitForStarted(15000));
    // The program is started with a project only if it asks for that project's file list within 20
    // s.
    const bool listed = programBackend.waitForRequests(1, 20000, CmdFileList);
    QByteArray said;
    // The program's first stdout line is its self-description; reading stops at the first newline
    // or after 15 s of silence.
    while (!said.contains('\n') && shown.waitForReadyRead(15000))
        said += shown.readAllStandardOutput();
    // The process is killed before any assertion, so a failed check leaves no program running.
    shown.kill();
    shown.waitForFinished(5000);
    ASSERT_TRUE(listed) << shown.readAllStandardError().right(2000).toStdString();
    const fake::Request request = programBackend.requests(CmdFileList).first();
    EXPECT_EQ(request.args(), QStringList{"project-cli"});
    // The numeric user argument is sent as the request's uin.
    EXPECT_EQ(request.uin, 40001u);
    EXPECT_EQ(said.trimmed().toStdString(), "TestCloudDocView: project \"project-cli\" (命令行) for user \"40001\"");
}

} // namespace
