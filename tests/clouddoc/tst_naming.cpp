// Object keys, local names, download addresses, the part arithmetic, the
// request signature and the store's XML bodies, each against values worked
// out here independently.
#include "CloudTestSupport.h"

#include "details/CloudAddressBuilder.h"
#include "details/FileRecords.h"
#include "details/ObjectKeys.h"
#include "details/PartPlan.h"
#include "objectstore/RequestSignature.h"
#include "objectstore/StoreXml.h"

#include "ICloudDocService.h"
#include "TempProgramFolder.h"
#include "pb_hxr.pb.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <ostream>

// gtest finds this overload for QString arguments, so a failed expectation on a name, key or
// address shows the text in quotes and not a dump of the object's bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Gives the lower-case hex MD5 of data, worked out with Qt apart from the code under test, as the
// digest expected inside file keys; the avatar test upper-cases it itself.
QString md5Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

// ---------------------------------------------------------------- signature

TEST(Signature, HmacSha1MatchesPublishedVectors)
{
    // RFC 2202, cases 2 and 6 (a key longer than the block is hashed first).
    EXPECT_EQ(hmacSha1("Jefe", "what do ya want for nothing?").toHex(),
              QByteArray("effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"));
    EXPECT_EQ(hmacSha1(QByteArray(80, char(0xaa)), "Test Using Larger Than Block-Size Key - Hash Key First").toHex(),
              QByteArray("aa4ae5e15272d00e95705637ce8a3b55ed402112"));
}

// Lengths 0, 1, 2 and 3 cover each base64 padding case: nothing, two '=', one '=' and none. The
// 1000 bytes of 0xfe add high bytes and a long run. Content-MD5 is the base64 of the raw digest,
// not of its hex text.
TEST(Signature, EncodingsMatchQt)
{
    for (const QByteArray& data : {QByteArray(), QByteArray("a"), QByteArray("ab"), QByteArray("abc"),
                                   QByteArray(1000, '\xfe')}) {
        EXPECT_EQ(base64Of(data), data.toBase64());
        EXPECT_EQ(contentMd5Of(data), QCryptographicHash::hash(data, QCryptographicHash::Md5).toBase64());
    }
}

// One request of a multipart upload: its verb, the query sub-resources it signs, its content type,
// the body whose MD5 is signed, and the resource string the store checks.
struct SignatureCase
{
    const char* verb;
    QList<RequestSignature::Header> subResources;
    const char* contentType;
    QByteArray body;
    const char* expectedResource;
};

// The five cases follow a multipart upload in order: initiate (?uploads), list the parts, put a
// part, complete, abort. The string to sign is built here by hand as verb, Content-MD5, content
// type, date and resource joined by newlines. With no x-oss headers, nothing comes between the
// date and the resource.
TEST(Signature, EachUploadRequestSignsWhatTheStoreChecks)
{
    const QByteArray secret = "kxTestSecret0000000000000000001";
    const QByteArray date = "Tue, 02 Jan 2024 03:04:05 GMT";
    // The part upload gives uploadId before partNumber, and the resource expects them sorted,
    // partNumber=3&uploadId=ID1. A sub-resource with an empty value (uploads) appears without '='.
    // The space in the key stays a plain space in the resource.
    const SignatureCase cases[] = {
        {"POST", {{"uploads", QByteArray()}}, "", QByteArray(), "/bkt/file/a b.pdf?uploads"},
        {"GET", {{"uploadId", "ID1"}}, "", QByteArray(), "/bkt/file/a b.pdf?uploadId=ID1"},
        {"PUT", {{"uploadId", "ID1"}, {"partNumber", "3"}}, "application/octet-stream", "part bytes",
         "/bkt/file/a b.pdf?partNumber=3&uploadId=ID1"},
        {"POST", {{"uploadId", "ID1"}}, "application/xml", "<CompleteMultipartUpload/>",
         "/bkt/file/a b.pdf?uploadId=ID1"},
        {"DELETE", {{"uploadId", "ID1"}}, "", QByteArray(), "/bkt/file/a b.pdf?uploadId=ID1"},
    };
    for (const SignatureCase& c : cases) {
        SCOPED_TRACE(c.expectedResource);
        RequestSignature signature;
        signature.verb = c.verb;
        signature.contentType = c.contentType;
        // A request without a body signs an empty Content-MD5 line, so its second line is empty.
        signature.contentMd5 = c.body.isEmpty() ? QByteArray() : contentMd5Of(c.body);
        signature.date = date;
        signature.resource = RequestSignature::canonicalResource("bkt", "file/a b.pdf", c.subResources);
        EXPECT_EQ(signature.resource, QByteArray(c.expectedResource));

        const QByteArray expectedText = QByteArray(c.verb) + '\n' + signature.contentMd5 + '\n' + c.contentType + '\n'
            + date + '\n' + c.expectedResource;
        EXPECT_EQ(signature.stringToSign(), expectedText);
        const QByteArray expected =
            QMessageAuthenticationCode::hash(expectedText, secret, QCryptographicHash::Sha1).toBase64();
        // The header value is "OSS ", the access key id, ':' and the base64 HMAC-SHA1 of the
        // string to sign under the secret, checked here against Qt's own HMAC.
        EXPECT_EQ(signature.authorization("KXTESTKEY0000001", secret), "OSS KXTESTKEY0000001:" + expected);
    }
}

