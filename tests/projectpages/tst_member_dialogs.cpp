// The contact list and the member management dialogs over the real address
// book and project data layer, against the fake backend.
#include "AppDataEnvironment.h"
#include "DialogDriver.h"

#include "IPrjDataStorager.h"
#include "IProjectInfo.h"
#include "MemberJobEditFrm.h"
#include "MemberScrollArea.h"
#include "Project/JobListDlg.h"
#include "Project/KXContactListDlg.h"
#include "Project/ManagerPrjMemberDlg.h"
#include "RadioBtnFrm.h"
#include "Session/UserSession.h"
#include "ShownText.h"
#include "VQButton.h"

#include "pb_hxr.pb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Registers the shared application environment with gtest, which owns it and runs its setup before
// any test; backend() below depends on that setup having run.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// Every test in this file uses this one fake backend. A reply set here stays in force until it is
// reset, which is why TearDown puts the replies back.
fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

// Runs what the job page's buttons queued, and the deletions left for later
// (the job page goes that way).
void flushEvents()
{
    QApplication::processEvents();
    // processEvents alone does not run the deletions queued by deleteLater. Sending the
    // DeferredDelete events deletes the closed job page now, so findChild<JobListDlg*> returns
    // nullptr right after.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A fixture that signs a user in for each test and, afterwards, puts back the replies any test may
// have changed. The backend and the session are shared, so without this one test's refusal would
// carry into the next.
class MemberDialogsTest : public ::testing::Test
{
protected:
    void signIn(const QString& user)
    {
        // A failing ASSERT in this helper only returns from signIn, not from the test that called
        // it.
        ASSERT_TRUE(UserSession::instance().initialize(user));
        // Clears what was recorded during sign-in, so request counts in the tests start from zero.
        backend().clear();
    }

    void TearDown() override
    {
        UserSession::instance().unInitialize();
        // Resets every command a test here may reply to with a refusal or data to an empty
        // fake::Reply.
        for (int command : {CmdUserData, CmdRemoveMembers, CmdProjectMembers, CmdChangeMemberJobs})
            backend().setReply(command, fake::Reply());
    }

    // The backend's friend list.
    static void friendsAre(const QList<QPair<int, QString>>& friends)
    {
        pb_clt_t_user reply;
        for (const auto& entry : friends) {
            // Each friend gets phone "138" followed by its uin, so 51002 becomes "13851002", the
            // value the first test expects back.
            pb_user_t_friend* person = reply.mutable_f_friend_list()->add_f_friends();
            person->set_f_uin(entry.first);
            person->set_f_name(entry.second.toStdString());
            person->set_f_phone("138" + std::to_string(entry.first));
        }
        // Becomes the answer to the user-data command, which is where KXContactListDlg::load reads
        // the friend list from.
        backend().setReply(CmdUserData, fake::Reply::message(reply));
    }

    // Records the banners and modal dialogs that appear, and answers modals in the order answers
    // were queued.
    DialogDriver driver;
};

// The contact list.

QCheckBox* boxOf(QWidget* dialog, const QString& uin)
{
    // A contact's box is matched on its "uid" property, not its text, because long names are
    // shortened on the box. Returns nullptr when no box carries that uin.
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>(QStringLiteral("KXContactListDlg_checkBox")))
        if (box->property("uid").toString() == uin)
            return box;
    return nullptr;
}

