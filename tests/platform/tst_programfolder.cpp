#include "FolderNames.h"
#include "PrivateFolder.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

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

// A test's temporary location, and with it the program's private folder and
// its downloaded copies, lies in the test's own scratch folder (the folder it
// runs in), never in the machine's temporary folder that the user's program
// and the other tests use.
TEST(TestScratch, TheTemporaryLocationIsTheTestsOwn)
{
    const QString scratch = QDir::current().canonicalPath();
    EXPECT_EQ(QFileInfo(QDir::tempPath()).canonicalFilePath(), scratch + QStringLiteral("/tmp"));
    const QString privateFolder = PrivateFolder::userTemp();
    ASSERT_FALSE(privateFolder.isEmpty());
    EXPECT_EQ(QFileInfo(privateFolder).canonicalFilePath(), scratch + QStringLiteral("/tmp/kx-temp-%1").arg(getuid()));
}

// The environment of a run of own_temp.sh below: the machine's temporary
// folder is one of the test's, so that the runtime folders the runs make
// there go with it.
namespace {

QProcessEnvironment withMachineTemp(const QString& machine)
{
    EXPECT_TRUE(QDir().mkpath(machine));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX_MACHINE_TEMP"), machine);
    return environment;
}

} // namespace

// tests/support/own_temp.sh, which every test starts through: the command
// sees the folder as its temporary location, emptied of what an earlier run
// left (a folder closed to its owner too), and the machine's temporary folder
// as KX_MACHINE_TEMP (SocketFolder.h); nothing outside the folder is touched
// through a link, and the command's status is passed on.
TEST(TestScratch, EachRunStartsWithAnEmptyTemporaryLocation)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString folder = scratch.filePath(QStringLiteral("tmp"));
    const QString outside = scratch.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/kx-temp-%1/Kexon").arg(getuid())));
    QFile copy(folder + QStringLiteral("/kx-temp-%1/Kexon/picture.png").arg(getuid()));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/closed/inner")));
    ASSERT_EQ(::chmod(QFile::encodeName(folder + QStringLiteral("/closed")).constData(), 0), 0);
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile kept(outside + QStringLiteral("/kept"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0500), 0);
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/elsewhere")));

    const QString machine = scratch.filePath(QStringLiteral("machine"));
    QProcess run;
    run.setProcessEnvironment(withMachineTemp(machine));
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(KX_SUPPORT_DIR "/own_temp.sh"),
              {folder, QStringLiteral("sh"), QStringLiteral("-c"),
               QStringLiteral("echo \"$TMPDIR\"; echo \"$KX_MACHINE_TEMP\"; ls -A \"$TMPDIR\"; exit 3")});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 3);
    EXPECT_EQ(QString::fromLocal8Bit(run.readAll()), folder + QLatin1Char('\n') + machine + QLatin1Char('\n'));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/kept")));
    EXPECT_FALSE(QFileInfo(outside).permissions().testFlag(QFileDevice::WriteOwner));
    QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// own_temp.sh gives the command a runtime, configuration, cache, data and
// state folder of its own in place of the user's: the runtime folder closed
// to others, with room for a socket's name in a socket's path, emptied at
// each run and another for another test; the rest inside the test's folder.
TEST(TestScratch, EachRunHasFoldersOfItsOwnInPlaceOfTheUsers)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString machine = scratch.filePath(QStringLiteral("machine"));
    const auto folders = [&](const QString& folder) {
        QProcessEnvironment environment = withMachineTemp(machine);
        for (const char* name :
             {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            environment.insert(QString::fromLatin1(name), QStringLiteral("/the/user's/%1").arg(QLatin1String(name)));
        QProcess run;
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QStringLiteral(KX_SUPPORT_DIR "/own_temp.sh"),
                  {folder, QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("for v in \"$XDG_RUNTIME_DIR\" \"$XDG_CONFIG_HOME\" \"$XDG_CACHE_HOME\" "
                                  "\"$XDG_DATA_HOME\" \"$XDG_STATE_HOME\"; do echo \"$v\"; done; "
                                  "stat -c %a \"$XDG_RUNTIME_DIR\"; ls -A \"$XDG_RUNTIME_DIR\"; "
                                  ": > \"$XDG_RUNTIME_DIR/left\"")});
        EXPECT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), 0);
        return QString::fromLocal8Bit(run.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };

    const QString folder = scratch.filePath(QStringLiteral("work/tmp"));
    const QStringList first = folders(folder);
    ASSERT_EQ(first.size(), 6) << first.join(QLatin1Char('|')).toStdString();
    const QString runtime = first[0];
    EXPECT_EQ(QFileInfo(runtime).absolutePath(), machine + QStringLiteral("/kx-test-runtime-%1").arg(getuid()));
    // A short name: below /tmp a socket's path keeps far within 107 bytes.
    EXPECT_LE(runtime.size() - machine.size(), 40) << runtime.toStdString();
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(first[i].startsWith(folder + QLatin1Char('/'))) << first[i].toStdString();
    EXPECT_EQ(QSet<QString>(first.begin(), first.end()).size(), 6) << "each folder is another";
    EXPECT_EQ(first[5], QStringLiteral("700"));

    const QStringList again = folders(folder);
    EXPECT_EQ(again, first) << "the same folders, the runtime folder emptied of what the last run left";
    const QStringList another = folders(scratch.filePath(QStringLiteral("other/tmp")));
    ASSERT_FALSE(another.isEmpty());
    EXPECT_NE(another[0], runtime);
}

// What own_temp.sh empties is the folder it is given and nothing else: a link
// in the folder's place goes, and the folder it leads to keeps its files and
// its modes; a folder named through "." or ".." (which would name another
// folder) is refused before anything is removed.
TEST(TestScratch, TheScriptEmptiesItsFolderAndNothingBeyondIt)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString outside = scratch.filePath(QStringLiteral("outside"));
    const QString inner = outside + QStringLiteral("/inner");
    ASSERT_TRUE(QDir().mkpath(inner));
    QFile kept(outside + QStringLiteral("/kept"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    const auto closed = [](const QString& path) {
        return !QFileInfo(path).permissions().testFlag(QFileDevice::WriteOwner);
    };
    ASSERT_EQ(::chmod(QFile::encodeName(inner).constData(), 0500), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0500), 0);

    const QString link = scratch.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QFile::link(outside, link));
    const struct
    {
        const char* what;
        QString folder;
        int status;
    } cases[] = {
        {"a link in the folder's place", link, 3},
        {"a folder named through ..", inner + QStringLiteral("/.."), 2},
        {"a folder named through .", outside + QStringLiteral("/."), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess run;
        run.setProcessEnvironment(withMachineTemp(scratch.filePath(QStringLiteral("machine"))));
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QStringLiteral(KX_SUPPORT_DIR "/own_temp.sh"),
                  {c.folder, QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("ls -A \"$TMPDIR\"; exit 3")});
        ASSERT_TRUE(run.waitForFinished(30000));
        EXPECT_EQ(run.exitCode(), c.status);
        EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/kept")));
        EXPECT_TRUE(closed(outside)) << "the folder beyond was opened";
        EXPECT_TRUE(closed(inner)) << "the folder beyond was opened";
        if (c.status == 3) {
            EXPECT_EQ(run.readAllStandardOutput(), QByteArray()) << "the command's folder is empty";
            EXPECT_FALSE(QFileInfo(c.folder).isSymLink());
            EXPECT_TRUE(QFileInfo(c.folder).isDir());
        }
    }
    QFile::setPermissions(inner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
