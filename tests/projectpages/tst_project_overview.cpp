// The overview tab of a project over the real project data layer and address
// book, against the fake backend: what the creator and a member see, adding
// members, leaving, and when the milestones are stored.
#include "AppDataEnvironment.h"
#include "DialogDriver.h"

#include "IProjectInfo.h"
#include "MemberJobFrm.h"
#include "MilestoneTableFrm.h"
#include "MilestoneTableWdt.h"
#include "Project/ProjectOverviewWdt.h"
#include "Session/UserSession.h"
#include "VQLabel.h"

#include "pb_hxr.pb.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

// Registers the shared environment with googletest during static initialisation, so the backend
// and data layer exist before any test here runs; googletest owns and deletes the environment.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// The fake backend is shared by every test in the binary, so the replies set on it outlast a test
// unless TearDown resets them.
fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

// Every project built by the fixture has this id, and a member's exit request is expected to carry
// it as its first string argument.
const QString kProject = QStringLiteral("P-OV");
constexpr int kMar1 = 1456761600; // 2016-03-01 00:00 local time
// Seconds in a day; the second milestone is placed 30 days after kMar1.
constexpr int kDay = 24 * 3600;

// One entry of the member list reply: the uin, the name shown, and the job text that decides which
// MemberJobFrm group lists the person.
struct Member
{
    int uin;
    const char* name;
    const char* job;
};

