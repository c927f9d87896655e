// The service against the fake backend (file list, delete, clipboard requests,
// registration of uploads) and the HTTP test server as bucket and content host.
#include "CloudTestSupport.h"

#include "FakeBackend.h"
#include "HttpTestSupport.h"
#include "ProcessReads.h"
#include "ProjectBoard.h"
#include "ICloudDocService.h"
#include "TempProgramFolder.h"
#include "TestHttpServer.h"
#include "WaitUntil.h"
#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSettings>
#include <QThread>

#include <functional>
#include <memory>

namespace {

// The avatar salt written into the settings, also used here to work out the avatar paths a
// download must request.
const char kSalt[] = "kxSaltA#2024";

// One program folder, fake backend and HTTP server for the whole test program. The backend writes
// the client configuration first. The content address is then merged into its config/kexon.
// settings.ini points the bucket at the server's /bucket path and sets the avatar salt. s_current
// is set only once all of this has passed.
class ServiceTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_backend = std::make_unique<fake::FakeBackend>();
        m_http = std::make_unique<TestHttpServer>();
        ASSERT_TRUE(m_folder->isValid() && m_backend->start() && m_http->isListening());
        ASSERT_TRUE(m_backend->writeClientConfig(m_folder->path()));
        // The content address joins the backend's entries in the server configuration.
        QFile kexon(m_folder->filePath("config/kexon"));
        ASSERT_TRUE(kexon.open(QIODevice::ReadOnly));
        // The file is read and rewritten, so the backend's own entries stay next to the added
        // "cdn" entry.
        QJsonObject server = QJsonDocument::fromJson(kexon.readAll()).object();
        kexon.close();
        server.insert("cdn", m_http->url("/cdn/"));
        ASSERT_TRUE(m_folder->writeFile("config/kexon", QJsonDocument(server).toJson()));

        QSettings settings(m_folder->filePath("config/settings.ini"), QSettings::IniFormat);
        settings.beginGroup("ObjectStore");
        settings.setValue("BucketAddress", m_http->url("/bucket"));
        settings.setValue("AvatarSalt", kSalt);
        settings.endGroup();
        s_current = this;
    }

    // The server and the folder are released here, while the application object still exists. The
    // backend is left to the environment's destructor.
    void TearDown() override
    {
        m_http.reset();
        m_folder.reset();
    }

    // Each accessor follows s_current, which is null until SetUp has run to its end.
    static fake::FakeBackend& backend() { return *s_current->m_backend; }
    static TestHttpServer& http() { return *s_current->m_http; }
    static const TempProgramFolder& folder() { return *s_current->m_folder; }

private:
    std::unique_ptr<TempProgramFolder> m_folder;
    std::unique_ptr<fake::FakeBackend> m_backend;
    std::unique_ptr<TestHttpServer> m_http;
    static inline ServiceTestEnvironment* s_current = nullptr;
};

// gtest takes ownership of the environment and runs its SetUp before any test of this program.
auto* const environment = ::testing::AddGlobalTestEnvironment(new ServiceTestEnvironment);

using Service = std::unique_ptr<ICloudDocService, IBaseReleaser>;

fake::FakeBackend& backend() { return ServiceTestEnvironment::backend(); }
TestHttpServer& http() { return ServiceTestEnvironment::http(); }

// Each entry is 2048 bytes, which a record reads as 2.0, with a fixed upload time and a fixed
// creator and job.
pb_prj_t_base_file* addEntry(pb_prj_t_file* list, const std::string& name)
{
    pb_prj_t_base_file* entry = list->add_f_files();
    entry->mutable_f_baseinfo()->set_f_attach_name(name);
    entry->mutable_f_baseinfo()->set_f_attach_url("file/" + name);
    entry->mutable_f_baseinfo()->set_f_attach_size(2048);
    entry->mutable_f_baseinfo()->set_f_attach_uploadtime(1700000000);
    entry->set_f_fid("fid-" + name);
    entry->set_f_cre_name("李工");
    entry->set_f_job_type("监理");
    return entry;
}

// The declared count is set apart from the entries, so a test can declare more or fewer files than
// the reply holds. result becomes the reply's code.
fake::Reply fileListReply(const QStringList& names, int count, int result = 0)
{
    pb_clt_t_user reply;
    pb_prj_t_file* list = reply.mutable_f_prj_files();
    for (const QString& name : names)
        addEntry(list, name.toStdString());
    list->set_f_files_cnt(count);
    return fake::Reply::message(reply, result);
}

