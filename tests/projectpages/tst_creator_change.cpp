// Handing a project over when its creator leaves, over the real project data
// layer against the fake backend.
#include "AppDataEnvironment.h"
#include "DialogDriver.h"

#include "Project/ChangeCreatorDlg.h"
#include "Project/SelectMemberDlg.h"
#include "Session/UserSession.h"

#include "pb_hxr.pb.h"

#include <QAbstractButton>
#include <QPushButton>

namespace {

// Registered at namespace scope so gtest sets the environment up before any test here runs. The
// pointer is kept only so the call happens during static initialisation.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

struct Member
{
    int uin;
    const char* name;
    const char* job;
};

// Builds one member list reply, with uin, name and job per entry, and sets it as the fake
// backend's answer to CmdProjectMembers. An empty list gives a successful reply with no members.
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

// Picks the member in the selection dialog, then presses its Ok.
DialogDriver::Answer choose(const QString& uin)
{
    // Checks the member button whose uid property equals uin, or none when uin is empty, then
    // presses Ok. Any refusal therefore happens on pressing Ok.
    return [uin](QDialog* dialog) {
        if (!uin.isEmpty())
            for (QAbstractButton* button :
                 dialog->findChildren<QAbstractButton*>(QStringLiteral("MemberJobEditFrm_Member")))
                if (button->property("uid").toString() == uin)
                    button->setChecked(true);
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Ok"))
                button->click();
    };
}

class CreatorChangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a new creator uin: 73001, then 73011, and so on. Offsets 0 to 9 used by
        // member() never reach the next test's numbers.
        static int next = 73001;
        m_creator = QString::number(next);
        next += 10;
        ASSERT_TRUE(UserSession::instance().initialize(m_creator));
        // Cleared after initialize, so recorded requests and replies cover only what the test
        // itself causes.
        backend().clear();
    }

    void TearDown() override
    {
        UserSession::instance().unInitialize();
        // Resets both replies to an empty Reply, so a code or member list set by one test does not
        // carry into the next.
        for (int command : {CmdProjectMembers, CmdExitProject})
            backend().setReply(command, fake::Reply());
    }

    // Runs the box: its Yes, then (the selection answered meanwhile) whether
    // it is still open, and closes it then. The box's result.
    int runBox(DialogDriver::Answer selection, bool* stillOpen = nullptr)
    {
        ChangeCreatorDlg box(QStringLiteral("P-9"), m_creator, nullptr);
        // Answers are used in order: this one for the box, the next for the selection dialog that
        // Yes opens. The selection runs inside the click, so stillOpen records the box's state
        // after the selection has been answered.
        driver.answerNext([stillOpen](QDialog* dialog) {
            clickButton(dialog, QStringLiteral("transfer project creator and exit"));
            if (stillOpen)
                *stillOpen = dialog->isVisible();
            // Rejecting a box that stayed open lets exec return 0; a box that accepted itself has
            // already closed and returns 1.
            if (dialog->isVisible())
                dialog->reject();
        });
        // No selection answer is queued for cases where the box fails before any selection
        // appears.
        if (selection)
            driver.answerNext(std::move(selection));
        return box.exec();
    }

    static void clickButton(QDialog* dialog, const QString& text)
    {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == text && button->isVisible()) {
                button->click();
                return;
            }
        // Non-fatal, so the test goes on and reports what follows.
        ADD_FAILURE() << "no button " << text.toStdString();
    }

    // member(0) is the creator; higher offsets are other members of the same test.
    int member(int offset) const { return m_creator.toInt() + offset; }

    QString m_creator;
    DialogDriver driver;
};

TEST_F(CreatorChangeTest, TheChosenSuccessorTakesOverAndTheCreatorLeaves)
{
    membersAre({{member(0), "创建者", "项目经理"}, {member(1), "张三", "施工员"}});
    EXPECT_EQ(runBox(choose(QString::number(member(1)))), 1);
    // Modal dialogs recorded by class name, in the order they were opened.
    EXPECT_EQ(driver.modals, (QStringList{"ChangeCreatorDlg", "SelectMemberDlg"}));
    ASSERT_EQ(backend().requests(CmdExitProject).size(), 1);
    const pb_req_t_req sent = backend().requests(CmdExitProject).first().message;
    ASSERT_EQ(sent.f_i_args_size(), 1);
    // The exit request carries the successor's uin as its only integer argument.
    EXPECT_EQ(sent.f_i_args(0), member(1));
    EXPECT_TRUE(driver.banners.isEmpty());
}

TEST_F(CreatorChangeTest, NobodyOrTheCreatorChosenIsRefusedAndClosingTheSelectionKeepsTheBox)
{
    membersAre({{member(0), "创建者", "项目经理"}});
    // Both picks run on the same selection dialog: Ok with nobody checked, then Ok with the
    // creator checked. Each is refused with a banner and the dialog stays open, until reject
    // closes it.
    const auto refused = [this](QDialog* select) {
        choose(QString())(select);
        choose(m_creator)(select);
        select->reject();
    };
    bool stillOpen = false;
    EXPECT_EQ(runBox(refused, &stillOpen), 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(driver.banners, (QStringList{"Please select a user as project creator.",
                                           "please select another project member who is not the creator."}));
    EXPECT_TRUE(backend().requests(CmdExitProject).isEmpty());
}

TEST_F(CreatorChangeTest, FailuresKeepTheBoxOpen)
{
    // A nonzero membersResult replaces the member reply with a failing code. "no members" is a
    // successful but empty list. "exit refused" reaches the exit request, which answers 3.
    const QList<Member> two{{member(0), "创建者", "项目经理"}, {member(1), "张三", "施工员"}};
    const struct {
        const char* what;
        QList<Member> members;
        int membersResult;
        int exitResult;
        QString banner;
        int exits;
    } cases[] = {
        {"members not fetched", two, 1, 0, "Failed to load Project member,or no project member.", 0},
        {"no members", {}, 0, 0, "Failed to load Project member,or no project member.", 0},
        {"exit refused", two, 0, 3, "Failed to exit Project.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once per test, not once per case, so backend and banners are cleared here for
        // each case.
        backend().clear();
        driver.banners.clear();
        membersAre(c.members);
        if (c.membersResult)
            backend().setReply(CmdProjectMembers, fake::Reply::code(c.membersResult));
        backend().setReply(CmdExitProject, fake::Reply::code(c.exitResult));
        bool stillOpen = false;
        // Only the exit case gets a selection answer; in the member failures the box stops before
        // any selection appears.
        EXPECT_EQ(runBox(c.exits ? choose(QString::number(member(1))) : DialogDriver::Answer(), &stillOpen), 0);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(driver.banners, QStringList{c.banner});
        EXPECT_EQ(backend().requests(CmdExitProject).size(), c.exits);
    }
}

} // namespace
