// Pictures of the project dialogs as a person sees them, for a look by eye:
// written to <build>/screenshots/. Runs under Xvfb when the build machine has
// it, with the program's style sheet and Chinese texts. The project page
// itself is pictured by the end-to-end run over the sample project.
#include "AppDataEnvironment.h"
#include "AppScreenshots.h"
#include "DialogDriver.h"

#include "AppLoaders.h"
#include "ComboBoxFrm.h"
#include "DynamicComboxItemValueWidget.h"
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
#include "MemberJobFrm.h"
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
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The same shared environment registration, made for this binary.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// The window over a light backdrop, so the rounded panel and its shadow show.
// The project search answers with these names, the first with the search's
// highlight.
void answerSearch(const QStringList& names)
{
    // Builds the search reply: ids S-1, S-2 and so on, and member counts of 3 * i + 4, so 4, 7 and
    // 10 for three names.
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
    // Every HTTP request gets this body, whatever its path; TearDown removes the handler.
    AppDataEnvironment::http().setHandler(
        [body](const TestHttpServer::Request&) { return TestHttpServer::Reply::json(body); });
}

class ProjectScreenshots : public AppScreenshotTest
{
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp, and googletest then skips the test body, so no picture
        // is taken without a Chinese font.
        ASSERT_NO_FATAL_FAILURE(requireChineseFont());
        // Uin 92001 is also the creator of the overview projects below, so those pages show the
        // creator's actions.
        ASSERT_TRUE(UserSession::instance().initialize(QStringLiteral("92001")));
    }

    void TearDown() override
    {
        AppDataEnvironment::http().setHandler({});
        for (int command : {CmdProjectDetails, CmdProjectMembers})
            AppDataEnvironment::backend().setReply(command, fake::Reply());
        UserSession::instance().unInitialize();
    }

    DialogDriver driver;
};

TEST_F(ProjectScreenshots, NewProjectWithItsNameSuggestions)
{
    // The first name carries the highlight markup the search puts around the matched part.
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
    // The suggestions come from the HTTP search, so the list is waited for rather than expected at
    // once.
    ASSERT_TRUE(waitUntil([list] { return list->isVisible(); }));
    saveAppScreenshot(&dialog, QStringLiteral("new_project_suggestions"));
    // The whole list lies inside the dialog, member counts included.
    EXPECT_TRUE(dialog.rect().contains(QRect(list->mapTo(&dialog, QPoint(0, 0)), list->size())))
        << list->x() << "+" << list->width() << " in " << dialog.width();
    // An empty list means no text in the suggestion list is cut.
    EXPECT_EQ(TextFit::cutIn(list), QStringList());
}

// The type's drop-down has no frame to colour: it is tinted while it has the
// keyboard.
TEST_F(ProjectScreenshots, TheTypeShowsTheKeyboardFocus)
{
    NewProjectDlg dialog(true, nullptr);
    dialog.show();
    QWidget* type = dialog.findChild<ComboBoxFrm*>()->combobox();
    // Samples the colour 3 pixels in from the left at half height, once with the keyboard focus
    // and once without.
    const FocusColours colours = focusColours(type, QPoint(3, type->height() / 2));
    saveAppScreenshot(&dialog, QStringLiteral("new_project_type_focused"));
    EXPECT_NE(colours.with, colours.without) << colours.with.name().toStdString();
    EXPECT_EQ(colours.with, QColor(0xea, 0xf5, 0xfe)) << colours.with.name().toStdString();
}

