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
#include "OMessageBox.h"
#include "Project/ChangeCreatorDlg.h"
#include "Project/JoinProjectDlg.h"
#include "Project/NewProjectDlg.h"
#include "Project/ProjectOverviewWdt.h"
#include "Project/ProjectViewDlg.h"
#include "Project/RecommendLineEdit.h"
#include "Project/SelectMemberDlg.h"
#include "RecommendListFrm.h"
#include "Session/UserSession.h"
#include "ControlLook.h"
#include "Screenshots.h"
#include "VQButton.h"

#include "WaitUntil.h"
#include "pb_hxr.pb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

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
    expectReadable(&dialog);

    auto* name = dialog.findChild<RecommendLineEdit*>();
    ASSERT_NE(name, nullptr);
    name->setFocus();
    // Typed as an input method hands the characters over: in one key event.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("滨江花园二期"));
    QApplication::sendEvent(name, &typed);
    auto* list = dialog.findChild<RecommendListFrm*>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitUntil([list] { return list->isVisible(); }));
    saveAppScreenshot(&dialog, QStringLiteral("new_project_suggestions"));
    // The whole list lies inside the dialog, member counts included.
    EXPECT_TRUE(dialog.rect().contains(QRect(list->mapTo(&dialog, QPoint(0, 0)), list->size())))
        << list->x() << "+" << list->width() << " in " << dialog.width();
    EXPECT_EQ(TextFit::cutIn(list), QStringList());
}

TEST_F(ProjectScreenshots, EditingAProjectWithItsOptionalSectionOpen)
{
    std::unique_ptr<IProjectInfo, IBaseReleaser> project(createNewProject(QStringLiteral("92001")));
    project->setName(QStringLiteral("滨江花园二期"));
    project->setPrjType(1);
    project->setProvince(QStringLiteral("浙江"));
    project->setCity(QStringLiteral("杭州"));
    project->setAddress(QStringLiteral("滨江区江南大道与长河路交叉口东北角"));
    project->setFloorArea(5.2f);
    project->setPrjBegin(PackedDate::fromDate(QDate(2025, 3, 1)));
    project->setPrjEnd(PackedDate::fromDate(QDate(2027, 6, 30)));
    project->setJianzhuDanwei(QStringLiteral("杭州滨江房地产开发有限公司"));
    project->setShigongDanwei(QStringLiteral("之江建设集团有限公司"));
    project->setJianliDanwei(QStringLiteral("浙江江南工程管理股份有限公司"));
    NewProjectDlg dialog(false, nullptr);
    dialog.setProject(project.get());
    dialog.show();
    auto* section = dialog.findChild<QPushButton*>(QStringLiteral("VQButton_switchBtn"));
    ASSERT_NE(section, nullptr);
    section->click();
    settle();
    saveAppScreenshot(&dialog, QStringLiteral("new_project_optional"));
    expectReadable(&dialog);
    EXPECT_FALSE(section->icon().isNull()) << "the switch button's arrow";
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
    project->setFloorArea(5.2f);
    ProjectViewDlg view(project.get(), false, nullptr);
    view.show();
    saveAppScreenshot(&view, QStringLiteral("project_view"));
    expectReadable(&view);

    JoinProjectDlg join(QStringLiteral("3001"), nullptr);
    join.findChild<KXPlainTextEdit*>()->setPlainText(QStringLiteral("之江建设 施工员"));
    join.show();
    saveAppScreenshot(&join, QStringLiteral("project_join"));
    expectReadable(&join);
}