// What a file-list callback received, from the connection's thread.
struct ListResult
{
    // The callback writes from the connection's thread while the test reads from its own, so every
    // field is read and written under this lock.
    QMutex lock;
    bool called = false;
    int code = -1;
    QStringList names;
    // Starts true, so a callback that never ran fails a check that it ran off the caller's thread.
    bool onCallerThread = true;

    // The lambda holds this, so the ListResult must outlive the callback; each test waits on it
    // before it leaves scope.
    ICloudDocService::FileListCallback callback()
    {
        return [this](const std::vector<DVNFileInfo>& files, int replyCode) {
            QMutexLocker guard(&lock);
            for (const DVNFileInfo& file : files)
                names << file.name;
            code = replyCode;
            onCallerThread = QThread::currentThread() == qApp->thread();
            called = true;
        };
    }

    // Polls under the lock until the callback has run; waitUntil's result tells whether it did in
    // time.
    bool wait()
    {
        return waitUntil([this] {
            QMutexLocker guard(&lock);
            return called;
        });
    }
};

QStringList lastArgs(int command)
{
    const QList<fake::Request> requests = backend().requests(command);
    return requests.isEmpty() ? QStringList{"<none>"} : requests.last().args();
}

class ServiceTest : public ::testing::Test
{
protected:
    // Each test starts from no recorded backend requests and no requests on the HTTP server.
    void SetUp() override
    {
        backend().clear();
        http().clearRequests();
    }

    // Writes the file under files/ in the program folder. EXPECT is used because ASSERT cannot
    // return from a function that gives a value.
    QString makeFile(const QString& name, const QByteArray& content)
    {
        const QString path = ServiceTestEnvironment::folder().filePath("files/" + name);
        EXPECT_TRUE(writeBytes(path, content));
        return path;
    }
};

// ------------------------------------------------------------------ file list

TEST_F(ServiceTest, FileListArrivesOnTheConnectionsThread)
{
    backend().setReply(CmdFileList, fileListReply({"a.pdf", "b.dwg", "c.xlsx"}, 3));
    Service service(createCloudFileService("10001", "project-1"));
    ListResult result;
    ASSERT_TRUE(service->enumFileInfos(result.callback()));
    ASSERT_TRUE(result.wait());
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.names, (QStringList{"a.pdf", "b.dwg", "c.xlsx"}));
    EXPECT_FALSE(result.onCallerThread);
    // The file list request carries the project as its only argument and the user id as its uin.
    EXPECT_EQ(lastArgs(CmdFileList), QStringList{"project-1"});
    EXPECT_EQ(backend().requests(CmdFileList).last().uin, 10001u);
}

TEST_F(ServiceTest, FileListTakesWhatTheReplyHolds)
{
    struct Case
    {
        fake::Reply reply;
        int code;
        QStringList names;
    };
    // Declared 5 with two entries gives both, 1 gives the first, 0 gives none, and an error code 3
    // comes back with no files.
    const Case cases[] = {
        {fileListReply({"a", "b"}, 5), 0, {"a", "b"}},
        {fileListReply({"a", "b"}, 1), 0, {"a"}},
        {fileListReply({"a"}, 0), 0, {}},
        {fake::Reply::code(3), 3, {}},
    };
    Service service(createCloudFileService("10001", "project-1"));
    for (const Case& c : cases) {
        backend().setReply(CmdFileList, c.reply);
        ListResult result;
        ASSERT_TRUE(service->enumFileInfos(result.callback()));
        ASSERT_TRUE(result.wait());
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.names, c.names);
    }
}