// A missing label yields a marker text naming it rather than a null dereference, so the failing
// EXPECT_EQ shows which label was not found.
QString textOf(QWidget* overview, const char* name)
{
    auto* label = overview->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Returns the first group whose job type equals job, or nullptr; callers that click into the group
// assume it exists.
MemberJobFrm* groupOf(QWidget* overview, const QString& job)
{
    for (MemberJobFrm* group : overview->findChildren<MemberJobFrm*>())
        if (group->getJobType() == job)
            return group;
    return nullptr;
}

// The names shown in a job group, in the order shown.
QString namesIn(QWidget* overview, const QString& job)
{
    MemberJobFrm* group = groupOf(overview, job);
    // A missing group and an empty group both give an empty string, which is what the refused-add
    // cases expect for the 技术员 group.
    if (!group || group->getUserIdList().isEmpty())
        return QString();
    // Assumes that a group with members always has its joined-names label.
    return group->findChild<VQLabel*>(QStringLiteral("MemberJobFrm_MemLbl"))->text();
}

// Matches the exact visible text and takes the first match in findChildren order; callers
// dereference the result without checking it.
QPushButton* buttonOf(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Keeps the order of f_milestore in the request, so comparisons also check the order in which the
// rows were sent.
QStringList sentEvents(const fake::Request& request)
{
    QStringList events;
    for (const auto& milestone : request.message.f_milestore())
        events << QString::fromStdString(milestone.f_event());
    return events;
}

// Remembers the title and message of a question box, then presses the button.
struct BoxSeen
{
    QString title;
    QString message;
};
// The returned answer keeps the raw pointer, so seen must outlive the dialog. A box without the
// title label or the text edit leaves that field unchanged, and the later check then compares
// against an empty string.
DialogDriver::Answer readBox(BoxSeen* seen, const QString& button)
{
    return [seen, button](QDialog* box) {
        if (auto* title = box->findChild<VQLabel*>(QStringLiteral("DlgTitleBar_Lbl")))
            seen->title = title->text();
        if (auto* text = box->findChild<QPlainTextEdit*>(QStringLiteral("OMessageBox_msgTextEdit")))
            seen->message = text->toPlainText();
        Answers::click(button)(box);
    };
}

class ProjectOverviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh uin for each test: 81001, 81011, 81021 and so on. The step of 10 lets m_user + 1
        // to m_user + 4 stand for other people without running into the next test's user.
        static int next = 81001;
        m_user = next;
        next += 10;
        ASSERT_TRUE(UserSession::instance().initialize(QString::number(m_user)));
        // Cleared after the session has started, so each test begins with an empty backend.
        backend().clear();
    }

    void TearDown() override
    {
        UserSession::instance().unInitialize();
        // Resets each command a test here may give a refusal code back to the default reply, which
        // the saving test uses as a success, so one test's code does not reach the next.
        for (int command :
             {CmdUserData, CmdProjectDetails, CmdAddMembers, CmdProjectMembers, CmdExitProject, CmdSaveMilestones})
            backend().setReply(command, fake::Reply());
    }

    // The project as the backend has it, made by creator, with two milestones.
    void projectIs(int creator, const std::string& name = "南京南站改造")
    {
        // The details reply holds the project info and its milestones.
        pb_clt_t_user reply;
        pb_prj_t_details* details = reply.mutable_f_prj_details();
        pb_prj_t_info* info = details->mutable_f_info();
        info->set_f_prj_id(kProject.toStdString());
        info->set_f_prj_name(name);
        info->set_f_prj_type(4);
        info->set_f_province("江苏");
        info->set_f_city("南京");
        info->set_f_prj_address("中山路");
        info->set_f_float_floor_area(3.5f);
        // The creator uin decides whether the page shows the creator's actions, because
        // standardProject passes either m_user or someone else.
        info->set_f_creater_uin(creator);
        // This count is not what the member header shows: with an empty member list the header
        // still reads 0.
        info->set_f_member_count(3);
        // Two milestones: 开工 at kMar1 and 主体封顶 30 days (30 * kDay seconds) later.
        const std::pair<int, const char*> milestones[] = {{kMar1, "开工"}, {kMar1 + 30 * kDay, "主体封顶"}};
        for (const auto& entry : milestones) {
            pb_prj_t_milestore* milestone = details->add_f_milestore();
            milestone->set_f_time(entry.first);
            milestone->set_f_event(entry.second);
        }
        backend().setReply(CmdProjectDetails, fake::Reply::message(reply));
    }

    // An empty list gives a reply with no users, and the header then reads 0.
    void membersAre(const QList<Member>& members)
    {
        pb_clt_t_user reply;
        for (const Member& entry : members) {
            pb_prj_t_user* user = reply.add_f_prj_user();
            user->set_f_uid(entry.uin);
            user->set_f_name(entry.name);
            user->set_f_job_type(entry.job);
        }
        backend().setReply(CmdProjectMembers, fake::Reply::message(reply));
    }

    // Friends are answered under CmdUserData, and the member picker offers them as tickable boxes.
    void friendsAre(const QList<QPair<int, QString>>& friends)
    {
        pb_clt_t_user reply;
        for (const auto& entry : friends) {
            pb_user_t_friend* person = reply.mutable_f_friend_list()->add_f_friends();
            person->set_f_uin(entry.first);
            person->set_f_name(entry.second.toStdString());
        }
        backend().setReply(CmdUserData, fake::Reply::message(reply));
    }

    // The usual project: the user's creator (or someone else) and three members.
    void standardProject(bool userIsCreator)
    {
        // When the user is not the creator, m_user + 1 is; membersAre lists that same uin as 项目经理.
        projectIs(userIsCreator ? m_user : m_user + 1);
        // 王监理's job 监理 is expected to fall into the 其他 group. The markup in the user's own name
        // checks that it is shown as it stands.
        membersAre({{m_user + 1, "创建者", "项目经理"}, {m_user, "<b>我</b>", "施工员"}, {m_user + 2, "王监理", "监理"}});
    }

    // Loads the project for the user; the tests read the page right after this call.
    void show(ProjectOverviewWdt& overview) { overview.setProjUserId(kProject, QString::number(m_user)); }

    MilestoneTableFrm* milestones(QWidget* overview) { return overview->findChild<MilestoneTableFrm*>(); }
    QPushButton* editButton(QWidget* overview)
    {
        // Only a direct child named VQButton of the milestone frame is taken; its text is expected
        // to read Edit Milestone, or Resave after a refused save.
        return milestones(overview)->findChild<QPushButton*>(QStringLiteral("VQButton"), Qt::FindDirectChildrenOnly);
    }

    QStringList shownEvents(QWidget* overview)
    {
        QStringList events;
        // Reads the table's current rows, unsaved edits included, so the tests see what a save
        // would send.
        for (const SMilestone& row : milestones(overview)->milestoneTable()->getMilestoneList())
            events << row.event;
        return events;
    }

    // The creator's overview, with the milestone table being edited and its
    // first event changed.
    void startEditing(ProjectOverviewWdt& overview)
    {
        standardProject(true);
        show(overview);
        // The first click puts the table into editing; a second click on the same button saves.
        editButton(&overview)->click();
        ASSERT_TRUE(milestones(&overview)->isEditable());
        // Column 1 of row 0 is the first milestone's event, so the first event sent becomes 开工仪式
        // while the second stays 主体封顶.
        milestones(&overview)->milestoneTable()->item(0, 1)->setText(QStringLiteral("开工仪式"));
    }

    int m_user = 0;
    // Answers modal dialogs in the order queued and records the modals and notices it meets; each
    // test gets a new driver through the fixture.
    DialogDriver driver;
};

