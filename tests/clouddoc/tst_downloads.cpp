// Downloads of the service from the fake object store (bucket and content
// host), with files of the sample world: what a store that answers
// compressed makes of each kind.
#include "UploadTestEnvironment.h"

#include "details/ObjectKeys.h"

#include "HttpTestSupport.h"
#include "ICloudDocService.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <memory>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new UploadTestEnvironment);

using Operation = fake::FakeObjectStore::Operation;
using Service = std::unique_ptr<ICloudDocService, IBaseReleaser>;

fake::FakeObjectStore& store()
{
    return UploadTestEnvironment::store();
}

QByteArray sampleFile(const char* name)
{
    return fileBytes(QStringLiteral(KX_SAMPLE_DIR "/objects/file/") + QString::fromLatin1(name));
}

class DownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store().clearFailures();
        store().clearOperations();
        m_service.reset(createCloudFileService("10001", "project-1"));
    }

    Service m_service;
};

// A store that sends a file compressed (gzip) whatever was asked for sends
// bytes that are not the file, shorter than its record says: each kind of
// download fails on them and leaves nothing on disk, where the same store
// answering plainly gives the file itself. So it does when the store does not
// say it compressed them (no "Content-Encoding", or an empty one) and answers
// with the span of the file asked for, longer than the bytes it sends.
TEST_F(DownloadTest, AFileTheStoreSendsCompressedIsAFailedDownloadThatLeavesNothing)
{
    const QString salt = store().account().avatarSalt;
    const QString folder = UploadTestEnvironment::folder().filePath(QStringLiteral("downloads/"));
    using Start = std::function<QString(FileTransferSink* sink)>; // gives the file it downloads to
    // The resumable download of key into name, of lengths.
    const auto resumable = [&](const char* key, const QString& name, DownloadBounds::Lengths lengths) -> Start {
        return [&, key, name, lengths](FileTransferSink* sink) {
            m_service->complexDownloadFile(QString::fromLatin1(key), folder + name, sink, lengths);
            return folder + name;
        };
    };
    const struct
    {
        const char* kind;
        QByteArray key;
        QByteArray content;
        Start start;
    } cases[] = {
        // 管线综合图.pdf, 793 bytes by its record, as the transfer list fetches it.
        {"cloud file", "file/5f2221151a1fe669449e72ec6aceb79a.pdf", sampleFile("5f2221151a1fe669449e72ec6aceb79a.pdf"),
         resumable("file/5f2221151a1fe669449e72ec6aceb79a.pdf", QStringLiteral("管线综合图.pdf"),
                   DownloadBounds::ofRecord(793, DownloadBounds::kFile))},
        {"attachment", "file/18013ce4f158ebf058ea63587e22bf0c.xlsx",
         sampleFile("18013ce4f158ebf058ea63587e22bf0c.xlsx"),
         resumable("file/18013ce4f158ebf058ea63587e22bf0c.xlsx", QStringLiteral("a.xlsx"),
                   DownloadBounds::kAttachment)},
        {"voice", "file/0a1b2c3d4e5f60718293a4b5c6d7e8f9.amr", sampleFile("0a1b2c3d4e5f60718293a4b5c6d7e8f9.amr"),
         resumable("file/0a1b2c3d4e5f60718293a4b5c6d7e8f9.amr", QStringLiteral("v.amr"), DownloadBounds::kVoice)},
        {"file", "file/e6a47f757550f467cbc24b41038d46c7.pdf", sampleFile("e6a47f757550f467cbc24b41038d46c7.pdf"),
         [&](FileTransferSink* sink) {
             m_service->downloadFile("file/e6a47f757550f467cbc24b41038d46c7.pdf", folder + "f.pdf", sink);
             return folder + "f.pdf";
         }},
        {"picture", "file/c75a7bb08b00857285032659b674945f.png", sampleFile("c75a7bb08b00857285032659b674945f.png"),
         [&](FileTransferSink* sink) {
             m_service->downloadThumbnail("file/c75a7bb08b00857285032659b674945f.png", folder + "p.png", 2, sink);
             return folder + "p.png";
         }},
        {"avatar", avatarObjectKey("10002", "face.png", salt).toUtf8(),
         sampleFile("e7dc2dc89cf6d7251db3833ba0f61204.png"),
         [&](FileTransferSink* sink) {
             QString target;
             m_service->downloadAvatar("10002", target, 0, sink);
             return target;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_FALSE(c.content.isEmpty());
        store().putObject(c.key, c.content);
        enum class Answer { Plain, Compressed, CompressedSilently, CompressedWithAnEmptyEncoding };
        const auto download = [&](Answer answer) {
            store().clearFailures();
            if (answer == Answer::Compressed)
                store().compressAnswers(Operation::GetObject);
            else if (answer != Answer::Plain)
                store().compressAnswersSilently(Operation::GetObject, answer == Answer::CompressedWithAnEmptyEncoding);
            RecordingSink sink;
            const QString target = c.start(&sink);
            EXPECT_TRUE(sink.waitFinished());
            return std::make_pair(sink.codes, target);
        };

        const auto plain = download(Answer::Plain);
        ASSERT_EQ(plain.first, QList<int>{TransferSucceeded});
        EXPECT_EQ(fileBytes(plain.second), c.content);
        ASSERT_TRUE(QFile::remove(plain.second));

        const struct
        {
            const char* name;
            Answer answer;
            int status; // of the store's answer
        } compressions[] = {
            {"said", Answer::Compressed, 200},
            {"unsaid", Answer::CompressedSilently, 206},
            {"unsaid, empty encoding", Answer::CompressedWithAnEmptyEncoding, 206},
        };
        for (const auto& compression : compressions) {
            SCOPED_TRACE(compression.name);
            const auto compressed = download(compression.answer);
            EXPECT_EQ(compressed.first, QList<int>{TransferFailed});
            const QFileInfo target(compressed.second);
            EXPECT_EQ(target.dir().entryList(QDir::Files), QStringList()) << "neither the file nor a part of it";
            EXPECT_EQ(store().operations(Operation::GetObject).last().status, compression.status);
        }
    }
}

} // namespace