TEST_F(MemberDialogsTest, MembersAreListedButCannotBeTicked)
{
    // Contact 51003 is passed to load as already a member, so its box is disabled. selectedMembers
    // must leave it out even when it is checked from code.
    signIn(QStringLiteral("51001"));
    friendsAre({{51002, "张三"}, {51003, "李四"}, {51004, "王五"}});
    KXContactListDlg dialog(QStringLiteral("51001"), nullptr);
    ASSERT_TRUE(dialog.load(QStringLiteral("51001"), {QStringLiteral("51003")}));

    const auto boxes = dialog.findChildren<QCheckBox*>(QStringLiteral("KXContactListDlg_checkBox"));
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_FALSE(boxOf(&dialog, "51003")->isEnabled());
    EXPECT_TRUE(boxOf(&dialog, "51002")->isEnabled());
    // Before any tick the selection is empty, and the disabled member box is not counted.
    EXPECT_TRUE(dialog.selectedMembers().isEmpty()) << "nothing ticked";

    for (QCheckBox* box : boxes)
        box->setChecked(true); // the disabled one too, as code could
    // Two of the three come back, in friend order (51002 and then 51004), because the checked but
    // disabled 51003 is skipped.
    const QList<MemberItem> picked = dialog.selectedMembers();
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked.at(0).userId, QStringLiteral("51002"));
    EXPECT_EQ(picked.at(0).name, QStringLiteral("张三"));
    EXPECT_EQ(picked.at(0).phone, QStringLiteral("13851002"));
    // A contact picked from the list gets the job 其他 and the phone from the friend list.
    EXPECT_EQ(picked.at(0).job, QStringLiteral("其他"));
    EXPECT_EQ(picked.at(1).userId, QStringLiteral("51004"));
}

// Every contact showed greyed out with no word why, and Ok took nobody.
TEST_F(MemberDialogsTest, TheListSaysWhyAContactIsGreyAndOkWaitsForATick)
{
    // Each case gives the uins that are already members and the note the dialog should show for
    // them, from no members to all of them.
    const struct
    {
        QStringList members;
        QString note; // empty: no note shown
    } cases[] = {
        {{}, QString()},
        {{"55003"}, "Contacts in grey are members of this project already."},
        {{"55002", "55003"}, "Every contact is a member of this project already."},
    };
    signIn(QStringLiteral("55001"));
    friendsAre({{55002, "张三"}, {55003, "一二三四五六七八九"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members.join(',').toStdString());
        // Each case uses a fresh dialog over the same friends, so the state of one case does not
        // affect the next.
        KXContactListDlg dialog(QStringLiteral("55001"), nullptr);
        ASSERT_TRUE(dialog.load(QStringLiteral("55001"), c.members));
        // isVisible is false for any widget of a dialog that is not shown, so the note can only be
        // judged after show.
        dialog.show();
        auto* note = dialog.findChild<QLabel*>(QStringLiteral("KXContactListDlg_note"));
        ASSERT_NE(note, nullptr);
        // A hidden note counts as an empty text, which matches the empty note of the first case.
        EXPECT_EQ(note->isVisible() ? note->text() : QString(), c.note);
        // The nine-character name is shortened, so its box has a tooltip. For a member, the
        // tooltip gains a second line saying it is already in the project.
        const QString longName = ShownText::ofToolTip(boxOf(&dialog, "55003")->toolTip());
        EXPECT_EQ(longName, c.members.contains("55003") ? "一二三四五六七八九\nAlready a member of this project"
                                                        : "一二三四五六七八九");

        QPushButton* ok = nullptr;
        // Ok is found by its "dialog_blue" type property. If more than one button has it, the last
        // one found wins.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->property("type").toString() == QLatin1String("dialog_blue"))
                ok = button;
        ASSERT_NE(ok, nullptr);
        EXPECT_FALSE(ok->isEnabled()) << "nobody ticked yet";
        QCheckBox* free = boxOf(&dialog, "55002");
        // When 55002 is a member its box is disabled and clicking it changes nothing, so the tick
        // checks are skipped for that case.
        if (c.members.contains("55002"))
            continue;
        // Ok follows the ticks: one tick enables it, and unticking the only box disables it again.
        free->click();
        EXPECT_TRUE(ok->isEnabled());
        free->click();
        EXPECT_FALSE(ok->isEnabled());
    }
}

TEST_F(MemberDialogsTest, LongNamesAreShortenedWithTheWholeNameAsToolTip)
{
    // An eight-character name fits on the box. A nine-character name is cut to its first five
    // characters plus "...". The other two names check escaping.
    signIn(QStringLiteral("52001"));
    friendsAre({{52002, "一二三四五六七八"}, {52003, "一二三四五六七八九"}, {52004, "<b>张三</b> & <i>李四</i>"},
                {52005, "A&B"}});
    KXContactListDlg dialog(QStringLiteral("52001"), nullptr);
    ASSERT_TRUE(dialog.load(QStringLiteral("52001"), {}));
    EXPECT_EQ(ShownText::ofButton(boxOf(&dialog, "52002")), QStringLiteral("一二三四五六七八"));
    // A name that fits gets no tooltip at all.
    EXPECT_EQ(boxOf(&dialog, "52002")->toolTip(), QString());
    EXPECT_EQ(ShownText::ofButton(boxOf(&dialog, "52003")), QStringLiteral("一二三四五..."));
    // "&" is part of the name, not the mark of a shortcut.
    EXPECT_EQ(ShownText::ofButton(boxOf(&dialog, "52005")), QStringLiteral("A&B"));
    // mnemonic finds no Alt shortcut in the box's raw text, so the "&" of "A&B" does not act as a
    // shortcut mark.
    EXPECT_TRUE(QKeySequence::mnemonic(boxOf(&dialog, "52005")->text()).isEmpty());
    EXPECT_EQ(ShownText::ofToolTip(boxOf(&dialog, "52003")->toolTip()), QStringLiteral("一二三四五六七八九"));
    // A name that looks like markup is read as it stands.
    EXPECT_EQ(ShownText::ofToolTip(boxOf(&dialog, "52004")->toolTip()), QStringLiteral("<b>张三</b> & <i>李四</i>"));

    // The member taken from a shortened box carries the whole name, not the text shown on the box.
    boxOf(&dialog, "52003")->setChecked(true);
    ASSERT_EQ(dialog.selectedMembers().size(), 1);
    EXPECT_EQ(dialog.selectedMembers().at(0).name, QStringLiteral("一二三四五六七八九"));
}

TEST_F(MemberDialogsTest, SevenContactsFillThreeRowsOfThree)
{
    signIn(QStringLiteral("53001"));
    QList<QPair<int, QString>> friends;
    // Seven friends with uins 53002 to 53008.
    for (int i = 1; i <= 7; ++i)
        friends.append({53001 + i, QStringLiteral("同事%1").arg(i)});
    friendsAre(friends);
    KXContactListDlg dialog(QStringLiteral("53001"), nullptr);
    ASSERT_TRUE(dialog.load(QStringLiteral("53001"), {}));

    // Takes the first grid layout in the dialog as the contact grid.
    auto* grid = dialog.findChild<QGridLayout*>();
    ASSERT_NE(grid, nullptr);
    QStringList cells;
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        // The grid is expected to place item i at row i/3 and column i%3. So the seventh item
        // (i=6) sits at 2,0 and leaves the rest of that row empty.
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        cells << QStringLiteral("%1,%2").arg(row).arg(column);
    }
    EXPECT_EQ(cells, (QStringList{"0,0", "0,1", "0,2", "1,0", "1,1", "1,2", "2,0"}));
}

