// The update walk of the demo, beside the end-to-end walk and against the same
// sample stand-ins: the program folder laid out as scripts/run lays it out,
// with the updater and its libraries as an installation has them, and the
// sample services offering a newer version with its package, digest and the
// demo publisher's signature. The main program finds the newer version and
// starts the updater from its private copy; the updater, driven here
// in-process over that private copy, downloads the package, verifies it,
// installs it (the sample installer records that it ran) and starts the main
// program again.
#include "CheckUpdate/CheckUpdateActivity.h"
#include "CheckUpdate/UpdaterFiles.h"
#include "ClientConfig.h"
#include "DVNLogin.h"
#include "DVNUpdate.h"
#include "DialogDriver.h"
#include "ProgramFolder.h"
#include "RunningInstance.h"
#include "SampleStandIns.h"
#include "SingleInstanceNames.h"
#include "SocketFolder.h"
#include "StubRecord.h"
#include "TempProgramFolder.h"
#include "UpdaterWindow.h"
#include "VQButton.h"
#include "VQStaticDialog.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DemoUpdate, ChecksDownloadsVerifiesInstallsAndStartsTheProgramAgain)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile(QStringLiteral("config/config"), R"({"channel": 1000, "version": "7"})"));
    ASSERT_TRUE(folder.copyFromBuild(UpdaterFiles::program()));
    for (const QString& library : UpdaterFiles::libraries())
        ASSERT_TRUE(folder.copyFromBuild(library)) << library.toStdString();
    ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
    // The main program the updater starts again records how it was started.
    ASSERT_TRUE(StubRecord::installAt(folder.filePath(QStringLiteral("Vequa"))));
    StubRecord restarts(folder.path());
    SocketFolder runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    SampleServers servers(folder.path());
    ASSERT_TRUE(servers.ready());
    DialogDriver driver;

    // The main program: the check finds the newer version, and the version
    // update entry starts the updater from its private copy.
    ASSERT_TRUE(pullLastedConifg(QString()));
    ServerConfigInfo announced;
    ASSERT_TRUE(CheckUpdateActivity::needUpdate(announced));
    EXPECT_EQ(announced.version, 8);
    QWidget mainWindow;
    mainWindow.show();
    CheckUpdateActivity::openUpdater(1, &mainWindow);
    EXPECT_TRUE(driver.banners.isEmpty()) << driver.banners.join(QLatin1Char('|')).toStdString();
    const RunningInstance updater(SingleInstanceNames::updater());
    EXPECT_TRUE(waitUntil([&] { return updater.isRunning(); }, 15000))
        << "the updater did not start from " << CheckUpdateActivity::privateFolder().toStdString();
    EXPECT_EQ(fileBytes(folder.filePath(QStringLiteral("DVNUpdate/config/update_key.pem"))),
              fileBytes(folder.filePath(QStringLiteral("config/update_key.pem"))));
    // It is left for the walk below, which goes through its pages here.
    updater.requestClose();
    EXPECT_TRUE(waitUntil([&] { return !updater.isRunning(); }, 15000));

    // The updater over its private copy: download, check, install, start again.
    ProgramFolder::setPath(CheckUpdateActivity::privateFolder());
    int quits = 0;
    {
        UpdaterWindow window(1);
        window.page()->holder().quit = [&quits] { ++quits; };
        window.dialog()->show();
        VQButton* button = window.page()->form().updateBtn;
        EXPECT_EQ(button->text(), QStringLiteral("立即更新"));
        button->click();
        ASSERT_TRUE(waitUntil([&] { return button->text() == QStringLiteral("立即安装"); }, 15000))
            << button->text().toStdString() << " " << driver.banners.join(QLatin1Char('|')).toStdString();
        button->click();
        ASSERT_TRUE(waitUntil([&] { return quits > 0; }, 15000)) << button->text().toStdString();
        EXPECT_EQ(button->text(), QStringLiteral("安装完成"));
    }
    ProgramFolder::setPath(folder.path());
    EXPECT_TRUE(driver.banners.isEmpty()) << driver.banners.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fileBytes(folder.filePath(QStringLiteral("sample-installer.log"))),
              QByteArray("sample installer ran for version 8 with: /VERYSILENT\n"));
    ClientConfigInfo installed;
    ASSERT_TRUE(loadClientConfig(installed));
    EXPECT_EQ(installed.version, 8);
    ASSERT_TRUE(restarts.waitForStarts(1));
    EXPECT_EQ(restarts.starts().first(), QStringList{folder.filePath(QStringLiteral("Vequa"))});
    EXPECT_FALSE(CheckUpdateActivity::needUpdate());
    qunsetenv("XDG_RUNTIME_DIR");
}

} // namespace