// Header names are lower-cased and sorted (a before b), and values lose their surrounding spaces
// (" 2 " becomes "2"). Each header takes a name:value line between the date and the resource. The
// empty MD5 and content type still leave their two empty lines, hence "PUT\n\n\nD".
TEST(Signature, OssHeadersAreLowerCasedAndSorted)
{
    RequestSignature signature;
    signature.verb = "PUT";
    signature.date = "D";
    signature.ossHeaders = {{"X-OSS-Meta-B", " 2 "}, {"x-oss-meta-a", "1"}};
    signature.resource = "/b/k";
    EXPECT_EQ(signature.stringToSign(), QByteArray("PUT\n\n\nD\nx-oss-meta-a:1\nx-oss-meta-b:2\n/b/k"));
}

// ---------------------------------------------------------------- parts

TEST(PartPlan, CutsFilesIntoEqualParts)
{
    // A file size, the part count expected for it, the end (exclusive) of the first part and the
    // start of the last.
    struct Case
    {
        qint64 size;
        int count;
        qint64 firstEnd;
        qint64 lastBegin;
    };
    // As these cases work out, the count is the size over 204800 rounded up, and each part but the
    // last is size/count rounded down. For 204801: 2 parts of 102400, the last one 102401. For
    // 1000003: 5 parts of 200000, the last one 200003. For kSizeLimit - 1: 10486 parts of 204795.
    const Case cases[] = {
        {0, 0, 0, 0},
        {1, 1, 1, 0},
        {204800, 1, 204800, 0},
        {204801, 2, 102400, 102400},
        {409600, 2, 204800, 204800},
        {1000000, 5, 200000, 800000},
        {1000003, 5, 200000, 800000},
        {PartPlan::kSizeLimit - 1, 10486, 204795, qint64(204795) * 10485},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const PartPlan plan(c.size);
        ASSERT_EQ(plan.count(), c.count);
        // A zero-byte file has no parts, so no begin or end may be asked of its plan.
        if (c.count == 0)
            continue;
        EXPECT_EQ(plan.begin(0), 0);
        EXPECT_EQ(plan.end(0), c.firstEnd);
        EXPECT_EQ(plan.begin(c.count - 1), c.lastBegin);
        EXPECT_EQ(plan.end(c.count - 1), c.size) << "the last part takes the remainder";
        for (int i = 1; i < c.count; ++i)
            ASSERT_EQ(plan.begin(i), plan.end(i - 1)) << "parts are contiguous";
    }
}

// partCount takes the size from the file on disk: 204801 bytes gives 2 parts, as in the plan
// table. A missing file gives 0, the same as an empty one.
TEST(PartPlan, CountsTheFileOnDisk)
{
    TempProgramFolder folder;
    const QString path = folder.filePath("data/x.bin");
    ASSERT_TRUE(writeBytes(path, QByteArray(204801, 'x')));
    EXPECT_EQ(partCount(path), 2);
    EXPECT_EQ(partCount(folder.filePath("data/missing.bin")), 0);
}

// ---------------------------------------------------------------- keys