TEST_F(ServiceTest, EachServiceKeepsItsOwnProject)
{
    auto listedProject = [](ICloudDocService* service) {
        ListResult result;
        EXPECT_TRUE(service->enumFileInfos(result.callback()));
        EXPECT_TRUE(result.wait());
        return lastArgs(CmdFileList).value(0);
    };
    Service projectA(createCloudFileService("10001", "project-A"));
    // Empty ids take the current user and project, which the test shows to be those of the service
    // made last. This one follows project-C and user 10002 once that service exists, while
    // projectA keeps its own.
    Service voice(createCloudFileService("", ""));
    EXPECT_EQ(listedProject(voice.get()), "project-A") << "empty ids fall back to the current ones";
    EXPECT_EQ(backend().requests(CmdFileList).last().uin, 10001u);

    Service projectC(createCloudFileService("10002", "project-C"));
    EXPECT_EQ(listedProject(projectA.get()), "project-A") << "a later service does not move an earlier one";
    EXPECT_EQ(backend().requests(CmdFileList).last().uin, 10001u);
    EXPECT_EQ(listedProject(voice.get()), "project-C");
    EXPECT_EQ(backend().requests(CmdFileList).last().uin, 10002u);
}

// ------------------------------------------------------------------ delete and clipboard

TEST_F(ServiceTest, DeleteReturnsTheAnswersCode)
{
    Service service(createCloudFileService("10001", "project-1"));
    for (int code : {0, 2, 7}) {
        backend().setReply(CmdDeleteFile, fake::Reply::code(code));
        // deleteFiles waits for the answer and gives back the backend's code as it is, for 0 and
        // for the error codes alike.
        EXPECT_EQ(service->deleteFiles("fid-42"), code);
        EXPECT_EQ(lastArgs(CmdDeleteFile), (QStringList{"project-1", "fid-42"}));
    }
}

TEST_F(ServiceTest, ClipboardRequestsArePostedWithTheProject)
{
    Service service(createCloudFileService("10001", "project-1"));
    LogCapture log;
    backend().setReply(CmdPasteFiles, fake::Reply::code(4));
    // copy, cut and paste report only that the request was posted: each returns true, and paste's
    // error code 4 shows up only in the log.
    EXPECT_TRUE(service->copy("fid-1"));
    EXPECT_TRUE(service->cut("fid-2"));
    EXPECT_TRUE(service->paste("folder-3"));
    // Paste is posted and not awaited, so the test waits for its request before reading the
    // arguments.
    ASSERT_TRUE(backend().waitForRequests(1, 5000, CmdPasteFiles));
    EXPECT_EQ(lastArgs(CmdCopyFiles), (QStringList{"project-1", "fid-1"}));
    EXPECT_EQ(lastArgs(CmdCutFiles), (QStringList{"project-1", "fid-2"}));
    EXPECT_EQ(lastArgs(CmdPasteFiles), (QStringList{"project-1", "folder-3"}));
    EXPECT_TRUE(backend().requests(CmdDeleteFile).isEmpty()) << "no clipboard request may delete";
    // The log line is matched word for word, including its spacing, "code4" with no space.
    ASSERT_TRUE(waitUntil(
        [&] { return log.text().contains(QStringLiteral("response failed , cmd %1,code4").arg(CmdPasteFiles)); }));
}

// ------------------------------------------------------------------ registration

