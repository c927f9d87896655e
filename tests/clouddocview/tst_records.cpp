// Transfer records and their list file, size texts and the names downloads
// write.
#include "details/FileInfo.h"
#include "details/FileSizeText.h"
#include "details/LocalFileNames.h"
#include "details/TransferListFile.h"

#include "QSettingsWrapper.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Builds a record with every field set and values that depend on n, so records differ from each
// other. Odd n gives a download and even n an upload, and only n == 2 gets a fail reason. The
// non-ASCII names and the comma in prjName check that text survives the list file unchanged.
FileInfo fullRecord(int n)
{
    FileInfo info;
    info.uid = QStringLiteral("107651");
    info.id = QStringLiteral("{00000000-0000-0000-0000-00000000000%1}").arg(n);
    info.fileName = QStringLiteral("施工图 第%1版.dwg").arg(n);
    info.fileId = QStringLiteral("fid-%1").arg(n);
    info.savePath = QStringLiteral("/home/u/下载/施工图 %1.dwg").arg(n);
    info.url = QStringLiteral("file/abc%1.dwg").arg(n);
    info.fileOperator = n % 2 ? FileDownload : FileUpload;
    info.prjId = QStringLiteral("e34065a04d20433a8661b7fcdebf7c78");
    info.prjName = QStringLiteral("一号楼, 主体");
    // 3221225472 is larger than any 32-bit int, so a size that was written or read as int would
    // not compare equal.
    info.fileSize = Q_INT64_C(3221225472) + n; // 3 GiB and more
    info.fileTransTotalSize = Q_INT64_C(2147483648) + n;
    info.status = QStringLiteral("37.25");
    info.transStatus = TransPaused;
    info.uploadId = QStringLiteral("upload-%1").arg(n);
    info.failReason = n == 2 ? QStringLiteral("文件大小超过200M限制") : QString();
    return info;
}

void expectSame(const FileInfo& a, const FileInfo& b)
{
    EXPECT_EQ(a.uid, b.uid);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.fileName, b.fileName);
    EXPECT_EQ(a.fileId, b.fileId);
    EXPECT_EQ(a.savePath, b.savePath);
    EXPECT_EQ(a.url, b.url);
    EXPECT_EQ(a.fileOperator, b.fileOperator);
    EXPECT_EQ(a.prjId, b.prjId);
    EXPECT_EQ(a.prjName, b.prjName);
    EXPECT_EQ(a.fileSize, b.fileSize);
    EXPECT_EQ(a.fileTransTotalSize, b.fileTransTotalSize);
    EXPECT_EQ(a.status, b.status);
    EXPECT_EQ(a.transStatus, b.transStatus);
    EXPECT_EQ(a.uploadId, b.uploadId);
    EXPECT_EQ(a.failReason, b.failReason);
}

class ListFileTest : public ::testing::Test
{
protected:
    TempProgramFolder folder;

    QString listPath(const QString& user) const { return folder.filePath("UserData/" + user + "/cloudFileList"); }

    void write(const QString& user, const QVector<FileInfo>& list)
    {
        std::unique_ptr<QSettingsWrapper> file = openTransferList(user);
        ASSERT_TRUE(file);
        writeTransferList(*file, list);
    }

    QVector<FileInfo> read(const QString& user)
    {
        // The two default records are placeholders: if the read appended instead of replacing, the
        // result would be two records longer. EXPECT is used instead of ASSERT because ASSERT
        // cannot return from a function that returns a value.
        QVector<FileInfo> list{FileInfo(), FileInfo()}; // replaced, not appended to
        std::unique_ptr<QSettingsWrapper> file = openTransferList(user);
        EXPECT_TRUE(file);
        if (file)
            readTransferList(*file, list);
        return list;
    }
};

TEST_F(ListFileTest, RecordsComeBackWholeAndInOrder)
{
    const QVector<FileInfo> list{fullRecord(1), fullRecord(2), fullRecord(3)};
    write("107651", list);
    // The list file holds ids and save paths, so the test requires that neither group nor others
    // can read it after writing.
    EXPECT_EQ(QFile(listPath("107651")).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    const QVector<FileInfo> back = read("107651");
    ASSERT_EQ(back.size(), 3);
    for (int i = 0; i < 3; ++i)
        expectSame(back[i], list[i]);
}

// The file is written by hand with only id, status and fileSize. Every other field must read back
// as zero or empty, and 4294967296 (2^32) checks that fileSize is read as a 64-bit number.
TEST_F(ListFileTest, MissingKeysTakeTheirDefaults)
{
    ASSERT_TRUE(folder.writeFile("UserData/7/cloudFileList",
                                 "[main]\ncount=1\n\n[fileInfo0]\nid=only-an-id\nstatus=0\n"
                                 "fileSize=4294967296\n"));
    const QVector<FileInfo> back = read("7");
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].id, "only-an-id");
    EXPECT_EQ(back[0].fileSize, Q_INT64_C(4294967296));
    EXPECT_EQ(int(back[0].fileOperator), 0);
    EXPECT_EQ(int(back[0].transStatus), 0);
    EXPECT_TRUE(back[0].savePath.isEmpty());
}