TEST_F(ProjectOverviewTest, TheCreatorAndAMemberSeeTheProjectByTheirPart)
{
    for (const bool creator : {true, false}) {
        SCOPED_TRACE(creator ? "creator" : "member");
        // The backend and the recorded modals are cleared on each pass, so the checks see only
        // this role's requests and dialogs.
        backend().clear();
        driver.modals.clear();
        standardProject(creator);
        ProjectOverviewWdt overview(nullptr);
        show(overview);

        EXPECT_EQ(textOf(&overview, "nameLbl"), QStringLiteral("南京南站改造"));
        EXPECT_EQ(textOf(&overview, "typeLbl"), QStringLiteral("铁路工程"));
        EXPECT_EQ(textOf(&overview, "locationLbl"), QStringLiteral("江苏 南京"));
        // An area of 3.5f is shown with two decimals, as 3.50, followed by the unit text.
        EXPECT_EQ(textOf(&overview, "areaLbl"), QStringLiteral("3.50Ten thousand square meter"));
        EXPECT_EQ(shownEvents(&overview), (QStringList{"开工", "主体封顶"}));
        EXPECT_EQ(textOf(&overview, "memberLbl"), QStringLiteral("Project members (3)"));
        EXPECT_EQ(namesIn(&overview, "项目经理"), QStringLiteral("创建者"));
        EXPECT_EQ(namesIn(&overview, "施工员"), QStringLiteral("<b>我</b>"));
        EXPECT_EQ(namesIn(&overview, "其他"), QStringLiteral("王监理")) << "an unknown job";

        // isVisibleTo is used because the overview itself is never shown; the creator-only actions
        // must be visible only on the creator's pass.
        EXPECT_EQ(buttonOf(&overview, "Manager Member")->isVisibleTo(&overview), creator);
        EXPECT_EQ(editButton(&overview)->isVisibleTo(&overview), creator);
        EXPECT_FALSE(milestones(&overview)->milestoneTable()->isEditable());

        // "More": the creator edits the project, a member reads it.
        driver.answerNext(creator ? Answers::reject : Answers::click("Ok"));
        buttonOf(&overview, "More")->click();
        EXPECT_EQ(driver.modals, QStringList{creator ? "NewProjectDlg" : "ProjectViewDlg"});

        // Leaving without having edited must not send a save.
        overview.leave();
        EXPECT_TRUE(backend().requests(CmdSaveMilestones).isEmpty()) << "a visit stores nothing";
    }
}

TEST_F(ProjectOverviewTest, ThePageKeepsTheSizeItsTabGivesIt)
{
    standardProject(true);
    // As a tab of the project page: a page of a stack that sizes it.
    QStackedWidget tab;
    tab.resize(1000, 700);
    auto* overview = new ProjectOverviewWdt(&tab);
    tab.addWidget(overview);
    tab.show();
    // Checked before any project is loaded, so a later change of size can only come from loading.
    ASSERT_EQ(overview->size(), tab.size());
    // Two visits, because the second load refills a page that already holds the project.
    for (int visit = 0; visit < 2; ++visit) {
        show(*overview);
        EXPECT_EQ(overview->size(), tab.size()) << "visit " << visit;
    }
}