TEST_F(ServiceTest, RegistrationSendsTheFileAndHandsBackTheFirstRecord)
{
    const QByteArray content("the drawing's bytes");
    const QString path = makeFile("立面图.dwg", content);
    pb_clt_t_user reply;
    addEntry(reply.mutable_f_prj_files(), "立面图.dwg");
    addEntry(reply.mutable_f_prj_files(), "other.dwg");
    // The reply holds two records; only the first must reach the callback.
    backend().setReply(CmdRegisterFile, fake::Reply::message(reply));

    Service service(createCloudFileService("10001", "project-1"));
    DVNFileInfo received;
    int calls = 0;
    // The project passed here (project-9), not the service's project-1, is sent and set on the
    // record.
    ASSERT_TRUE(service->registerUpload([&](DVNFileInfo* file) { received = *file; ++calls; }, path, "project-9"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received.name, QStringLiteral("立面图.dwg"));
    EXPECT_EQ(received.fileId, "fid-立面图.dwg");
    EXPECT_EQ(received.projectId, "project-9");
    // The 2048-byte entry gives a size of 2.0.
    EXPECT_DOUBLE_EQ(received.size, 2.0);
    const QString key = "file/" + QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex() + ".dwg";
    // Arguments sent: the project, the file name, "4", the content key, the byte count as text,
    // "0" and "0".
    EXPECT_EQ(
        lastArgs(CmdRegisterFile),
        (QStringList{"project-9", QStringLiteral("立面图.dwg"), "4", key, QString::number(content.size()), "0", "0"}));
    // The key sent is the one fileObjectKey gives for the same file, so the record names the
    // stored object.
    EXPECT_EQ(key, fileObjectKey(path)) << "the key the upload stored the file under";

    ASSERT_TRUE(uploadCloudService(nullptr, path, "project-9")) << "an empty callback is not called";
}

TEST_F(ServiceTest, RegistrationFailsWithoutARecord)
{
    const QString path = makeFile("plan.pdf", "plan");
    pb_clt_t_user empty;
    empty.mutable_f_prj_files();
    // A reply with an empty file list and a reply with error code 5 both fail the registration.
    const fake::Reply replies[] = {fake::Reply::message(empty), fake::Reply::code(5)};
    for (const fake::Reply& reply : replies) {
        backend().setReply(CmdRegisterFile, reply);
        bool called = false;
        EXPECT_FALSE(uploadCloudService([&](DVNFileInfo*) { called = true; }, path, "project-1"));
        // Neither failure reaches the callback.
        EXPECT_FALSE(called);
    }
}

// A backend that registers the file but answers too late: sent again, the
// registration is found among the project's files and not made twice.
TEST_F(ServiceTest, ARegistrationAnsweredLateIsMadeOnce)
{
    fake::ProjectBoard board;
    pb_prj_t_info project;
    project.set_f_prj_id("project-late");
    pb_prj_t_user member;
    member.set_f_uid(10001);
    // The board keeps the project's files and answers list and register requests as a backend
    // would, with 10001 as a member.
    board.addProject(project, {member});
    // The destructor puts back the delay and the handler even when an ASSERT leaves the test
    // early, so later tests see a normal backend.
    struct Restore
    {
        ~Restore()
        {
            backend().delayAnswers(CmdRegisterFile, 0);
            backend().setHandler(nullptr);
        }
    } restore;
    backend().setHandler([&board](const fake::Request& request) { return board.answer(request).value_or(fake::Reply()); });
    backend().clearReply(CmdRegisterFile);
    backend().clearReply(CmdFileList);
    // The board still registers the file, but its answer comes 8000 ms late, and the first call
    // returns false before it arrives.
    backend().delayAnswers(CmdRegisterFile, 8000);
    // The look at the project's files after the time-out fails as well.
    backend().queueReply(CmdFileList, fake::Reply::code(1));

    const QString path = makeFile("late.pdf", "registered late");
    Service service(createCloudFileService("10001", "project-late"));
    QList<DVNFileInfo> received;
    const auto keep = [&](DVNFileInfo* file) { received << *file; };
    // The first call sends the one register request; the file list it then asks for gets the
    // queued code 1.
    EXPECT_FALSE(service->registerUpload(keep, path, "project-late"));
    EXPECT_TRUE(received.isEmpty());
    // The second call finds the late registration in the project's list and hands that record back
    // without a second register request.
    ASSERT_TRUE(service->registerUpload(keep, path, "project-late"));
    EXPECT_EQ(backend().requests(CmdRegisterFile).size(), 1);
    const std::vector<pb_prj_t_base_file> files = board.files("project-late");
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().fileId, QString::fromStdString(files.front().f_fid()));
    EXPECT_EQ(received.first().name, QStringLiteral("late.pdf"));
}