TEST(ObjectKeys, FileKeyHashesTheContentAndKeepsTheNamesTail)
{
    // A file key is "file/", the lower-hex MD5 of the content, then the name from its last dot. A
    // name without a dot is kept whole ("abc"), with no separator after the digest. The letter
    // case of the extension is kept (".JPG").
    TempProgramFolder folder;
    const QByteArray content = "some file content";
    struct Case
    {
        const char* name;
        const char* tail;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"report.final.pdf", ".pdf"},
        {"name.", "."},
        {".profile", ".profile"},
        {"照片 1.JPG", ".JPG"},
    };
    for (const Case& c : cases) {
        const QString path = folder.filePath(QStringLiteral("files/") + QString::fromUtf8(c.name));
        ASSERT_TRUE(writeBytes(path, content));
        EXPECT_EQ(fileObjectKey(path), "file/" + md5Hex(content) + QString::fromUtf8(c.tail)) << c.name;
        EXPECT_TRUE(isFileObjectKey(fileObjectKey(path))) << c.name;
    }
    // A missing file and a folder both give an empty key, which isFileObjectKey also refuses.
    EXPECT_EQ(fileObjectKey(folder.filePath("files/missing.pdf")), QString());
    EXPECT_EQ(fileObjectKey(folder.filePath("files")), QString()) << "a folder has no key";
}