TEST_F(MemberDialogsTest, NoContactsToShowGivesFalse)
{
    signIn(QStringLiteral("54001"));
    // With no user, load returns false.
    KXContactListDlg noUser(QString(), nullptr);
    EXPECT_FALSE(noUser.load(QString(), {}));

    // A refused user-data request (code 1) also makes load return false.
    backend().setReply(CmdUserData, fake::Reply::code(1));
    KXContactListDlg refused(QStringLiteral("54001"), nullptr);
    EXPECT_FALSE(refused.load(QStringLiteral("54001"), {})) << "no iterator";
    // Only one user-data request is sent for the refused load, so load does not retry.
    EXPECT_EQ(backend().requests(CmdUserData).size(), 1);

    // An empty friend list is answered normally, yet load still returns false and builds no boxes.
    friendsAre({});
    KXContactListDlg empty(QStringLiteral("54001"), nullptr);
    EXPECT_FALSE(empty.load(QStringLiteral("54001"), {})) << "no contacts at all";
    EXPECT_TRUE(empty.findChildren<QCheckBox*>().isEmpty());
}

// Member management.

class ManageMembersTest : public MemberDialogsTest
{
protected:
    // The creator is also the member listed as 项目经理, which the removal test relies on.
    static constexpr const char* kCreator = "61001";