// A registration that is answered is the one request. The same file
// registered shortly before from another computer is not taken for one that
// goes unanswered once the project's file list has shown it: sent again, that
// one is registered.
TEST_F(ServiceTest, ARegistrationIsOneRequestAndAListedEqualFileIsNotTakenForIt)
{
    fake::ProjectBoard board;
    pb_prj_t_info project;
    project.set_f_prj_id("project-twice");
    pb_prj_t_user member;
    member.set_f_uid(10001);
    board.addProject(project, {member});
    struct Restore
    {
        ~Restore() { backend().setHandler(nullptr); }
    } restore;
    backend().setHandler([&board](const fake::Request& request) { return board.answer(request).value_or(fake::Reply()); });
    backend().clearReply(CmdRegisterFile);
    backend().clearReply(CmdFileList);

    const QString path = makeFile("twice.pdf", "registered twice");
    Service service(createCloudFileService("10001", "project-twice"));
    const auto ignore = [](DVNFileInfo*) {};
    ASSERT_TRUE(service->registerUpload(ignore, path, "project-twice"));
    QList<int> sent;
    for (const fake::Request& request : backend().requests())
        if (!request.isHeartbeat())
            sent << request.command;
    // An answered registration sends only the register request, with heartbeats left out; no list
    // is asked for first.
    EXPECT_EQ(sent, QList<int>{CmdRegisterFile});

    // Replaying the recorded request on the board makes a second record of the same file, as
    // another computer would.
    ASSERT_TRUE(board.answer(backend().requests(CmdRegisterFile).first())) << "from the other computer";
    ListResult listed;
    ASSERT_TRUE(service->enumFileInfos(listed.callback()));
    ASSERT_TRUE(listed.wait());
    EXPECT_EQ(listed.names, (QStringList{"twice.pdf", "twice.pdf"}));

    // Silence sends no answer at all, so this registration goes unanswered. The one equal file
    // already listed must not be taken for it, and the call returns false.
    backend().setReply(CmdRegisterFile, fake::Reply::of(fake::Reply::Kind::Silence));
    EXPECT_FALSE(service->registerUpload(ignore, path, "project-twice")) << "the listed one was taken for it";
    backend().clearReply(CmdRegisterFile);
    ASSERT_TRUE(service->registerUpload(ignore, path, "project-twice"));
    // The first, the silent and the last registration make three requests, and the board holds
    // three records.
    EXPECT_EQ(backend().requests(CmdRegisterFile).size(), 3);
    EXPECT_EQ(board.files("project-twice").size(), 3u);
}

// A backend may number files within their project: a file held in one project
// is never taken for the file of the same id that a look finds in another.
TEST_F(ServiceTest, AFileIdHeldInOneProjectIsNotHeldInAnother)
{
    fake::ProjectBoard board;
    pb_prj_t_user member;
    member.set_f_uid(10001);
    for (const char* id : {"numbered-a", "numbered-b"}) {
        pb_prj_t_info project;
        project.set_f_prj_id(id);
        board.addProject(project, {member});
    }
    struct Restore
    {
        ~Restore() { backend().setHandler(nullptr); }
    } restore;
    // Only list and register answers are rewritten. Their files are numbered f1, f2 … afresh in
    // each reply, so both projects hold a file with the id f1.
    backend().setHandler([&board](const fake::Request& request) {
        const fake::Reply answer = board.answer(request).value_or(fake::Reply());
        if (request.command != CmdFileList && request.command != CmdRegisterFile)
            return answer;
        pb_clt_t_user reply;
        EXPECT_TRUE(reply.ParseFromString(answer.body.toStdString()));
        auto& files = *reply.mutable_f_prj_files()->mutable_f_files();
        for (int i = 0; i < files.size(); ++i)
            files[i].set_f_fid("f" + std::to_string(i + 1));
        return fake::Reply::message(reply, answer.result);
    });
    backend().clearReply(CmdRegisterFile);
    backend().clearReply(CmdFileList);
    const auto ignore = [](DVNFileInfo*) {};

    Service first(createCloudFileService("10001", "numbered-a"));
    ASSERT_TRUE(first->registerUpload(ignore, makeFile("a.pdf", "in the first project"), "numbered-a"));
    // The second registration is answered late, so the service must find its file in numbered-b's
    // list. That list holds id f1, which numbered-a also holds.
    backend().delayAnswers(CmdRegisterFile, 8000);
    Service second(createCloudFileService("10001", "numbered-b"));
    EXPECT_TRUE(second->registerUpload(ignore, makeFile("b.pdf", "in the second project"), "numbered-b"))
        << "the file held in the other project was taken for the one registered here";
    backend().delayAnswers(CmdRegisterFile, 0);
    EXPECT_EQ(backend().requests(CmdRegisterFile).size(), 2);
    // numbered-b ends with its one file, and no registration was sent twice.
    EXPECT_EQ(board.files("numbered-b").size(), 1u);
}

