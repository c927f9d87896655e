#include "FolderNames.h"
#include "ProgramFolder.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Each starts with no path given (a temporary program folder that another
// test keeps past main() gives one).
TEST(ProgramFolder, DefaultsToTheExecutableFolder)
{
    ProgramFolder::setPath(QString());
    qunsetenv("KX_PROGRAM_DIR");
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    EXPECT_EQ(ProgramFolder::path(), QFileInfo(self).absolutePath());
}

TEST(ProgramFolder, EnvironmentThenExplicitPathTakePrecedence)
{
    ProgramFolder::setPath(QString());
    qputenv("KX_PROGRAM_DIR", "/tmp/from-env//");
    EXPECT_EQ(ProgramFolder::path(), QStringLiteral("/tmp/from-env"));
    ProgramFolder::setPath(QStringLiteral("/tmp/explicit/"));
    EXPECT_EQ(ProgramFolder::path(), QStringLiteral("/tmp/explicit"));
    ProgramFolder::setPath(QString());
    EXPECT_EQ(ProgramFolder::path(), QStringLiteral("/tmp/from-env"));
    qunsetenv("KX_PROGRAM_DIR");
}

TEST(ProgramFolder, RelativePathsBecomeAbsolute)
{
    ProgramFolder::setPath(QStringLiteral("relative/folder"));
    EXPECT_EQ(ProgramFolder::path(), QDir::current().absoluteFilePath(QStringLiteral("relative/folder")));
    ProgramFolder::setPath(QString());
}

TEST(TempProgramFolder, LaysOutTheFoldersUnderTempAndRedirectsLibraries)
{
    QString where;
    {
        TempProgramFolder folder;
        ASSERT_TRUE(folder.isValid());
        where = folder.path();
        EXPECT_TRUE(where.startsWith(QDir::tempPath() + QLatin1Char('/')));
        EXPECT_EQ(ProgramFolder::path(), where);
        for (const char* sub : {"config", "DBDrivers", "UserData", "language", "qss", "log"})
            EXPECT_TRUE(QFileInfo(folder.filePath(QString::fromLatin1(sub))).isDir()) << sub;
        ASSERT_TRUE(folder.writeFile(QStringLiteral("config/nested/file"), "abc"));
        QFile file(folder.filePath(QStringLiteral("config/nested/file")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("abc"));
    }
    EXPECT_NE(ProgramFolder::path(), where);
    EXPECT_FALSE(QFileInfo::exists(where));
}

// A fixture that outlives main() (a gtest environment, a static) must still
// clean up only its own folder, never the folder the test runs in.
TEST(TempProgramFolder, CleanUpAfterMainLeavesTheWorkingFolderAlone)
{
    // Kept alive past main(), as a gtest environment does.
    static TempProgramFolder* lateFolder = new TempProgramFolder;
    static QString lateWhere = lateFolder->path();
    const QString canary = QDir::current().absoluteFilePath(QStringLiteral("canary"));
    QFile marker(canary);
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    std::atexit([] {
        delete lateFolder;
        const bool canaryKept = QFileInfo::exists(QDir::current().absoluteFilePath(QStringLiteral("canary")));
        const bool folderGone = !QFileInfo::exists(lateWhere);
        std::remove("canary");
        if (!canaryKept || !folderGone) {
            std::fprintf(stderr, "late clean-up went wrong: canary %d, folder gone %d\n", canaryKept, folderGone);
            std::_Exit(3);
        }
    });
}

TEST(FolderNames, OnlyASingleFolderNameIsAccepted)
{
    struct Case { QString name; bool accepted; };
    const Case cases[] = {
        {QStringLiteral("13800138000"), true},
        {QStringLiteral("张三"), true},
        {QStringLiteral(".hidden"), true},
        {QStringLiteral("a..b"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../outside"), false},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), false},
        {QStringLiteral("/tmp"), false},
        {QString::fromLatin1("a\0b", 3), false},
        {QStringLiteral("10001;evil"), false},
        {QStringLiteral("10001;Type=other"), false},
        {QStringLiteral("a=b"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramFolder::isSingleFolderName(c.name), c.accepted) << c.name.toStdString();
}

TEST(FolderNames, FileNamesMayHoldWhatOnlyTheDriverEntryRefuses)
{
    for (const QString& name : {QStringLiteral("a;b.txt"), QStringLiteral("x=1.csv"), QStringLiteral("报告.pdf")})
        EXPECT_TRUE(ProgramFolder::isSingleFileName(name)) << name.toStdString();
    for (const QString& name : {QString(), QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                                QString::fromLatin1("a\0b", 3)})
        EXPECT_FALSE(ProgramFolder::isSingleFileName(name)) << name.toStdString();
}