    // Each test starts with the creator signed in, a project with id P-61, and three members
    // loaded and shown. The backend is then cleared, so only the requests the test itself causes
    // are recorded.
    void SetUp() override
    {
        signIn(QString::fromLatin1(kCreator));
        // createNewProject returns an object that is freed with release through IBaseReleaser, not
        // with delete.
        m_project.reset(createNewProject(QString::fromLatin1(kCreator)));
        m_project->ormObject()->setValue(QStringLiteral("project_id"), QStringLiteral("P-61"));
        membersAre({{61001, "创建人", "项目经理"}, {61002, "张三", "安全员"}, {61003, "李四", "安全员"}});
        m_dialog = std::make_unique<ManagerPrjMemberDlg>(m_project.get(), nullptr);
        // The member list comes from the CmdProjectMembers reply set just above, so membersAre
        // must run before loadMembers.
        ASSERT_TRUE(m_dialog->loadMembers());
        // The dialog is shown so the tests can check the visibility of its pages.
        m_dialog->show();
        backend().clear();
    }

    void TearDown() override
    {
        // The dialog is destroyed and its deferred deletions are run before the session is closed
        // and the replies are reset.
        m_dialog.reset();
        flushEvents();
        MemberDialogsTest::TearDown();
    }

    struct Entry
    {
        int uin;
        const char* name;
        const char* job;
    };

    static void membersAre(const QList<Entry>& members)
    {
        pb_clt_t_user reply;
        for (const Entry& entry : members) {
            pb_prj_t_user* user = reply.add_f_prj_user();
            user->set_f_uid(entry.uin);
            user->set_f_name(entry.name);
            // Each member's phone is "139" followed by its uid. For example, 61002 becomes
            // "13961002".
            user->set_f_phone("139" + std::to_string(entry.uin));
            user->set_f_job_type(entry.job);
        }
        backend().setReply(CmdProjectMembers, fake::Reply::message(reply));
    }

    // Reaches the member list through the dialog's scroll area. Every member and group helper
    // below reads from it.
    MemberListFrm* list() const { return m_dialog->findChild<MemberScrollArea*>()->memberList(); }

    void tick(const QString& uin)
    {
        // Checks every member button whose "uid" matches. An unknown uin checks nothing and raises
        // no failure.
        for (QAbstractButton* button : list()->findChildren<QAbstractButton*>(QStringLiteral("MemberJobEditFrm_Member")))
            if (button->property("uid").toString() == uin)
                button->setChecked(true);
    }

    // "job=uin,uin" per group, in order.
    QStringList groups() const
    {
        QStringList result;
        // Only the top-level items that are MemberJobEditFrm layouts count as groups, so the
        // stretch and any other items are skipped.
        for (int i = 0; i < list()->layout()->count(); ++i) {
            auto* group = qobject_cast<MemberJobEditFrm*>(list()->layout()->itemAt(i)->layout());
            if (!group)
                continue;
            QStringList ids;
            // Every member button in the list is tested against this group's layout tree, because
            // the buttons are children of the list widget, not of the group.
            for (QAbstractButton* button :
                 list()->findChildren<QAbstractButton*>(QStringLiteral("MemberJobEditFrm_Member")))
                if (groupHolds(group, button))
                    ids << button->property("uid").toString();
            // Sorting the ids makes "安全员=61002,61003" independent of the order of the buttons
            // within the group.
            ids.sort();
            result << group->getJobType() + QLatin1Char('=') + ids.join(QLatin1Char(','));
        }
        return result;
    }