TEST_F(ServiceTest, FilesWithoutAnObjectAreNotRegistered)
{
    const QString huge = ServiceTestEnvironment::folder().filePath("files/huge.iso");
    // A sparse file of 3 << 30 = 3,221,225,472 bytes takes no disk space. Like the missing file,
    // it is taken as having no object, and no register request is sent.
    ASSERT_TRUE(makeSparseFile(huge, Q_INT64_C(3) << 30));
    const QString missing = ServiceTestEnvironment::folder().filePath("files/missing.pdf");
    for (const QString& path : {huge, missing})
        EXPECT_FALSE(uploadCloudService([](DVNFileInfo*) {}, path, "project-1")) << path.toStdString();
    EXPECT_TRUE(backend().requests(CmdRegisterFile).isEmpty());
    QFile::remove(huge);
}

// ------------------------------------------------------------------ downloads

TEST_F(ServiceTest, FilesComeFromTheBucket)
{
    // 70000 bytes served where the bucket address (/bucket) and the key meet. The plain and the
    // resumable download fetch it side by side.
    const QByteArray content = patternedContent(70000);
    TestHttpServer::FileRoute route;
    route.content = content;
    http().serveFile("/bucket/file/0a1b2c.pdf", route);
    Service service(createCloudFileService("10001", "project-1"));
    const QString plain = ServiceTestEnvironment::folder().filePath("downloads/plain.pdf");
    const QString resumable = ServiceTestEnvironment::folder().filePath("downloads/resumable.pdf");

    RecordingSink plainSink;
    service->downloadFile("file/0a1b2c.pdf", plain, &plainSink);
    RecordingSink resumableSink;
    ASSERT_NE(service->complexDownloadFile("file/0a1b2c.pdf", resumable, &resumableSink, DownloadBounds::kFile),
              nullptr);
    ASSERT_TRUE(plainSink.waitFinished() && resumableSink.waitFinished());
    EXPECT_EQ(plainSink.code(), TransferSucceeded);
    EXPECT_EQ(resumableSink.code(), TransferSucceeded);
    EXPECT_EQ(fileBytes(plain), content);
    EXPECT_EQ(fileBytes(resumable), content);
}

TEST_F(ServiceTest, ThumbnailsComeStyledFromTheContentHost)
{
    // Every request gets 200 with "png". The double slash in the expected paths comes from the
    // content address ending in '/' and the key being joined after another.
    http().setHandler([](const TestHttpServer::Request&) { return TestHttpServer::Reply::withStatus(200, "png"); });
    Service service(createCloudFileService("10001", "project-1"));
    const struct
    {
        int size;
        QByteArray path;
    } cases[] = {{0, "/cdn//file/p.png@!sm"}, {2, "/cdn//file/p.png@!lg"}, {5, "/cdn//file/p.png"}};
    for (const auto& c : cases) {
        http().clearRequests();
        const QString target = ServiceTestEnvironment::folder().filePath(QStringLiteral("thumbs/%1.png").arg(c.size));
        RecordingSink sink;
        service->downloadThumbnail("file/p.png", target, c.size, &sink);
        ASSERT_TRUE(sink.waitFinished());
        EXPECT_EQ(sink.code(), TransferSucceeded);
        ASSERT_EQ(http().requests().size(), 1);
        EXPECT_EQ(http().requests().first().path(), c.path);
        // %7B is '{' percent-encoded, the start of the uuid query a styled address ends in.
        EXPECT_TRUE(http().requests().first().query().startsWith("%7B")) << "a fresh {uuid} query";
    }
}