// A key read back from the transfer list is named in an abort only when it
// could have come from fileObjectKey(); anything else was damaged on disk.
TEST(ObjectKeys, OnlyTheShapeOfFileKeysIsTakenBack)
{
    // A well-formed 32-character lower-hex digest shared by every case, so each case differs from
    // a good key only in the part it names.
    const QString hash = md5Hex("content");
    // The longest name the system takes, in 3-byte characters: 85 × 3 = 255 bytes.
    const QString longestTail = QString(85, QChar(0x65E5));
    struct Case
    {
        const char* what;
        QString key;
        bool taken;
    };
    // Accepted: "file/", 32 lower-hex digits, then a tail that either starts with a dot and holds
    // no other, or is a name without a dot, up to 255 bytes in UTF-8. Refused: any other prefix or
    // letter case, a bad digest, a second dot, slashes or dot segments, control characters, and
    // anything longer.
    const Case cases[] = {
        {"a tail from the last dot", "file/" + hash + ".pdf", true},
        {"a name without a dot", "file/" + hash + "README", true},
        {"a name ending in a dot", "file/" + hash + ".", true},
        {"spaces, Chinese, + and %", "file/" + hash + ".施工 日志+%20", true},
        {"the longest name", "file/" + hash + longestTail, true},
        {"empty", QString(), false},
        {"no tail", "file/" + hash, false},
        {"other prefix", "head/" + hash + ".pdf", false},
        {"prefix in other case", "File/" + hash + ".pdf", false},
        {"upper-case digest", "file/" + hash.toUpper() + ".pdf", false},
        {"short digest", "file/" + hash.left(31) + ".pdf", false},
        {"not a digest", "file/report-2024-final-version-x.pdf", false},
        {"two dots in the tail", "file/" + hash + ".tar.gz", false},
        {"dot segments", "file/" + hash + "/../../other-bucket/x.pdf", false},
        {"leading dot segment", "../file/" + hash + ".pdf", false},
        {"a segment after it", "file/" + hash + ".pdf/x", false},
        {"another bucket's path", "/other-bucket/file/" + hash + ".pdf", false},
        {"a bucket before it", "kx-test-bucket/file/" + hash + ".pdf", false},
        {"an address", "http://127.0.0.1/file/" + hash + ".pdf", false},
        {"a line break", "file/" + hash + ".pdf\nx", false},
        {"a NUL", "file/" + hash + QStringLiteral(".pd") + QChar(0) + "f", false},
        {"a DEL", "file/" + hash + QStringLiteral(".pd\x7f") + "f", false},
        {"one byte too long", "file/" + hash + longestTail + "x", false},
        {"far too long", "file/" + hash + "." + QString(4000, 'a'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isFileObjectKey(c.key), c.taken) << c.what;
}

// The key depends on the content, not the name: two different report.pdf files get different
// objects, while a byte-for-byte copy in another folder gets the same key.
TEST(ObjectKeys, SameNameOtherContentNeverSharesAnObject)
{
    TempProgramFolder folder;
    const QString first = folder.filePath("a/report.pdf");
    const QString second = folder.filePath("b/report.pdf");
    const QString copy = folder.filePath("c/report.pdf");
    ASSERT_TRUE(writeBytes(first, "first report"));
    ASSERT_TRUE(writeBytes(second, "second report"));
    ASSERT_TRUE(writeBytes(copy, "first report"));
    EXPECT_NE(fileObjectKey(first), fileObjectKey(second));
    EXPECT_EQ(fileObjectKey(first), fileObjectKey(copy));
}

TEST(ObjectKeys, FileKeyFollowsAChangedFile)
{
    TempProgramFolder folder;
    const QString path = folder.filePath("a/notes.txt");
    ASSERT_TRUE(writeBytes(path, "version 1"));
    const QString before = fileObjectKey(path);
    // The first modification time is kept so the rewrite can be dated strictly later than it.
    const QDateTime firstWritten = QFileInfo(path).lastModified();
    // The same size: only the later modification time shows the change.
    ASSERT_TRUE(writeBytes(path, "version 2"));
    QFile changed(path);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    // Setting the time 5 seconds past the first write makes it later even when both writes fall
    // within one tick of the file system's clock. Otherwise the same size and time could hide the
    // new content.
    ASSERT_TRUE(changed.setFileTime(firstWritten.addSecs(5), QFileDevice::FileModificationTime));
    changed.close();
    EXPECT_EQ(fileObjectKey(path), "file/" + md5Hex("version 2") + ".txt");
    EXPECT_NE(fileObjectKey(path), before);
}

TEST(ObjectKeys, AvatarKeyHashesUserAndSaltAndKeepsTheCompleteSuffix)
{
    // The avatar hash is the upper-case MD5 of the user id followed directly by the salt. The key
    // keeps everything after the file name's first dot (".tar.gz"), and a name with no suffix
    // leaves a lone ".".
    const QString hash = md5Hex("10001" + QByteArray("kxSaltA#2024")).toUpper();
    EXPECT_EQ(avatarNameHash("10001", "kxSaltA#2024"), hash);
    EXPECT_EQ(avatarObjectKey("10001", "/tmp/me.tar.gz", "kxSaltA#2024"), "head/" + hash + ".tar.gz");
    EXPECT_EQ(avatarObjectKey("10001", "/tmp/me.png", "kxSaltA#2024"), "head/" + hash + ".png");
    EXPECT_EQ(avatarObjectKey("10001", "/tmp/me", "kxSaltA#2024"), "head/" + hash + ".");
}

// The cache path is the program folder made here, plus UserData/header/<id>.png. An empty id, a
// dot name, or an id holding '/' or '\' gives an empty path, so no id can name a file outside that
// folder.
TEST(ObjectKeys, AvatarCachePathTakesOnlyASafeName)
{
    TempProgramFolder folder;
    EXPECT_EQ(avatarCachePath("10001"), folder.path() + "/UserData/header/10001.png");
    for (const char* unsafe : {"", ".", "..", "../10001", "a/b", "a\\b"})
        EXPECT_EQ(avatarCachePath(QString::fromUtf8(unsafe)), QString()) << unsafe;
}

// ---------------------------------------------------------------- addresses

TEST(Addresses, StyledAddressesCarryTheSizeAndAFreshQuery)
{
    // The address must end in "?{uuid}" in lower-case hex inside braces; the match start splits
    // off the stem that is compared.
    const QRegularExpression uuid(QStringLiteral("\\?\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    struct Case
    {
        int size;
        const char* stem;
    };
    // Sizes 0, 1 and 2 pick the styles @!sm, @!md and @!lg. Any other size, negative or above 2,
    // gives the object's plain address.
    const Case cases[] = {
        {0, "http://cdn/file/k.png@!sm"},
        {1, "http://cdn/file/k.png@!md"},
        {2, "http://cdn/file/k.png@!lg"},
        {-1, "http://cdn/file/k.png"},
        {3, "http://cdn/file/k.png"},
        {5, "http://cdn/file/k.png"},
    };
    for (const Case& c : cases) {
        const QString address = CloudAddressBuilder::styledAddress("http://cdn", "file/k.png", c.size);
        const QRegularExpressionMatch match = uuid.match(address);
        ASSERT_TRUE(match.hasMatch()) << address.toStdString();
        EXPECT_EQ(address.left(match.capturedStart()), QString::fromLatin1(c.stem));
    }
    // Two calls with the same arguments still differ, since each gets a newly made uuid query.
    EXPECT_NE(CloudAddressBuilder::styledAddress("http://cdn", "k", 1),
              CloudAddressBuilder::styledAddress("http://cdn", "k", 1));
}

// The key is joined after a '/' with its own '/' kept, while space, '#' and '?' are
// percent-encoded (%20, %23, %3F).
TEST(Addresses, ObjectAddressEncodesTheKeyButKeepsItsFolders)
{
    EXPECT_EQ(CloudAddressBuilder::objectAddress("http://b.example", "file/0a1b.pdf"), "http://b.example/file/0a1b.pdf");
    EXPECT_EQ(CloudAddressBuilder::objectAddress("http://b.example", "file/0a1b.my #1?.pdf"),
              "http://b.example/file/0a1b.my%20%231%3F.pdf");
}

// ---------------------------------------------------------------- records

pb_prj_t_base_file fileEntry(const std::string& name, int size, int uploadTime)
{
    // Builds one file entry as the backend sends it: size in bytes, upload time in seconds since
    // the epoch, url "file/"+name and fid "fid-"+name.
    pb_prj_t_base_file entry;
    entry.mutable_f_baseinfo()->set_f_attach_name(name);
    entry.mutable_f_baseinfo()->set_f_attach_url("file/" + name);
    entry.mutable_f_baseinfo()->set_f_attach_size(size);
    entry.mutable_f_baseinfo()->set_f_attach_uploadtime(uploadTime);
    entry.set_f_fid("fid-" + name);
    entry.set_f_cre_name("张工");
    entry.set_f_job_type("施工员");
    return entry;
}

TEST(FileRecords, EntriesBecomeRecords)
{
    const DVNFileInfo info = fileInfoFromPb(fileEntry("plan.pdf", 1536, 0));
    EXPECT_EQ(info.url, "file/plan.pdf");
    EXPECT_EQ(info.fileId, "fid-plan.pdf");
    EXPECT_EQ(info.name, "plan.pdf");
    // 1536 bytes reads as 1.5, so the record's size is the byte count over 1024.
    EXPECT_DOUBLE_EQ(info.size, 1.5);
    EXPECT_EQ(info.uploadTime, "1970-01-01 08:00:00") << "local time (Asia/Shanghai)";
    EXPECT_EQ(info.creatorName, QStringLiteral("张工"));
    EXPECT_EQ(info.jobType, QStringLiteral("施工员"));
    // The entry carries no project, so the record's projectId stays empty.
    EXPECT_TRUE(info.projectId.isEmpty());
}

TEST(FileRecords, TheCountNeverReachesPastTheList)
{
    pb_prj_t_file list;
    *list.add_f_files() = fileEntry("a", 1, 1);
    *list.add_f_files() = fileEntry("b", 1, 1);
    // With 2 entries, a count of 5 gives 2 records, 1 gives 1, and 0 or -3 give none. The count
    // taken is the declared one, capped at the list's length and never below zero.
    for (const auto& [count, expected] : {std::pair<int, size_t>{5, 2}, {1, 1}, {0, 0}, {-3, 0}}) {
        list.set_f_files_cnt(count);
        EXPECT_EQ(fileInfosFromPb(list).size(), expected) << count;
    }
}

// ---------------------------------------------------------------- XML

TEST(StoreXmlBodies, AnswersAreRead)
{
    // The upload id is taken without its surrounding spaces (" 0004B9 " becomes "0004B9"). An
    // error body or a body that is not XML gives false.
    QByteArray uploadId;
    EXPECT_TRUE(StoreXml::readUploadId(
        "<?xml version=\"1.0\"?><InitiateMultipartUploadResult><Bucket>b</Bucket><UploadId> 0004B9 </UploadId>"
        "</InitiateMultipartUploadResult>", uploadId));
    EXPECT_EQ(uploadId, QByteArray("0004B9"));
    EXPECT_FALSE(StoreXml::readUploadId("<Error><Code>AccessDenied</Code></Error>", uploadId));
    EXPECT_FALSE(StoreXml::readUploadId("not xml", uploadId));

    PartListingPage page;
    // ETags keep their quotes. IsTruncated and NextPartNumberMarker fill the page, and a part
    // number that is not a number fails the whole page.
    ASSERT_TRUE(StoreXml::readPartListing(
        "<ListPartsResult><NextPartNumberMarker>2</NextPartNumberMarker><IsTruncated>true</IsTruncated>"
        "<Part><PartNumber>1</PartNumber><ETag>\"AA\"</ETag></Part>"
        "<Part><PartNumber>2</PartNumber><ETag>\"BB\"</ETag></Part></ListPartsResult>", page));
    ASSERT_EQ(page.parts.size(), 2);
    EXPECT_EQ(page.parts.at(1).number, 2);
    EXPECT_EQ(page.parts.at(1).etag, QByteArray("\"BB\""));
    EXPECT_TRUE(page.truncated);
    EXPECT_EQ(page.nextMarker, 2);
    EXPECT_FALSE(StoreXml::readPartListing("<ListPartsResult><Part><PartNumber>x</PartNumber></Part></ListPartsResult>",
                                           page));

    StoreError error;
    ASSERT_TRUE(StoreXml::readError("<Error><Code>NoSuchUpload</Code><Message>gone</Message></Error>", error));
    EXPECT_EQ(error.code, QByteArray("NoSuchUpload"));
    EXPECT_EQ(error.message, QByteArray("gone"));
}

// Each reader sees every hostile body; none is read, and none takes more
// memory than its bytes.
TEST(StoreXmlBodies, DocumentTypesAndOverlongValuesAreRefused)
{
    // 35 KB of answer that would read as a 25 MB upload id.
    QByteArray uses;
    // Each use expands to the 5000-byte entity, so 5000 uses would make 5000 × 5000 = 25,000,000
    // bytes of upload id.
    for (int i = 0; i < 5000; ++i)
        uses += "&a;";
    const QByteArray internalEntity = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"" + QByteArray(5000, 'A')
        + "\">]><InitiateMultipartUploadResult><UploadId>" + uses + "</UploadId></InitiateMultipartUploadResult>";
    // Every body goes to all three readers. The CDATA case splits one ETag into 3000 bytes inside
    // CDATA and 3000 outside, so a length limit must count both pieces together.
    const struct
    {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"internal entity used 5,000 times", internalEntity},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>"
         "<InitiateMultipartUploadResult><UploadId>&x;</UploadId></InitiateMultipartUploadResult>"},
        {"document type without entities",
         "<!DOCTYPE Error><Error><Code>NoSuchUpload</Code><Message>m</Message></Error>"},
        {"overlong upload id",
         "<InitiateMultipartUploadResult><UploadId>" + QByteArray(StoreXml::kMaxTextBytes + 1, 'B')
             + "</UploadId></InitiateMultipartUploadResult>"},
        {"overlong ETag in CDATA",
         "<ListPartsResult><Part><PartNumber>1</PartNumber><ETag><![CDATA[" + QByteArray(3000, 'C') + "]]>"
             + QByteArray(3000, 'C') + "</ETag></Part></ListPartsResult>"},
        {"overlong error message",
         "<Error><Code>InternalError</Code><Message>" + QByteArray(StoreXml::kMaxTextBytes + 1, 'm')
             + "</Message></Error>"},
    };
    // The outputs are first set to "kept" and 7, so a refused body is seen to leave the caller's
    // values as they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray uploadId = "kept";
        PartListingPage page;
        page.nextMarker = 7;
        StoreError error{"kept", "kept"};
        EXPECT_FALSE(StoreXml::readUploadId(c.body, uploadId));
        EXPECT_FALSE(StoreXml::readPartListing(c.body, page));
        EXPECT_FALSE(StoreXml::readError(c.body, error));
        EXPECT_EQ(uploadId, QByteArray("kept"));
        EXPECT_EQ(page.nextMarker, 7);
        EXPECT_EQ(error.code, QByteArray("kept"));
    }

    // A value of the longest length is still read.
    QByteArray uploadId;
    // Exactly kMaxTextBytes is still read, so the limit includes its own length and only longer
    // values are refused.
    EXPECT_TRUE(StoreXml::readUploadId("<InitiateMultipartUploadResult><UploadId>"
                                           + QByteArray(StoreXml::kMaxTextBytes, 'D')
                                           + "</UploadId></InitiateMultipartUploadResult>",
                                       uploadId));
    EXPECT_EQ(uploadId.size(), StoreXml::kMaxTextBytes);
}

TEST(StoreXmlBodies, CompletionListsThePartsInOrder)
{
    // The parts are written in the order given, each as a PartNumber and an ETag. The '&' in "B&B"
    // must be escaped for the body to parse, and the reader below gives back the original text.
    const QByteArray body = StoreXml::completeBody({{1, "\"AA\""}, {2, "\"B&B\""}});
    QXmlStreamReader xml(body);
    QStringList seen;
    // Collects each start element but Part as name=text, with the root giving an empty text, so
    // the list shows both the order and the values.
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() != QLatin1String("Part"))
            seen << xml.name().toString() + '=' + (xml.name() == QLatin1String("CompleteMultipartUpload")
                                                       ? QString()
                                                       : xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError());
    EXPECT_EQ(seen, QStringList({"CompleteMultipartUpload=", "PartNumber=1", "ETag=\"AA\"", "PartNumber=2",
                                 "ETag=\"B&B\""}));
}

} // namespace