TEST_F(ProjectOverviewTest, ServerTextIsShownAsItStands)
{
    projectIs(m_user, "<b>南站</b> & <i>北站</i>");
    membersAre({});
    ProjectOverviewWdt overview(nullptr);
    show(overview);
    auto* name = overview.findChild<QLabel*>(QStringLiteral("nameLbl"));
    // Plain text format means the server's markup is shown literally rather than rendered.
    EXPECT_EQ(name->textFormat(), Qt::PlainText);
    EXPECT_EQ(name->text(), QStringLiteral("<b>南站</b> & <i>北站</i>"));
    // The header counts the member list, which is empty here, not the project's stored member
    // count of 3.
    EXPECT_EQ(textOf(&overview, "memberLbl"), QStringLiteral("Project members (0)")) << "no members";
}

TEST_F(ProjectOverviewTest, AProjectThatCannotBeFetchedLeavesThePageWithoutActions)
{
    ProjectOverviewWdt overview(nullptr);
    // Leaves the page for P-OV in editing, with its first event changed.
    startEditing(overview);
    backend().clear();
    // A nonzero result code makes the details fetch of the other project fail.
    backend().setReply(CmdProjectDetails, fake::Reply::code(1));
    overview.setProjUserId(QStringLiteral("P-OTHER"), QString::number(m_user));
    EXPECT_EQ(textOf(&overview, "nameLbl"), QStringLiteral("南京南站改造")) << "the page as it was";

    // Nothing of the earlier project goes to the other one.
    editButton(&overview)->click();
    overview.leave();
    buttonOf(&overview, "Exit Project")->click();
    buttonOf(&overview, "More")->click();
    // The job group's only button is its add button.
    groupOf(&overview, "项目经理")->findChild<QPushButton*>()->click();
    EXPECT_TRUE(driver.modals.isEmpty()) << driver.modals.join(' ').toStdString();
    EXPECT_TRUE(backend().requests(CmdSaveMilestones).isEmpty());
    EXPECT_TRUE(driver.notices.isEmpty());
}

TEST_F(ProjectOverviewTest, AddedMembersGoWithTheJobOfTheirGroup)
{
    standardProject(false);
    friendsAre({{m_user + 2, "王监理"}, {m_user + 3, "赵六"}, {m_user + 4, "钱七"}});
    ProjectOverviewWdt overview(nullptr);
    show(overview);
    QList<IProjectInfo*> changed;
    QObject::connect(&overview, &ProjectOverviewWdt::prjInfoChanged, [&](IProjectInfo* project) { changed << project; });
    // The number of member fetches so far, so the check after adding can show that no new fetch
    // was made.
    const int fetches = backend().requests(CmdProjectMembers).size();

    QStringList disabled;
    // Ticks every box, the disabled one too; only the two friends who are not yet members are
    // expected to be sent, so a member ticked again is left out.
    driver.answerNext([&disabled](QDialog* dialog) {
        for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
            if (!box->isEnabled())
                disabled << box->text();
            box->setChecked(true);
        }
        dialog->accept();
    });
    // The add button of the 项目经理 group; every member added through it is sent with that job.
    groupOf(&overview, "项目经理")->findChild<QPushButton*>()->click();

    EXPECT_EQ(disabled, QStringList{"王监理"}) << "a member cannot be picked again";
    ASSERT_EQ(backend().requests(CmdAddMembers).size(), 1);
    const pb_req_t_req sent = backend().requests(CmdAddMembers).first().message;
    ASSERT_EQ(sent.f_prj_member_size(), 2);
    for (const auto& member : sent.f_prj_member())
        EXPECT_EQ(member.f_job_type(), "项目经理");
    // The uins keep the order of the friends list.
    EXPECT_EQ(sent.f_prj_member(0).f_uin(), quint32(m_user + 3));
    EXPECT_EQ(sent.f_prj_member(1).f_uin(), quint32(m_user + 4));

    // The names already in the group come first and the added ones follow, joined with 、.
    EXPECT_EQ(namesIn(&overview, "项目经理"), QStringLiteral("创建者、赵六、钱七"));
    // The count goes from 3 to 5, and prjInfoChanged is emitted once with the new count.
    EXPECT_EQ(textOf(&overview, "memberLbl"), QStringLiteral("Project members (5)"));
    EXPECT_EQ(backend().requests(CmdProjectMembers).size(), fetches) << "counted from the groups, not fetched";
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.first()->memberCount(), 5);
}