TEST_F(ProjectScreenshots, EditingAProjectWithItsOptionalSectionOpen)
{
    // IBaseReleaser frees the project through the IBase interface when the pointer goes out of
    // scope.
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
    // The switch button opens the optional section before the picture is taken.
    auto* section = dialog.findChild<QPushButton*>(QStringLiteral("VQButton_switchBtn"));
    ASSERT_NE(section, nullptr);
    section->click();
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
    // The text is set before show, so the picture has the message already filled in.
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
    // The member reply is needed by the member picker's loadMembers below.
    AppDataEnvironment::backend().setReply(CmdProjectMembers, fake::Reply::message(reply));

    // A question box's own Yes and No, as the task note's "删除确认" has them.
    OMessageBox question(QStringLiteral("删除确认"), QStringLiteral("确定要删除该任务吗？"), nullptr);
    question.show();
    // An empty list means no English text is left in the question box.
    EXPECT_EQ(TextFit::englishIn(&question), QStringList());
    question.hide();

    ChangeCreatorDlg box(QStringLiteral("3001"), QStringLiteral("92001"), nullptr);
    box.show();
    saveAppScreenshot(&box, QStringLiteral("creator_hand_over"));
    expectReadable(&box);

    SelectMemberDlg picker(&box);
    picker.setCreatorId(QStringLiteral("92001"));
    // loadMembers reads the member reply set above and is expected to report success.
    ASSERT_TRUE(picker.loadMembers(QStringLiteral("3001")));
    picker.show();
    saveAppScreenshot(&picker, QStringLiteral("creator_picker"));
    expectReadable(&picker);
    // Only direct children that are visible are checked, and each must lie inside the picker.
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
    // The details reply has no milestones, and only one member is listed.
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
    // Zero margins let the overview fill the window.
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
        // If several buttons have the text, the last one found is checked.
        for (QPushButton* candidate : overview->findChildren<QPushButton*>())
            if (candidate->text() == QString::fromUtf8(action.text))
                button = candidate;
        ASSERT_NE(button, nullptr) << action.text;
        EXPECT_TRUE(button->isVisible()) << action.text;
        // An empty list from clickableFaults means the button meets every check for the given
        // colour.
        EXPECT_EQ(ControlLook::clickableFaults(button, action.ink), QStringList()) << action.text;
    }
    AppDataEnvironment::backend().setReply(CmdProjectDetails, fake::Reply());
    AppDataEnvironment::backend().setReply(CmdProjectMembers, fake::Reply());
}

// The overview as a tab of the project page shows it: a page of a stack
// that sizes it, for the creator 92001 of project P-OV.
struct OverviewTab
{
    QStackedWidget tab;
    // The stack is declared first, so it exists when this initializer runs, and it owns the
    // overview as its child.
    ProjectOverviewWdt* overview = new ProjectOverviewWdt(&tab);

    OverviewTab()
    {
        tab.resize(900, 650);
        tab.addWidget(overview);
        tab.show();
        overview->setProjUserId(QStringLiteral("P-OV"), QStringLiteral("92001"));
        // Waits until the queued events have run, so the layout has settled before anything is
        // measured.
        EXPECT_TRUE(waitUntil(queuedEventsHaveRun()));
    }

    // The scroll area that holds the overview's content.
    QScrollArea* page() const { return overview->findChild<QScrollArea*>(QStringLiteral("prj_overview")); }

    // The overview's buttons with that text.
    QList<QPushButton*> buttons(const QString& text) const
    {
        QList<QPushButton*> found;
        for (QPushButton* button : overview->findChildren<QPushButton*>())
            if (button->isVisible() && button->text() == text)
                found << button;
        return found;
    }

    // Where a widget lies in the tab.
    QRect placeOf(QWidget* widget) const { return QRect(widget->mapTo(&tab, QPoint(0, 0)), widget->size()); }
};

// The project as the backend has it, created by 92001, with one milestone.
void overviewProjectIs(const std::string& name, const std::string& province, float area, const std::string& event)
{
    pb_clt_t_user reply;
    pb_prj_t_details* details = reply.mutable_f_prj_details();
    pb_prj_t_info* info = details->mutable_f_info();
    info->set_f_prj_id("P-OV");
    info->set_f_prj_name(name);
    info->set_f_prj_type(1);
    info->set_f_province(province);
    info->set_f_city("杭州");
    info->set_f_float_floor_area(area);
    info->set_f_creater_uin(92001);
    pb_prj_t_milestore* milestone = details->add_f_milestore();
    // The milestone's time is fixed, while the event text is the caller's.
    milestone->set_f_time(1456761600);
    milestone->set_f_event(event);
    AppDataEnvironment::backend().setReply(CmdProjectDetails, fake::Reply::message(reply));
}

void overviewMembersAre(const QList<std::pair<QString, QString>>& members)
{
    pb_clt_t_user reply;
    // Uins count up from 92001, so the first member listed is the creator.
    int uin = 92001;
    for (const auto& member : members) {
        pb_prj_t_user* user = reply.add_f_prj_user();
        user->set_f_uid(uin++);
        user->set_f_name(member.first.toStdString());
        user->set_f_job_type(member.second.toStdString());
    }
    AppDataEnvironment::backend().setReply(CmdProjectMembers, fake::Reply::message(reply));
}

