// Pictures of the project dialogs as a person sees them, for a look by eye:
// written to <build>/screenshots/. Runs under Xvfb when the build machine has
// it, with the program's style sheet and Chinese texts. The project page
// itself is pictured by the end-to-end run over the sample project.
#include "AppDataEnvironment.h"
#include "AppScreenshots.h"
#include "DialogDriver.h"

#include "AppLoaders.h"
#include "IBase.h"
#include "IProjectInfo.h"
#include "KXPlainTextEdit.h"
#include "Project/JoinProjectDlg.h"
#include "Project/NewProjectDlg.h"
#include "Project/ProjectViewDlg.h"
#include "Project/RecommendLineEdit.h"
#include "RecommendListFrm.h"
#include "Session/UserSession.h"
#include "Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPainter>

#include <cstdio>

namespace {

auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// The window over a light backdrop, so the rounded panel and its shadow show.
// The project search answers with these names, the first with the search's
// highlight.
void answerSearch(const QStringList& names)
{
    QJsonArray list;
    for (int i = 0; i < names.size(); ++i)
        list.append(QJsonObject{{"fPrjId", QStringLiteral("S-%1").arg(i + 1)},
                                {"fPrjName", names.at(i)},
                                {"fProvince", "浙江"},
                                {"fCity", "杭州"},
                                {"fPrjAddress", "滨江区"},
                                {"fMemberCount", 3 * i + 4}});
    const QJsonObject data{{"count", int(list.size())}, {"projectList", list}};
    const QByteArray body = QJsonDocument(QJsonObject{{"success", true}, {"data", data}}).toJson();
    AppDataEnvironment::http().setHandler(
        [body](const TestHttpServer::Request&) { return TestHttpServer::Reply::json(body); });
}

class ProjectScreenshots : public AppScreenshotTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(requireChineseFont());
        ASSERT_TRUE(UserSession::instance().initialize(QStringLiteral("92001")));
    }

    void TearDown() override
    {
        AppDataEnvironment::http().setHandler({});
        UserSession::instance().unInitialize();
    }

    DialogDriver driver;
};

TEST_F(ProjectScreenshots, NewProjectWithItsNameSuggestions)
{
    answerSearch({QStringLiteral("<font color=\"#ff6600\">滨江花园二期</font>住宅工程"), QStringLiteral("滨江花园三期"),
                  QStringLiteral("滨江花园配套幼儿园及社区中心项目")});
    NewProjectDlg dialog(true, nullptr);
    dialog.show();
    saveAppScreenshot(&dialog, QStringLiteral("new_project"));

    auto* name = dialog.findChild<RecommendLineEdit*>();
    ASSERT_NE(name, nullptr);
    name->setFocus();
    // Typed as an input method hands the characters over: in one key event.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("滨江花园二期"));
    QApplication::sendEvent(name, &typed);
    auto* list = dialog.findChild<RecommendListFrm*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(DialogDriver::spinUntil([list] { return list->isVisible(); }));
    saveAppScreenshot(&dialog, QStringLiteral("new_project_suggestions"));
}

TEST_F(ProjectScreenshots, ViewAndJoin)
{
    std::unique_ptr<IProjectInfo, IBaseReleaser> project(createNewProject(QStringLiteral("92001")));
    project->setName(QStringLiteral("滨江中学新校区"));
    project->setPrjType(1);
    project->setProvince(QStringLiteral("浙江"));
    project->setCity(QStringLiteral("杭州"));
    project->setAddress(QStringLiteral("滨江区长河路 1 号"));
    project->setJianzhuDanwei(QStringLiteral("滨江教育局"));
    project->setShigongDanwei(QStringLiteral("之江建设"));
    project->setMemberCount(8);
    ProjectViewDlg view(project.get(), false, nullptr);
    view.show();
    saveAppScreenshot(&view, QStringLiteral("project_view"));

    JoinProjectDlg join(QStringLiteral("3001"), nullptr);
    join.findChild<KXPlainTextEdit*>()->setPlainText(QStringLiteral("之江建设 施工员"));
    join.show();
    saveAppScreenshot(&join, QStringLiteral("project_join"));
}

} // namespace