// Writing three records after five leaves the groups fileInfo3 and fileInfo4 in the file. The
// count of 3 is what limits the read, so the last record returned is fullRecord(8).
TEST_F(ListFileTest, AShorterListLeavesOldGroupsThatReadersIgnore)
{
    write("8", {fullRecord(1), fullRecord(2), fullRecord(3), fullRecord(4), fullRecord(5)});
    write("8", {fullRecord(6), fullRecord(7), fullRecord(8)});

    QSettings raw(listPath("8"), QSettings::IniFormat);
    EXPECT_TRUE(raw.childGroups().contains("fileInfo4"));
    const QVector<FileInfo> back = read("8");
    ASSERT_EQ(back.size(), 3);
    expectSame(back[2], fullRecord(8));
}

TEST_F(ListFileTest, DamagedCountsListOnlyTheStoredRecords)
{
    // When no file exists the read replaces the two placeholders with nothing.
    EXPECT_TRUE(read("nobody").isEmpty());
    const struct {
        const char* user;
        const char* text;
        QStringList ids;
    } cases[] = {
        {"9", "[main]\ncount=-3\n[fileInfo0]\nid=a\n", {}},
        {"10", "[main]\ncount=2000000000\n", {}},
        // A count of a hundred thousand over two records once gave as many
        // empty rows, read one by one at sign-in.
        {"11", "[main]\ncount=100000\n[fileInfo0]\nid=a\n[fileInfo7]\nid=b\n", {"a", "b"}},
        {"12", "[main]\ncount=2\n[fileInfo1]\nid=b\n[fileInfo2]\nid=c\n", {"b"}},
    };
    // The cases show that a record is read only when its group exists and its index is below
    // count. A count of -3 yields nothing. A huge count with no groups yields nothing. With count
    // 100000, groups 0 and 7 give a and b in index order. With count 2, group 2 lies outside the
    // count, so only b is returned.
    for (const auto& c : cases) {
        ASSERT_TRUE(folder.writeFile(QStringLiteral("UserData/%1/cloudFileList").arg(c.user), c.text));
        const QVector<FileInfo> back = read(c.user);
        ASSERT_EQ(back.size(), c.ids.size()) << c.text;
        for (int i = 0; i < back.size(); ++i)
            EXPECT_EQ(back[i].id, c.ids[i]) << c.text;
    }
}

// A user id becomes one folder name under UserData. An empty id, a dot, two dots or any slash or
// backslash makes the open return null.
TEST_F(ListFileTest, UserIdsThatAreNotOneFolderNameOpenNothing)
{
    for (const char* user : {"", ".", "..", "../other", "a/b", "a\\b"})
        EXPECT_FALSE(openTransferList(QString::fromLatin1(user))) << user;
}

// Sizes below 1024 are shown in bytes, and any negative size is shown as "-". Kilobytes are
// rounded to a whole number: 1536 is 1.5K, which shows as "2K". 1048575 stays in K as "1024K"
// because it is below 1048576. From 1048576 up, sizes are megabytes with one decimal, with no
// larger unit, so 3 GiB shows as "3072.0M".
TEST(FileSizeText, BytesKilobytesAndMegabytes)
{
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0B"},          {1023, "1023B"},        {-5, "-"},             {1024, "1K"},
        {-2147483648LL, "-"},
        {1536, "2K"},       {921600, "900K"},       {1048575, "1024K"},    {1048576, "1.0M"},
        {1572864, "1.5M"},  {2097152, "2.0M"},      {Q_INT64_C(3221225472), "3072.0M"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileSizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(LocalFileNames, DownloadNamesAvoidFilesTemporaryFilesAndOtherTransfers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A failing ASSERT here returns only from the lambda, and the test goes on.
    auto touch = [&dir](const QString& name) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    const auto none = [](const QString&) { return false; };
    EXPECT_EQ(freeDownloadName(dir.filePath("a.txt"), none), dir.filePath("a.txt"));
    touch("a.txt");
    EXPECT_EQ(freeDownloadName(dir.filePath("a.txt"), none), dir.filePath("a(1).txt"));
    // A name whose ".kx" file exists counts as taken. The next try adds its number after the last
    // try's "(1)" rather than in its place, which gives "a(1)(2).txt".
    touch("a(1).txt.kx"); // another download writes it
    EXPECT_EQ(freeDownloadName(dir.filePath("a.txt"), none), dir.filePath("a(1)(2).txt"));
    const QString taken = dir.filePath("b");
    // The predicate marks "b" as used by another transfer even though no file exists. A name
    // without an extension gets its number at the end.
    EXPECT_EQ(freeDownloadName(taken, [taken](const QString& name) { return name == taken; }), dir.filePath("b(1)"));
}

} // namespace
