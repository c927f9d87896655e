// Pictures of the crash report form and the update tip as a person sees them,
// for a look by eye: written to <build>/screenshots/. Runs under Xvfb when the
// machine has it.
#include "AppLoaders.h"
#include "CheckUpdate/TipUpdatePolicy.h"
#include "CheckUpdate/TipUpdateWidget.h"
#include "Crash/CrashReport.h"
#include "HomeFrame.h"
#include "HomeFrame/HomeProjectListView/ProjectListView.h"
#include "IPrjDataStorager.h"
#include "IProjectInfo.h"
#include "ProjectManager.h"
#include "ProjectStoragers.h"
#include "TempProgramFolder.h"
#include "VQStaticDialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdio>

#include "pb_hxr.pb.h"
#include "Screenshots.h"
#include "WaitUntil.h"

#include <sys/stat.h>

namespace {

// The window over a light backdrop, so its rounded panel and shadow show.
bool save(QWidget* window, const QString& name)
{
    // The backdrop image is what gets written, not a bare grab of the window.
    const QImage desktop = onBackdrop(window);
    // The name gains a .png suffix, and QImage::save picks the image format from that suffix.
    const QString path = screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    // The path is printed so the test log shows where each picture went.
    std::printf("screenshot: %s\n", qPrintable(path));
    return desktop.save(path);
}

// Each test gets its own TempProgramFolder holding the default style sheet copied from the build,
// and that sheet is loaded before the test body runs.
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
    // The dump file must exist under dump/ before createBugReport is given its name.
    ASSERT_TRUE(folder.writeFile("dump/101112-42_1000_0.dmp", "report"));
    std::unique_ptr<VQStaticDialog> dialog = createBugReport(crashReportFile("101112-42_1000_0.dmp"));
    dialog->show();
    // Queued events run first, so layout and styling have settled before the size check and the
    // grab.
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    // The size check fails the test when the form's layout has changed, even though the picture is
    // still written.
    EXPECT_EQ(dialog->findChild<QWidget*>(QStringLiteral("BugReportDialog"))->size(), QSize(525, 336));
    EXPECT_TRUE(save(dialog.get(), QStringLiteral("app_crash_report")));
}

TEST_F(AppScreenshots, UpdateTip)
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("background: white;"));
    window.resize(420, 90);
    createTipUpdateWidget(&window);
    // The tip sits at (270, 40) and is 120×32, so it ends at (390, 72), inside the 420×90 window.
    tipUpdateWidget()->move(270, 40);
    window.show();
    TipUpdatePolicy().execute();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    EXPECT_EQ(tipUpdateWidget()->size(), QSize(120, 32));
    EXPECT_TRUE(save(&window, QStringLiteral("app_update_tip")));
}

TEST_F(AppScreenshots, HomePage)
{
    ::umask(022);
    const QDir built(TempProgramFolder::buildProgramFolder());
    for (const QString& name : QDir(built.filePath(QStringLiteral("DBDrivers"))).entryList(QDir::Files))
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("DBDrivers/") + name));
    // Streaming the name makes a failed copy report which file it was.
    for (const char* name : {"UserData/data_template.db", "script/home/HomeFrame.js", "script/home/ProjectListView.js"})
        ASSERT_TRUE(folder.copyFromBuild(QString::fromLatin1(name))) << name;
    // The manager must be initialised before prjLocalStorager stores projects, and it is
    // uninitialised at the end.
    ASSERT_TRUE(ProjectManager::initialize(QStringLiteral("70001"), ProgramOffline));
    const struct {
        const char* id;
        const char* name;
        int type;
        const char* province;
        const char* city;
        int members;
    } projects[] = {
        {"P-1", "滨江花园二期", 1, "江苏", "南京", 36},       {"P-2", "地铁三号线东站", 4, "浙江", "杭州", 120},
        {"P-3", "城西变电站改造", 3, "江苏", "苏州", 12},     {"P-4", "沿江高速连接线", 5, "安徽", "芜湖", 58},
        {"P-5", "科技园研发楼", 1, "上海", "上海", 7},
    };
    // addTime grows by 86400 before each use, so P-1 gets 1456848000 and P-5 gets 1457193600, one
    // day apart each.
    int addTime = 1456761600;
    for (const auto& p : projects) {
        pb_prj_t_info info;
        info.set_f_prj_id(p.id);
        info.set_f_prj_name(p.name);
        info.set_f_prj_type(p.type);
        info.set_f_province(p.province);
        info.set_f_city(p.city);
        info.set_f_member_count(p.members);
        info.set_f_add_time(addTime += 86400);
        IProjectInfo* project = createProjectFromPb(info);
        ASSERT_TRUE(prjLocalStorager().create(project));
        // The test drops its own reference once create has returned.
        project->release();
    }
    {
        // The inner block ends the page's life before the project manager is uninitialised.
        HomeFrame page(nullptr);
        page.setStyleSheet(QStringLiteral("HomeFrame { background: #f7f8fa; }"));
        page.resize(1100, 560);
        page.show();
        page.showProjects();
        // This first waits for at least five rows. After queued events, the exact count catches
        // any extra row added late.
        EXPECT_TRUE(waitUntil([&] { return page.projectListView()->projectCount() >= 5; }));
        ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
        EXPECT_EQ(page.projectListView()->projectCount(), 5);
        EXPECT_TRUE(save(&page, QStringLiteral("app_home_page")));
    }
    ProjectManager::unInitialize();
}

} // namespace