TEST_F(ServiceTest, AvatarsGoToTheCacheOnlyForSafeUserIds)
{
    http().setHandler([](const TestHttpServer::Request&) { return TestHttpServer::Reply::withStatus(200, "face"); });
    Service service(createCloudFileService("10001", "project-1"));
    const QString callersPath = ServiceTestEnvironment::folder().filePath("elsewhere/face.png");

    QString path = callersPath;
    RecordingSink sink;
    // The caller's path is replaced by the cache path for user 10007. Size 1 asks for the @!md
    // style of the avatar key.
    service->downloadAvatar("10007", path, 1, &sink);
    EXPECT_EQ(path, ServiceTestEnvironment::folder().filePath("UserData/header/10007.png"));
    ASSERT_TRUE(sink.waitFinished());
    EXPECT_EQ(sink.code(), TransferSucceeded);
    EXPECT_EQ(fileBytes(path), QByteArray("face"));
    const QByteArray hash = QCryptographicHash::hash(QByteArray("10007") + kSalt, QCryptographicHash::Md5).toHex().toUpper();
    ASSERT_EQ(http().requests().size(), 1);
    EXPECT_EQ(http().requests().first().path(), "/cdn/head/" + hash + ".png@!md");

    // For an empty id or one with dot segments, the path stays as the caller gave it. The sink
    // still finishes, with a failure, and no request reaches the server.
    for (const char* unsafe : {"", "../10007", ".."}) {
        http().clearRequests();
        QString unchanged = callersPath;
        RecordingSink refused;
        service->downloadAvatar(QString::fromUtf8(unsafe), unchanged, 0, &refused);
        EXPECT_EQ(unchanged, callersPath) << unsafe;
        ASSERT_TRUE(refused.waitFinished());
        EXPECT_NE(refused.code(), TransferSucceeded) << unsafe;
        EXPECT_EQ(http().requestCount(), 0) << unsafe;
    }
    // Neither the allowed nor the refused downloads wrote to the caller's path.
    EXPECT_FALSE(QFileInfo::exists(callersPath));
}