TEST_F(ProjectScreenshots, TheCreatorsHandOver)
{
    pb_clt_t_user reply;
    const struct
    {
        int uin;
        const char* name;
        const char* job;
    } members[] = {{92001, "张建国", "项目经理"}, {92002, "李明", "技术员"}, {92003, "王芳", "技术员"},
                   {92004, "赵磊", "安全员"},     {92005, "孙丽娟", "质量员"}};
    for (const auto& member : members) {
        pb_prj_t_user* user = reply.add_f_prj_user();
        user->set_f_uid(member.uin);
        user->set_f_name(member.name);
        user->set_f_job_type(member.job);
    }
    AppDataEnvironment::backend().setReply(CmdProjectMembers, fake::Reply::message(reply));

    // A question box's own Yes and No, as the task note's "删除确认" has them.
    OMessageBox question(QStringLiteral("删除确认"), QStringLiteral("确定要删除该任务吗？"), nullptr);
    question.show();
    EXPECT_EQ(TextFit::englishIn(&question), QStringList());
    question.hide();

    ChangeCreatorDlg box(QStringLiteral("3001"), QStringLiteral("92001"), nullptr);
    box.show();
    saveAppScreenshot(&box, QStringLiteral("creator_hand_over"));
    expectReadable(&box);

    SelectMemberDlg picker(&box);
    picker.setCreatorId(QStringLiteral("92001"));
    ASSERT_TRUE(picker.loadMembers(QStringLiteral("3001")));
    picker.show();
    saveAppScreenshot(&picker, QStringLiteral("creator_picker"));
    expectReadable(&picker);
    for (QWidget* part : picker.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (part->isVisible())
            EXPECT_TRUE(picker.rect().contains(part->geometry())) << part->objectName().toStdString();
    AppDataEnvironment::backend().setReply(CmdProjectMembers, fake::Reply());
}

// The overview's actions look like the buttons they are: "更多" and "管理成员"
// in the blue of the milestones' edit button, "退出项目" in red, each with the
// hand cursor and another ground under the pointer.
TEST_F(ProjectScreenshots, TheOverviewsActionsLookClickable)
{
    pb_clt_t_user details;
    pb_prj_t_info* info = details.mutable_f_prj_details()->mutable_f_info();
    info->set_f_prj_id("3002");
    info->set_f_prj_name("滨江花园二期");
    info->set_f_prj_type(1);
    info->set_f_province("浙江");
    info->set_f_city("杭州");
    info->set_f_float_floor_area(5.2f);
    info->set_f_creater_uin(92001);
    AppDataEnvironment::backend().setReply(CmdProjectDetails, fake::Reply::message(details));
    pb_clt_t_user members;
    pb_prj_t_user* me = members.add_f_prj_user();
    me->set_f_uid(92001);
    me->set_f_name("张建国");
    me->set_f_job_type("项目经理");
    AppDataEnvironment::backend().setReply(CmdProjectMembers, fake::Reply::message(members));

    QWidget window;
    window.resize(1000, 700);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* overview = new ProjectOverviewWdt(&window);
    layout->addWidget(overview);
    window.show();
    overview->setProjUserId(QStringLiteral("3002"), QStringLiteral("92001"));
    saveAppScreenshot(&window, QStringLiteral("project_overview"));

    const struct
    {
        const char* text;
        QColor ink;
    } actions[] = {{"更多", QColor(0x00, 0x94, 0xf1)},
                   {"管理成员", QColor(0x00, 0x94, 0xf1)},
                   {"退出项目", QColor(0xed, 0x14, 0x14)}};
    for (const auto& action : actions) {
        QPushButton* button = nullptr;
        for (QPushButton* candidate : overview->findChildren<QPushButton*>())
            if (candidate->text() == QString::fromUtf8(action.text))
                button = candidate;
        ASSERT_NE(button, nullptr) << action.text;
        EXPECT_TRUE(button->isVisible()) << action.text;
        EXPECT_EQ(ControlLook::clickableFaults(button, action.ink), QStringList()) << action.text;
    }
    AppDataEnvironment::backend().setReply(CmdProjectDetails, fake::Reply());
    AppDataEnvironment::backend().setReply(CmdProjectMembers, fake::Reply());
}

} // namespace
