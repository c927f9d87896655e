// When the server asks for an update at start-up, announcing a package the
// publisher signed, the updater takes over in mode 1 and the program ends
// with 0 before anyone signs in.
#include "CheckUpdate/UpdaterFiles.h"
#include "PackageSigner.h"
#include "StartupScenario.h"
#include "StubRecord.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Counts the windows shown while it is installed.
class ShownWindows : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

TEST(Startup, AnUpdateAtStartUpHandsOverToTheUpdater)
{
    StartupScenario scenario;
    ASSERT_TRUE(StubRecord::installAt(scenario.folder().filePath(UpdaterFiles::program())));
    StubRecord record(scenario.folder().path());
    const PackageSigner publisher = PackageSigner::generate();
    ASSERT_TRUE(scenario.folder().writeFile("config/update_key.pem", publisher.publicKeyPem()));
    scenario.announce(QJsonObject{{"version", "13"},
                                  {"update", 3},
                                  {"dl_url", "http://127.0.0.1:1/dl/KexonSetup.run"},
                                  {"dl_sha256", PackageSigner::digestText("package")},
                                  {"dl_signature", publisher.announce(13, "package")}});
    ShownWindows windows;
    scenario.whenApplicationStarts([&] { qApp->installEventFilter(&windows); });

    EXPECT_EQ(scenario.run(), 0);
    EXPECT_EQ(windows.count, 0) << "no login dialog";
    ASSERT_TRUE(record.waitForStarts(1));
    EXPECT_EQ(record.starts().first(),
              (QStringList{scenario.folder().filePath("DVNUpdate/DVNUpdate"), "1"}));
    EXPECT_TRUE(scenario.logs().contains("updater started with mode 1"));
}
