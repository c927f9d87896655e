// The built updater as the main program starts it: from a private copy of the
// program and its libraries, guarded against a second start.
#include "RunningInstance.h"
#include "SingleInstanceNames.h"
#include "SocketFolder.h"
#include "TempProgramFolder.h"
#include "UserRuntimeFolder.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {


// The files of the updater: the program first, then the libraries it needs.
QStringList updaterFiles()
{
    return {QStringLiteral(KX_UPDATER_PROGRAM), QStringLiteral(KX_UPDATER_LIBRARY_WIDGETS),
            QStringLiteral(KX_UPDATER_LIBRARY_HTTP), QStringLiteral(KX_UPDATER_LIBRARY_PLATFORM),
            QStringLiteral(KX_UPDATER_LIBRARY_CONFIG)};
}

class UpdaterProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid() && runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        copy = root.filePath(QStringLiteral("DVNUpdate"));
        ASSERT_TRUE(QDir().mkpath(copy + QStringLiteral("/config")));
        ASSERT_TRUE(QDir().mkpath(copy + QStringLiteral("/qss")));
        for (const QString& file : updaterFiles())
            ASSERT_TRUE(QFile::copy(file, copy + QLatin1Char('/') + QFileInfo(file).fileName())) << file.toStdString();
        QFile::copy(TempProgramFolder::buildProgramFolder() + QStringLiteral("/qss/default.qss"),
                    copy + QStringLiteral("/qss/default.qss"));
        QFile config(copy + QStringLiteral("/config/config"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(R"({"version":"10","user_version":"1.3.365"})");
    }

    void TearDown() override
    {
        for (QProcess* process : {&first, &second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // programFolder: the KX_PROGRAM_DIR it inherits, none when empty.
    void start(QProcess& process, const QString& mode = QStringLiteral("0"), const QString& programFolder = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Nothing may point it back at the build folder.
        environment.remove(QStringLiteral("KX_PROGRAM_DIR"));
        environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
        if (!programFolder.isEmpty())
            environment.insert(QStringLiteral("KX_PROGRAM_DIR"), programFolder);
        process.setProcessEnvironment(environment);
        process.start(copy + QStringLiteral("/") + QFileInfo(QStringLiteral(KX_UPDATER_PROGRAM)).fileName(), {mode});
        ASSERT_TRUE(process.waitForStarted(5000));
    }

    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir root;
    SocketFolder runtime;
    QString copy;
    QProcess first;
    QProcess second;
};

TEST_F(UpdaterProgram, RunsFromItsPrivateCopyOnlyOnce)
{
    start(first);
    const QString socket = UserRuntimeFolder::socketPath(SingleInstanceNames::updater());
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(socket) || first.state() == QProcess::NotRunning; }))
        << first.readAllStandardError().toStdString();
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();

    // Its own libraries come from the copy, never from the folder it updates.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(first.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const QString& file : updaterFiles().mid(1)) {
        const QByteArray name = '/' + QFileInfo(file).fileName().toUtf8();
        const QByteArray expected = QFile::encodeName(QFileInfo(copy).canonicalFilePath()) + name;
        EXPECT_TRUE(mapped.contains(expected)) << expected.toStdString();
        EXPECT_FALSE(mapped.contains(QFile::encodeName(QFileInfo(file).canonicalFilePath())))
            << "loaded from the build folder: " << file.toStdString();
    }

    start(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().startsWith("DVNUpdate already running.\n"));
    EXPECT_EQ(first.state(), QProcess::Running);

    // The quitting main program closes it; nothing is busy, so it ends.
    EXPECT_EQ(RunningInstance(SingleInstanceNames::updater()).requestClose(), first.processId());
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// The main program hands its own folder setting (KX_PROGRAM_DIR) down to the
// updater it starts; the updater still works in the folder it runs from. Here
// it finds a package in its own "config" that the publisher never signed and
// removes it, leaving the main program's folder alone.
TEST_F(UpdaterProgram, WorksInItsOwnFolderWhateverTheMainProgramWasTold)
{
    const QByteArray kexon = R"({"version":"11","dl_url":"http://127.0.0.1:1/dl/KexonSetup.run",)"
                             R"("dl_sha256":"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"})";
    const QString mainFolder = root.path();
    for (const QString& folder : {copy, mainFolder}) {
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/config/kexon"), kexon));
        ASSERT_TRUE(writeFile(folder + QStringLiteral("/config/KexonSetup.run"), "#!/bin/sh\nexit 0\n"));
    }
    ASSERT_TRUE(writeFile(mainFolder + QStringLiteral("/config/config"), R"({"version":"10"})"));

    start(first, QStringLiteral("2"), mainFolder);
    EXPECT_TRUE(waitUntil([&] {
        return !QFileInfo::exists(copy + QStringLiteral("/config/KexonSetup.run"))
               || first.state() == QProcess::NotRunning;
    })) << first.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/config/KexonSetup.run")));
    EXPECT_TRUE(QFileInfo::exists(mainFolder + QStringLiteral("/config/KexonSetup.run")));

    RunningInstance(SingleInstanceNames::updater()).requestClose();
    EXPECT_TRUE(first.waitForFinished(10000));
}

} // namespace
