// Pictures of the crash report form and the update tip as a person sees them,
// for a look by eye: written to <build>/screenshots/. Runs under Xvfb when the
// machine has it.
#include "AppLoaders.h"
#include "CheckUpdate/TipUpdatePolicy.h"
#include "CheckUpdate/TipUpdateWidget.h"
#include "Crash/CrashReport.h"
#include "TempProgramFolder.h"
#include "VQStaticDialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

QString screenshotFolder()
{
    const QByteArray build = qgetenv("KX_TEST_BINARY_DIR");
    const QString folder = (build.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(build))
                           + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

void settle(int ms = 200)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The window over a light backdrop, so its rounded panel and shadow show.
bool save(QWidget* window, const QString& name)
{
    const QImage own = window->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage desktop(own.size() + QSize(60, 60), QImage::Format_ARGB32_Premultiplied);
    desktop.fill(QColor(233, 237, 242));
    QPainter painter(&desktop);
    painter.drawImage(30, 30, own);
    painter.end();
    const QString path = screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    std::printf("screenshot: %s\n", qPrintable(path));
    return desktop.save(path);
}

class AppScreenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
        loadStyleSheet(QString());
    }

    TempProgramFolder folder;
};

TEST_F(AppScreenshots, CrashReport)
{
    ASSERT_TRUE(folder.writeFile("dump/101112-42_1000_0.dmp", "report"));
    std::unique_ptr<VQStaticDialog> dialog = createBugReport(crashReportFile("101112-42_1000_0.dmp"));
    dialog->show();
    settle();
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("BugReportDialog"))->size(), QSize(525, 336));
    EXPECT_TRUE(save(dialog.get(), QStringLiteral("app_crash_report")));
}

TEST_F(AppScreenshots, UpdateTip)
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("background: white;"));
    window.resize(420, 90);
    createTipUpdateWidget(&window);
    tipUpdateWidget()->move(270, 40);
    window.show();
    TipUpdatePolicy().execute();
    settle();
    EXPECT_EQ(tipUpdateWidget()->size(), QSize(120, 32));
    EXPECT_TRUE(save(&window, QStringLiteral("app_update_tip")));
}

} // namespace
