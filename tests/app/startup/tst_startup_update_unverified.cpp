// A server that asks for an update at start-up with an announcement the
// installation cannot verify (here: its key file is missing) does not keep
// the program from starting: the login dialog shows, the updater is never
// started, and the log names the missing key file.
#include "CheckUpdate/UpdaterFiles.h"
#include "PackageSigner.h"
#include "StartupScenario.h"
#include "StubRecord.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QFile>

TEST(Startup, AnUpdateThatCannotBeVerifiedLeavesTheUserToSignIn)
{
    StartupScenario scenario;
    ASSERT_TRUE(StubRecord::installAt(scenario.folder().filePath(UpdaterFiles::program())));
    StubRecord record(scenario.folder().path());
    const QString keyFile = scenario.folder().filePath("config/update_key.pem");
    QFile::remove(keyFile);
    const PackageSigner publisher = PackageSigner::generate();
    scenario.announce(QJsonObject{{"version", "13"},
                                  {"update", 3},
                                  {"dl_url", "http://127.0.0.1:1/dl/KexonSetup.run"},
                                  {"dl_sha256", PackageSigner::digestText("package")},
                                  {"dl_signature", publisher.announce(13, "package")}});
    scenario.whenApplicationStarts(&StartupScenario::closeTheFirstDialog);

    EXPECT_EQ(scenario.run(), 2) << "the login dialog showed and was closed";
    EXPECT_TRUE(nothingHappens([&] { return !record.starts().isEmpty(); }, 200)) << "the updater never started";
    EXPECT_TRUE(scenario.logs().contains(QFile::encodeName(keyFile) + " is missing")) << scenario.logs().toStdString();
}