TEST_F(ProjectScreenshots, TheOverviewKeepsItsButtonsInSightWhateverTheServerSends)
{
    // Ten thousand characters in the name, province, event and one member name, together with a
    // NaN area.
    const std::string endless(10000, 'x');
    overviewProjectIs(endless, endless, std::numeric_limits<float>::quiet_NaN(), endless);
    overviewMembersAre({{QString::fromStdString(endless), QStringLiteral("项目经理")},
                        {QStringLiteral("李明"), QStringLiteral("项目经理")}});
    OverviewTab shown;
    saveAppScreenshot(&shown.tab, QStringLiteral("overview_endless_texts"));

    // Content no wider than the viewport means no horizontal scrolling.
    EXPECT_LE(shown.page()->widget()->width(), shown.page()->viewport()->width()) << "no wider than its page";
    const QRect room = shown.placeOf(shown.page()->viewport());
    for (const QString& text : {QStringLiteral("更多"), QStringLiteral("编辑里程碑"), QStringLiteral("管理成员"),
                                QStringLiteral("添加"), QStringLiteral("退出项目")}) {
        const QList<QPushButton*> buttons = shown.buttons(text);
        EXPECT_FALSE(buttons.isEmpty()) << text.toStdString();
        for (QPushButton* button : buttons) {
            const QRect place = shown.placeOf(button);
            // Each button's left and right edges must lie within the viewport's edges.
            EXPECT_TRUE(place.left() >= room.left() && place.right() <= room.right())
                << text.toStdString() << " at " << place.x() << "+" << place.width() << " in " << room.x() << "+"
                << room.width();
        }
    }
    EXPECT_EQ(TextFit::cutIn(&shown.tab), QStringList());
    // An area that is NaN is shown as -.
    EXPECT_EQ(shown.overview->findChild<QLabel*>(QStringLiteral("areaLbl"))->text(), QStringLiteral("-"))
        << "an area that is not a number";
    // value(0) gives nullptr when there are no groups, and the ASSERT then fails instead of
    // crashing.
    auto* names = shown.overview->findChildren<MemberJobFrm*>().value(0);
    ASSERT_NE(names, nullptr);
}

TEST_F(ProjectScreenshots, TwoThousandMembersShowUnderTheMilestones)
{
    overviewProjectIs("滨江花园二期", "浙江", 5.2f, "开工");
    const QStringList jobs{"项目经理", "技术员", "施工员", "安全员", "质量员"};
    QList<std::pair<QString, QString>> members;
    for (int i = 0; i < 2000; ++i)
        members.append({QStringLiteral("施工班组成员%1").arg(i), jobs.at(i % jobs.size())});
    overviewMembersAre(members);
    OverviewTab shown;
    saveAppScreenshot(&shown.tab, QStringLiteral("overview_many_members"));

    // The member header follows the milestones in sight, and the page ends
    // with its last job.
    auto* header = shown.overview->findChild<QLabel*>(QStringLiteral("memberLbl"));
    EXPECT_EQ(header->text(), QStringLiteral("项目成员（2000）"));
    EXPECT_TRUE(shown.placeOf(shown.page()->viewport()).contains(shown.placeOf(header)))
        << "the header at " << shown.placeOf(header).y();
    QList<MemberJobFrm*> groups = shown.overview->findChildren<MemberJobFrm*>();
    // The count of groups is fixed at nine here, though the members use only five jobs.
    ASSERT_EQ(groups.size(), 9);
    int lastBottom = 0;
    // Finds the lowest group bottom in content coordinates; the content may end at most 60 pixels
    // below it.
    for (MemberJobFrm* group : groups)
        lastBottom = qMax(lastBottom, group->mapTo(shown.page()->widget(), QPoint(0, group->height())).y());
    EXPECT_LE(shown.page()->widget()->height() - lastBottom, 60) << "no empty page under the members";

    // A job of four hundred lists its first names and how many it has.
    for (MemberJobFrm* group : groups) {
        // Only the five filled jobs have 400 members; each must end its line with 等400人.
        if (group->getUserIdList().size() != 400)
            continue;
        const QString line = group->findChild<QLabel*>(QStringLiteral("MemberJobFrm_MemLbl"))->text();
        EXPECT_TRUE(line.endsWith(QStringLiteral("等400人"))) << line.right(20).toStdString();
    }

    // Scrolled to the end, the last job's "添加" is in sight.
    QScrollBar* bar = shown.page()->verticalScrollBar();
    // Scrolls to the bottom, so the last group's 添加 button must then be inside the viewport.
    bar->setValue(bar->maximum());
    saveAppScreenshot(&shown.tab, QStringLiteral("overview_many_members_end"));
    const QList<QPushButton*> adds = shown.buttons(QStringLiteral("添加"));
    ASSERT_FALSE(adds.isEmpty());
    EXPECT_TRUE(shown.placeOf(shown.page()->viewport()).contains(shown.placeOf(adds.last())));
}

} // namespace