// Every download has a bound that no real file of its kind reaches: a file
// announced longer is refused before any of it is written, an answer without
// end stops at the bound, and each leaves nothing behind; a file as long as
// the bound arrives whole. What a download refused from the head took is
// what the program read, not what the server sent
// (TestHttpServer::readPastAStop() says why).
TEST_F(ServiceTest, EveryKindOfDownloadStopsAtItsBound)
{
    // Bytes the program may read past a stop must stay below the picture bound, or a refused
    // picture could not be told from one read to its end.
    ASSERT_LT(TestHttpServer::readPastAStop(), DownloadBounds::kPicture)
        << "this machine's sockets hold so much that a picture read on to its bound is not told from one refused";
    using Route = TestHttpServer::EndlessRoute;
    Service service(createCloudFileService("10001", "project-1"));
    const TempProgramFolder& folder = ServiceTestEnvironment::folder();
    // Size 0 asks for the @!sm style of the avatar key, the upper-case MD5 of id and salt.
    const auto avatarPath = [](const QString& userId) {
        const QByteArray hash =
            QCryptographicHash::hash(userId.toUtf8() + kSalt, QCryptographicHash::Md5).toHex().toUpper();
        return "/cdn/head/" + hash + ".png@!sm";
    };
    // Thumbnail paths get the same double slash as in ThumbnailsComeStyledFromTheContentHost.
    const auto styled = [](const char* style) {
        return [style](const QString& name) { return "/cdn//file/" + name.toUtf8() + "@!" + style; };
    };
    const auto inBucket = [](const QString& name) { return "/bucket/file/" + name.toUtf8(); };
    // Each start downloads the object named name into target (an avatar goes
    // to its cache instead) and gives the file it went to.
    using Start = std::function<QString(const QString& name, const QString& target, FileTransferSink* sink)>;
    const auto thumbnail = [&](int size) -> Start {
        return [&, size](const QString& name, const QString& target, FileTransferSink* sink) {
            service->downloadThumbnail("file/" + name, target, size, sink);
            return target;
        };
    };
    struct Case
    {
        const char* kind;
        qint64 bound;
        std::function<QByteArray(const QString& name)> servedAt;
        Start start;
        bool streamed; // small enough to send whole in a test
    };
    // "any file" is not streamed: its bound is too large to send whole in a test, so only the
    // refusal from the head is checked for it.
    const Case cases[] = {
        {"avatar", DownloadBounds::kPicture, avatarPath,
         [&](const QString& name, const QString&, FileTransferSink* sink) {
             QString path;
             service->downloadAvatar(name, path, 0, sink);
             return path;
         },
         true},
        {"thumbnail", DownloadBounds::kPicture, styled("sm"), thumbnail(0), true},
        {"the viewer's picture", DownloadBounds::kPicture, styled("lg"), thumbnail(2), true},
        {"a file of a given size", 300000, inBucket,
         [&](const QString& name, const QString& target, FileTransferSink* sink) {
             service->complexDownloadFile("file/" + name, target, sink, 300000);
             return target;
         },
         true},
        {"any file", DownloadBounds::kFile, inBucket,
         [&](const QString& name, const QString& target, FileTransferSink* sink) {
             service->downloadFile("file/" + name, target, sink);
             return target;
         },
         false},
    };
    // A download may leave the target itself or its .kx and .kx.config files beside it, so all
    // three must be gone.
    const auto leftBehind = [](const QString& path) {
        return QFileInfo::exists(path) || QFileInfo::exists(path + ".kx") || QFileInfo::exists(path + ".kx.config");
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each object is new (a user id for avatars): the server answers as
        // told, and nothing is resumed from an earlier one.
        const auto download = [&](const std::function<void(const QByteArray& at)>& serve) {
            // The names run 10101, 10102 … over every case, so no object or avatar id is ever used
            // twice.
            const QString name = QString::number(10100 + ++serial);
            serve(c.servedAt(name));
            // Both counters are read before the start, so the differences count only this
            // download.
            const qint64 before = http().endlessBytesSent();
            const qint64 readBefore = kxtest::bytesReadSoFar();
            RecordingSink sink;
            const QString path = c.start(name, folder.filePath("bounded/" + name), &sink);
            // Well within the 30 s without data after which any download fails.
            EXPECT_TRUE(sink.waitFinished(20000));
            struct
            {
                int code;
                QString path;
                qint64 sent; // by the server
                qint64 read; // by this program
            } result{sink.code(), path, http().endlessBytesSent() - before, kxtest::bytesReadSoFar() - readBefore};
            // Ending the endless answers leaves no route sending into the next download.
            http().endEndlessAnswers();
            return result;
        };

        Route longer;
        // Announced one byte over the bound, the file must be refused from its header alone.
        longer.announcedLength = c.bound + 1;
        const auto refused = download([&](const QByteArray& at) { http().serveEndless(at, longer); });
        EXPECT_EQ(refused.code, TransferFailed);
        // Of a bound below what may be read past a stop (a file of a given
        // size), a refusal from the head is not told from a cut at the bound.
        EXPECT_LT(refused.read, TestHttpServer::readPastAStop()) << "refused from the head";
        EXPECT_FALSE(leftBehind(refused.path));
        if (!c.streamed)
            continue;

        // A default route sends without end, so the download must cut off on its own once the
        // bound is reached.
        const auto cut = download([&](const QByteArray& at) { http().serveEndless(at, Route()); });
        EXPECT_EQ(cut.code, TransferFailed);
        // The server sent at least the bound, and less than the bound plus what it may send past a
        // stop.
        EXPECT_GE(cut.sent, c.bound);
        EXPECT_LT(cut.sent, c.bound + TestHttpServer::sentPastAStop());
        EXPECT_FALSE(leftBehind(cut.path));

        // A file exactly as long as the bound, sent in 1 MB chunks, must arrive whole.
        TestHttpServer::FileRoute honest;
        honest.content = patternedContent(int(c.bound));
        honest.chunkSize = 1024 * 1024;
        const auto whole = download([&](const QByteArray& at) { http().serveFile(at, honest); });
        EXPECT_EQ(whole.code, TransferSucceeded);
        // Comparing with == inside EXPECT_TRUE keeps a failure from printing both contents of up
        // to the bound in size.
        EXPECT_TRUE(fileBytes(whole.path) == honest.content);
        QFile::remove(whole.path);
    }
}

TEST_F(ServiceTest, ADownloadOutlivesItsService)
{
    // Ten chunks of 20000 bytes with 20 ms between them keep the download running well after the
    // service's scope has closed.
    const QByteArray content = patternedContent(200000);
    TestHttpServer::FileRoute paced;
    paced.content = content;
    paced.chunkSize = 20000;
    paced.chunkDelayMs = 20;
    http().serveFile("/bucket/file/slow.bin", paced);
    const QString target = ServiceTestEnvironment::folder().filePath("downloads/slow.bin");
    RecordingSink sink;
    {
        Service service(createCloudFileService("10001", "project-1"));
        // The service is destroyed right after the start; the sink, made outside the scope, must
        // still get the whole file and a success.
        service->complexDownloadFile("file/slow.bin", target, &sink, DownloadBounds::kFile);
    }
    ASSERT_TRUE(sink.waitFinished());
    EXPECT_EQ(sink.code(), TransferSucceeded);
    EXPECT_EQ(fileBytes(target), content);
}

} // namespace