TEST_F(ProjectOverviewTest, AddingMembersStopsWithoutAPickOrWhenRefused)
{
    // Each case gives the boxes' ticks, the add reply's result code, the notices expected, and the
    // number of add requests expected.
    const struct {
        const char* what;
        bool pick;
        int result;
        QStringList notices;
        int sent;
    } cases[] = {
        {"nothing ticked", false, 0, {}, 0},
        {"refused", true, 5, {"Failed to add Project member."}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend().clear();
        driver.notices.clear();
        standardProject(true);
        friendsAre({{m_user + 3, "赵六"}});
        // For the nothing-ticked case no request is sent, so its result code is never used.
        backend().setReply(CmdAddMembers, fake::Reply::code(c.result));
        ProjectOverviewWdt overview(nullptr);
        show(overview);
        int changed = 0;
        QObject::connect(&overview, &ProjectOverviewWdt::prjInfoChanged, [&] { ++changed; });

        const bool pick = c.pick;
        driver.answerNext([pick](QDialog* dialog) {
            for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
                box->setChecked(pick);
            dialog->accept();
        });
        // The 技术员 group has no members at the start, and after a stop it must still have none.
        groupOf(&overview, "技术员")->findChild<QPushButton*>()->click();
        EXPECT_EQ(backend().requests(CmdAddMembers).size(), c.sent);
        EXPECT_EQ(driver.notices, c.notices);
        EXPECT_EQ(namesIn(&overview, "技术员"), QString());
        EXPECT_EQ(textOf(&overview, "memberLbl"), QStringLiteral("Project members (3)"));
        EXPECT_EQ(changed, 0);
    }
}

TEST_F(ProjectOverviewTest, AMemberLeavesWithNoSuccessor)
{
    standardProject(false);
    ProjectOverviewWdt overview(nullptr);
    show(overview);
    QSignalSpy exited(&overview, &ProjectOverviewWdt::exitedProject);

    // Declined first: nothing is sent.
    BoxSeen question;
    // Declining the question with 取消 must send nothing and leave the exit button usable.
    driver.answerNext(readBox(&question, "取消"));
    buttonOf(&overview, "Exit Project")->click();
    EXPECT_EQ(question.title, QStringLiteral("Exit Project"));
    EXPECT_EQ(question.message, QStringLiteral("Are you sure to exit project?"));
    EXPECT_TRUE(backend().requests(CmdExitProject).isEmpty());

    driver.answerNext(Answers::click("确定"));
    buttonOf(&overview, "Exit Project")->click();
    ASSERT_EQ(backend().requests(CmdExitProject).size(), 1);
    const fake::Request sent = backend().requests(CmdExitProject).first();
    EXPECT_EQ(sent.message.f_s_args(0), kProject.toStdString());
    ASSERT_EQ(sent.message.f_i_args_size(), 1);
    // A member's exit carries one integer argument, 0.
    EXPECT_EQ(sent.message.f_i_args(0), 0);
    EXPECT_EQ(exited.size(), 1);
    // exitedProject's first argument is the project id.
    EXPECT_EQ(exited.value(0).value(0).toString(), kProject);
}

TEST_F(ProjectOverviewTest, ARefusedExitIsReportedAndTheMemberStays)
{
    standardProject(false);
    backend().setReply(CmdExitProject, fake::Reply::code(3));
    ProjectOverviewWdt overview(nullptr);
    show(overview);
    QSignalSpy exited(&overview, &ProjectOverviewWdt::exitedProject);

    BoxSeen warning;
    driver.answerNext([](QDialog* box) {
        Answers::click("确定")(box);
        // The box that asked the question is reused for the warning; clearing kx_seen lets the
        // driver take it as a new modal, so the second answer reads the warning.
        box->setProperty("kx_seen", false); // the same box comes back with the warning
    });
    driver.answerNext(readBox(&warning, "Ok"));
    buttonOf(&overview, "Exit Project")->click();
    EXPECT_EQ(backend().requests(CmdExitProject).size(), 1);
    EXPECT_EQ(warning.title, QStringLiteral("Warning"));
    EXPECT_EQ(warning.message, QStringLiteral("Failed to exit Project"));
    EXPECT_TRUE(exited.isEmpty());
    EXPECT_EQ(namesIn(&overview, "施工员"), QStringLiteral("<b>我</b>")) << "the page unchanged";
}

TEST_F(ProjectOverviewTest, TheCreatorLeavesOnlyThroughTheHandOver)
{
    standardProject(true);
    ProjectOverviewWdt overview(nullptr);
    show(overview);
    QSignalSpy exited(&overview, &ProjectOverviewWdt::exitedProject);

    driver.answerNext(Answers::click("确定"));
    // Confirming the exit opens the hand-over dialog for the creator; rejecting it must send no
    // exit.
    driver.answerNext(Answers::reject);
    buttonOf(&overview, "Exit Project")->click();
    EXPECT_EQ(driver.modals, (QStringList{"OMessageBox", "ChangeCreatorDlg"}));
    EXPECT_TRUE(backend().requests(CmdExitProject).isEmpty());
    EXPECT_TRUE(exited.isEmpty()) << "the hand-over was given up";
}

TEST_F(ProjectOverviewTest, SavingStoresTheTableAndARefusalOffersResave)
{
    ProjectOverviewWdt overview(nullptr);
    startEditing(overview);
    // Result code 2 makes the first save fail.
    backend().setReply(CmdSaveMilestones, fake::Reply::code(2));

    editButton(&overview)->click(); // Save
    ASSERT_EQ(backend().requests(CmdSaveMilestones).size(), 1);
    EXPECT_EQ(sentEvents(backend().requests(CmdSaveMilestones).first()), (QStringList{"开工仪式", "主体封顶"}));
    // The first milestone's time is sent unchanged as kMar1, though its event was edited.
    EXPECT_EQ(backend().requests(CmdSaveMilestones).first().message.f_milestore(0).f_time(), kMar1);
    EXPECT_EQ(driver.notices, QStringList{"Failed to save milestone."});
    EXPECT_EQ(editButton(&overview)->text(), QStringLiteral("Resave"));
    EXPECT_TRUE(milestones(&overview)->isEditable());
    // After the refusal the table stays in editing with the rows that were sent, and the button
    // offers Resave.
    EXPECT_EQ(shownEvents(&overview), (QStringList{"开工仪式", "主体封顶"})) << "the rows that were sent";

    // The default reply makes the resave succeed; it ends editing and adds no notice.
    backend().setReply(CmdSaveMilestones, fake::Reply());
    editButton(&overview)->click(); // Resave
    EXPECT_EQ(backend().requests(CmdSaveMilestones).size(), 2);
    EXPECT_EQ(editButton(&overview)->text(), QStringLiteral("Edit Milestone"));
    EXPECT_FALSE(milestones(&overview)->isEditable());
    EXPECT_EQ(driver.notices.size(), 1);
}

TEST_F(ProjectOverviewTest, LeavingWhileEditingSavesOnce)
{
    // Leaving is tried with a save that succeeds (0) and one that is refused (2).
    for (const int result : {0, 2}) {
        SCOPED_TRACE(result ? "refused" : "stored");
        driver.notices.clear();
        ProjectOverviewWdt overview(nullptr);
        startEditing(overview);
        // Cleared after startEditing, so the only save counted is the one made by leave.
        backend().clear();
        backend().setReply(CmdSaveMilestones, fake::Reply::code(result));

        overview.leave();
        ASSERT_EQ(backend().requests(CmdSaveMilestones).size(), 1);
        EXPECT_EQ(sentEvents(backend().requests(CmdSaveMilestones).first()), (QStringList{"开工仪式", "主体封顶"}));
        EXPECT_EQ(driver.notices, result ? QStringList{"Failed to save milestone."} : QStringList());
        // A refused save leaves the table in editing; a stored one ends it.
        EXPECT_EQ(milestones(&overview)->isEditable(), bool(result)) << "a refused save stays in editing";

        // Coming back shows the project afresh and stores nothing.
        show(overview);
        EXPECT_EQ(backend().requests(CmdSaveMilestones).size(), 1);
        EXPECT_FALSE(milestones(&overview)->isEditable());
    }
}

} // namespace