    // Searches the layout and every layout nested in it for the widget.
    static bool groupHolds(QLayout* layout, QWidget* widget)
    {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == widget || (item->layout() && groupHolds(item->layout(), widget)))
                return true;
        }
        return false;
    }

    QStringList checkedIds() const { return list()->selectedUserIds(); }

    // Opens the job page, picks job (none when empty) and presses its Ok.
    void chooseJob(const QString& job)
    {
        // onChangeJob opens the job page as a child of the dialog. A failed ASSERT below only
        // leaves this helper, and the test goes on.
        m_dialog->onChangeJob();
        JobListDlg* page = m_dialog->findChild<JobListDlg*>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());
        if (!job.isEmpty()) {
            bool found = false;
            // Clicks the radio editor whose value is the job. found stays false when no such job
            // is offered.
            for (RadioBtnFrm* radio : page->findChildren<RadioBtnFrm*>())
                if (radio->value() == job) {
                    radio->editor()->click();
                    found = true;
                }
            ASSERT_TRUE(found) << job.toStdString();
            ASSERT_EQ(page->selectedJob(), job);
        }
        // Presses every VQButton labelled "Ok" on the page.
        for (VQButton* button : page->findChildren<VQButton*>())
            if (button->text() == QStringLiteral("Ok"))
                button->click();
        // Lets the page's queued work and its deferred deletion run, so the page is gone when
        // chooseJob returns.
        flushEvents();
    }

    QStringList memberEntries(int command) const
    {
        QStringList entries;
        // Flattens every recorded request of that command into "uin|job" entries, sorted. For
        // example, a job change for 61002 appears as "61002|项目经理".
        for (const fake::Request& request : backend().requests(command))
            for (const pb_req_t_user& user : request.message.f_prj_member())
                entries << QStringLiteral("%1|%2").arg(user.f_uin()).arg(QString::fromStdString(user.f_job_type()));
        entries.sort();
        return entries;
    }

    std::unique_ptr<IProjectInfo, IBaseReleaser> m_project;
    std::unique_ptr<ManagerPrjMemberDlg> m_dialog;
};

TEST_F(ManageMembersTest, ALoadThatFailsGivesFalse)
{
    // With the member request refused, loadMembers on a second dialog over the same project
    // returns false.
    backend().setReply(CmdProjectMembers, fake::Reply::code(1));
    ManagerPrjMemberDlg dialog(m_project.get(), nullptr);
    EXPECT_FALSE(dialog.loadMembers());
}

TEST_F(ManageMembersTest, ChoosingTheJobTheyHaveSendsNothingButMarksTheDialogChanged)
{
    EXPECT_EQ(groups(), (QStringList{"项目经理=61001", "安全员=61002,61003"}));
    tick("61002");
    tick("61003");
    // Both members ticked already hold 安全员. No job request is sent, but the dialog still reports a
    // change and returns to the member page.
    chooseJob(QStringLiteral("安全员"));
    EXPECT_TRUE(backend().requests(CmdChangeMemberJobs).isEmpty());
    EXPECT_TRUE(m_dialog->isChanged());
    EXPECT_EQ(m_dialog->findChild<JobListDlg*>(), nullptr);
    EXPECT_TRUE(m_dialog->findChild<MemberScrollArea*>()->isVisible()) << "back on the member page";
}

TEST_F(ManageMembersTest, OkWithNoJobSendsNothing)
{
    tick("61002");
    // Ok with no job picked sends nothing, marks nothing as changed and keeps the tick.
    chooseJob(QString());
    EXPECT_TRUE(backend().requests(CmdChangeMemberJobs).isEmpty());
    EXPECT_FALSE(m_dialog->isChanged());
    EXPECT_EQ(checkedIds(), QStringList{"61002"});
}

TEST_F(ManageMembersTest, NothingPickedIsRefusedWithAPrompt)
{
    // Both actions refuse when nothing is ticked. Each shows the same banner, no job page opens,
    // and no request of any command is sent.
    m_dialog->onChangeJob();
    m_dialog->onRemoveMember();
    EXPECT_EQ(driver.banners, (QStringList{"Please select user first.", "Please select user first."}));
    EXPECT_EQ(m_dialog->findChild<JobListDlg*>(), nullptr);
    EXPECT_TRUE(backend().requests().isEmpty());
}

TEST_F(ManageMembersTest, AChangedJobIsSentForThoseWhoseJobDiffersAndTheChecksGo)
{
    // 61001 already holds 项目经理, so only 61002 is sent. After success the groups are rebuilt and
    // every tick is cleared.
    tick("61001");
    tick("61002");
    chooseJob(QStringLiteral("项目经理"));
    EXPECT_EQ(memberEntries(CmdChangeMemberJobs), QStringList{"61002|项目经理"});
    EXPECT_TRUE(m_dialog->isChanged());
    EXPECT_EQ(groups(), (QStringList{"项目经理=61001,61002", "安全员=61003"}));
    EXPECT_TRUE(checkedIds().isEmpty());
}

TEST_F(ManageMembersTest, ARefusedJobChangeLeavesTheList)
{
    // The job change is refused with code 3. The request still goes out, but the groups and the
    // tick stay as they were.
    backend().setReply(CmdChangeMemberJobs, fake::Reply::code(3)); // not the creator
    tick("61003");
    chooseJob(QStringLiteral("质量员"));
    EXPECT_EQ(memberEntries(CmdChangeMemberJobs), QStringList{"61003|质量员"});
    EXPECT_EQ(driver.banners, QStringList{"Failed to change member job!"});
    EXPECT_EQ(groups(), (QStringList{"项目经理=61001", "安全员=61002,61003"}));
    EXPECT_EQ(checkedIds(), QStringList{"61003"});
}

TEST_F(ManageMembersTest, WithTheCreatorAmongTheRemovalsNobodyIsRemoved)
{
    tick("61001");
    tick("61002");
    // Yes is queued for the removal question. The creator being ticked still stops every removal:
    // only the banner shows, and no request is sent.
    driver.answerNext(Answers::click(QStringLiteral("Yes")));
    m_dialog->onRemoveMember();
    EXPECT_EQ(driver.banners, QStringList{"Project creator cann't be removed."});
    EXPECT_TRUE(backend().requests(CmdRemoveMembers).isEmpty());
    EXPECT_FALSE(m_dialog->isChanged());
    EXPECT_EQ(groups(), (QStringList{"项目经理=61001", "安全员=61002,61003"}));
}

TEST_F(ManageMembersTest, RemovalAsksFirstAndARefusalKeepsTheMembers)
{
    tick("61002");
    // Answering No sends nothing.
    driver.answerNext(Answers::click(QStringLiteral("No")));
    m_dialog->onRemoveMember();
    EXPECT_TRUE(backend().requests(CmdRemoveMembers).isEmpty());

    // With Yes but a refused removal (code 3), the request carries the member's job, and the list
    // and the changed flag stay as they were.
    backend().setReply(CmdRemoveMembers, fake::Reply::code(3));
    driver.answerNext(Answers::click(QStringLiteral("Yes")));
    m_dialog->onRemoveMember();
    EXPECT_EQ(memberEntries(CmdRemoveMembers), QStringList{"61002|安全员"});
    EXPECT_EQ(driver.banners, QStringList{"Failed to remove member!"});
    EXPECT_FALSE(m_dialog->isChanged());
    EXPECT_EQ(groups(), (QStringList{"项目经理=61001", "安全员=61002,61003"}));
    // Two message boxes are recorded over the two removal attempts.
    EXPECT_EQ(driver.modals.count(QStringLiteral("OMessageBox")), 2);
}

TEST_F(ManageMembersTest, ARemovalTakesTheMembersOffAndClearsTheChecks)
{
    tick("61002");
    tick("61003");
    driver.answerNext(Answers::click(QStringLiteral("Yes")));
    // Both members are sent in one removal. Their group disappears, and the checks are cleared.
    m_dialog->onRemoveMember();
    EXPECT_EQ(memberEntries(CmdRemoveMembers), (QStringList{"61002|安全员", "61003|安全员"}));
    EXPECT_TRUE(m_dialog->isChanged());
    EXPECT_EQ(groups(), QStringList{"项目经理=61001"});
    EXPECT_TRUE(checkedIds().isEmpty());
}

TEST_F(ManageMembersTest, BackAndCancelReturnToTheMemberPage)
{
    tick("61002");
    m_dialog->onChangeJob();
    ASSERT_NE(m_dialog->findChild<JobListDlg*>(), nullptr);
    // The back signal closes the job page as Cancel does. flushEvents is needed before the page is
    // gone from the children.
    emit m_dialog->back();
    flushEvents();
    EXPECT_EQ(m_dialog->findChild<JobListDlg*>(), nullptr);

    m_dialog->onChangeJob();
    JobListDlg* page = m_dialog->findChild<JobListDlg*>();
    for (VQButton* button : page->findChildren<VQButton*>())
        if (button->text() == QStringLiteral("Cancel"))
            button->click();
    flushEvents();
    EXPECT_EQ(m_dialog->findChild<JobListDlg*>(), nullptr);
    EXPECT_TRUE(m_dialog->findChild<MemberScrollArea*>()->isVisible());
    EXPECT_TRUE(backend().requests(CmdChangeMemberJobs).isEmpty());
}

} // namespace
