// The project page over the real project data layer, feed, cloud file browser
// and voice player, against the fake backend and the fake object store.
#include "AppDataEnvironment.h"
#include "DialogDriver.h"
#include "FeedSamples.h"

#include "AmrFixtures.h"
#include "CloseActivity.h"
#include "CloseObserver.h"
#include "CloudDocView.h"
#include "ContactRecords.h"
#include "DynScrollArea.h"
#include "IProjectInfo.h"
#include "KXVoice.h"
#include "IBase.h"
#include "LineEditItemValueWidget.h"
#include "MilestoneTableFrm.h"
#include "MilestoneTableWdt.h"
#include "PersonDialogs.h"
#include "PersonInfo/PersonInfo.h"
#include "PrjMainFrame.h"
#include "Project/ProjectOverviewWdt.h"
#include "ProjectFeedPage.h"
#include "ProjectFrame/PrjContent/PrjContent.h"
#include "ProjectFrame/PrjFrameTitlebar.h"
#include "ProjectFrame/PrjMainFrameImpl.h"
#include "ProjectPage.h"
#include "ProjectTaskPage.h"
#include "TaskPage.h"
#include "Task/TaskUI.h"
#include "Task/TaskUIImpl.h"
#include "Session/UserSession.h"
#include "ShellPages.h"
#include "TabWidget.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "WaitUntil.h"
#include "details/VoiceController.h"
#include "details/VoiceSound.h"

#include "pb_hxr.pb.h"

#include <QLabel>
#include <QMap>
#include <QMutex>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest/QTest>

#include <memory>

namespace {

// Registering at namespace scope hands the environment to gtest before any test runs, so its fake
// backend and object store are set up once for the whole program.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

// Every test shares this one backend, which is why SetUp clears it and installs its own handler
// and TearDown removes that handler again.
fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

// The tabs in the order the tab style draws their captions.
enum Tab { FeedTab = 0, CloudTab, TaskTab, OverviewTab, AboutMeTab };

// One project member as the members reply lists it: uin goes to f_uid, name to f_name and job to
// f_job_type.
struct Member
{
    int uin;
    const char* name;
    const char* job;
};

// A project as the backend knows it.
struct ServedProject
{
    QString name;
    // Defaults to 10002, the first member memberProject adds, so the signed-in user is a member
    // but not the creator unless a test sets this to its own uin, as the overview test does to
    // make the milestones editable.
    int creator = 10002;
    QList<Member> members;
    // Result code sent with the details reply; a nonzero value makes entering the project fail
    // even though the message body is complete.
    int detailsResult = 0;
    // Result code sent with the members reply, used the same way as detailsResult.
    int membersResult = 0;
    // Each id becomes one file entry: with {"f-1","f-2","f-3"} the list holds f-1.pdf at file/f-1
    // and so on, each 1024 bytes, with a count of 3.
    QStringList fileIds;
};

// What the backend answers, by project id; read on the backend's thread.
class ServedWorld
{
public:
    // QMap::insert replaces an earlier project under the same id; the lock is needed because
    // answer reads the map on the backend's thread.
    void set(const QString& id, const ServedProject& project)
    {
        QMutexLocker lock(&m_lock);
        m_projects.insert(id, project);
    }

    // The first string argument is the project id looked up in the map. An unknown id gives code 1
    // for details and members, an empty file list with no count for files, and an answer built
    // from the id alone for groups.
    fake::Reply answer(const fake::Request& request)
    {
        // The arguments are copied out before the lock is taken, so the lock covers only the map
        // lookup and the reply built from it.
        const QStringList args = request.args();
        const QString first = args.value(0);
        QMutexLocker lock(&m_lock);
        const auto found = m_projects.constFind(first);
        switch (request.command) {
        case CmdProjectDetails: {
            if (found == m_projects.cend())
                return fake::Reply::code(1);
            pb_clt_t_user reply;
            pb_prj_t_info* info = reply.mutable_f_prj_details()->mutable_f_info();
            info->set_f_prj_id(first.toStdString());
            info->set_f_prj_name(found->name.toStdString());
            info->set_f_province("浙江");
            info->set_f_city("杭州");
            info->set_f_creater_uin(found->creator);
            // Two milestones with the same time, so the overview's milestone table has a row 0
            // whose event column startEditing can change.
            for (const char* event : {"开工", "主体封顶"}) {
                pb_prj_t_milestore* milestone = reply.mutable_f_prj_details()->add_f_milestore();
                milestone->set_f_time(1735689600);
                milestone->set_f_event(event);
            }
            return fake::Reply::message(reply, found->detailsResult);
        }
        case CmdProjectMembers: {
            if (found == m_projects.cend())
                return fake::Reply::code(1);
            pb_clt_t_user reply;
            for (const Member& member : found->members) {
                pb_prj_t_user* user = reply.add_f_prj_user();
                user->set_f_uid(member.uin);
                user->set_f_name(member.name);
                user->set_f_job_type(member.job);
            }
            return fake::Reply::message(reply, found->membersResult);
        }
        case CmdFileList: {
            pb_clt_t_user reply;
            pb_prj_t_file* list = reply.mutable_f_prj_files();
            if (found != m_projects.cend()) {
                for (const QString& id : found->fileIds) {
                    pb_prj_t_base_file* entry = list->add_f_files();
                    entry->mutable_f_baseinfo()->set_f_attach_name((id + QStringLiteral(".pdf")).toStdString());
                    entry->mutable_f_baseinfo()->set_f_attach_url(("file/" + id).toStdString());
                    entry->mutable_f_baseinfo()->set_f_attach_size(1024);
                    entry->set_f_fid(id.toStdString());
                    entry->set_f_cre_name("王工");
                }
                list->set_f_files_cnt(found->fileIds.size());
            }
            return fake::Reply::message(reply);
        }
        case CmdGetTask:
            return fake::Reply::code(2); // no task by that id
        case CmdProjectGroups:
            // Group ids are built as the project id plus "_77", so p1's group is p1_77.
            return fake::Reply::message(feedsamples::groupInfo(first + QStringLiteral("_77"), 40));
        case CmdRelatedGroup: {
            pb_clt_t_user reply;
            pb_clt_t_group_item* info = reply.mutable_f_im_group_details()->mutable_f_group_info();
            // The related group echoes the second string argument as its id, not the project id.
            info->set_f_group_id(args.value(1).toStdString());
            info->set_f_group_type(4);
            info->set_f_seq(0);
            return fake::Reply::message(reply);
        }
        case CmdGroupMessages:
            // A group page needs two integer arguments; they pass through unchanged, with the
            // group id, to feedsamples::generatedPage, and any other form gets an empty success.
            if (request.message.f_i_args_size() >= 2)
                return fake::Reply::message(feedsamples::generatedPage(
                    first, request.message.f_i_args(0), request.message.f_i_args(1), 40));
            return fake::Reply::code(0);
        // Every command the world does not know succeeds with code 0 and no message.
        default:
            return fake::Reply::code(0);
        }
    }

private:
    // Guards m_projects between the test thread, which calls set, and the backend's thread, which
    // calls answer.
    QMutex m_lock;
    QMap<QString, ServedProject> m_projects;
};

// Sounds that only record whether the player let go of them.
struct PlayedSound
{
    // Set only by FakeSound's destructor; the shared_ptr keeps it readable after the player has
    // destroyed the sound.
    bool stopped = false;
};

// isFinished never turns true, so the only way a sound ends is by being destroyed, and a stopped
// record proves the player let go of it rather than the sound running out.
class FakeSound : public VoiceSound
{
public:
    explicit FakeSound(std::shared_ptr<PlayedSound> record) : m_record(std::move(record)) {}
    ~FakeSound() override { m_record->stopped = true; }
    bool isFinished() const override { return false; }

private:
    std::shared_ptr<PlayedSound> m_record;
};

class ProjectPageTest : public ::testing::Test
{
protected:
    // The static counter gives each test its own user (81001, then 81002, ...), so one test's
    // session data cannot leak into the next. The user is also written into the contact book with
    // a phone number, and p1 and p2 are served as projects the user belongs to.
    void SetUp() override
    {
        static int next = 81001;
        m_user = QString::number(next++);
        ASSERT_TRUE(UserSession::instance().initialize(m_user));
        SimpleUserInfo* me = createSimpleUserInfo(QStringLiteral("王工"), m_user, 0);
        me->setPhone(QStringLiteral("13900000000"));
        ContactBook::modifyUser(*me);
        me->release();
        backend().clear();
        // The handler captures this, so it must be removed in TearDown before the fixture goes
        // away.
        backend().setHandler([this](const fake::Request& request) { return m_world.answer(request); });
        m_world.set(QStringLiteral("p1"), memberProject(QStringLiteral("滨江花园二期")));
        m_world.set(QStringLiteral("p2"), memberProject(QStringLiteral("城西综合体")));
    }

    // The page is destroyed first, while the session and the registered shell pages still exist.
    // The registry entries are then emptied and the user-data and friend-card replies reset to
    // defaults, because the card test sets them and the backend outlives each test.
    void TearDown() override
    {
        m_page.reset();
        ShellPages::setTaskPage({});
        ShellPages::setPersonCardDialog({});
        ShellPages::setBusinessCardDialog({});
        ShellPages::setSelectAvatar({});
        backend().setHandler({});
        for (int command : {CmdUserData, CmdFriendCard})
            backend().setReply(command, fake::Reply());
        UserSession::instance().unInitialize();
    }

    // Lists member 10002 and the current user, so entering the project finds the user among the
    // members; dropping the user gives the "left" case.
    ServedProject memberProject(const QString& name) const
    {
        ServedProject project;
        project.name = name;
        project.members = {{10002, "李监理", "项目总工"}, {m_user.toInt(), "王工", "项目经理"}};
        return project;
    }

    // The page is built on first use, so a test can register a task page or person dialogs before
    // the page exists and reads the registry.
    PrjMainFrameImpl& page()
    {
        if (!m_page) {
            m_page = std::make_unique<PrjMainFrameImpl>(nullptr);
            m_page->resize(1000, 700);
        }
        return *m_page;
    }
    PrjContent& content() { return *page().content(); }
    TabWidget& tabs() { return *content().tabWidget(); }
    ProjectFeedPage& feedPage() { return *content().findChild<ProjectFeedPage*>(); }
    // The content can hold more than one DynScrollArea, so the one whose tab index is AboutMeTab
    // is picked; if none matches, a logic_error ends the test.
    DynScrollArea& aboutMe()
    {
        for (DynScrollArea* area : content().findChildren<DynScrollArea*>())
            if (tabs().indexOf(area) == AboutMeTab)
                return *area;
        throw std::logic_error("no related-to-me area");
    }
    QString titleName() { return page().titleBar()->nameLabel()->text(); }

    QString m_user;
    ServedWorld m_world;
    // Records the notices and modal dialogs the page shows and answers the next modal through
    // answerNext.
    DialogDriver driver;
    // Declared last, so on destruction it goes before the driver and the world it may still use.
    std::unique_ptr<PrjMainFrameImpl> m_page;
};

} // namespace

// Checks that the five tabs hold their widgets in the enum's order, that every caption is empty,
// and that the feed is current for p1 and the signed-in user right after entry.
TEST_F(ProjectPageTest, TheTabsComeInTheOrderOfTheirCaptions)
{
    ASSERT_TRUE(page().enterProject(QStringLiteral("p1")));
    EXPECT_EQ(tabs().objectName(), QStringLiteral("PrjTabWidget"));
    ASSERT_EQ(tabs().count(), 5);
    EXPECT_NE(qobject_cast<ProjectFeedPage*>(tabs().widget(FeedTab)), nullptr);
    EXPECT_NE(qobject_cast<CloudDocView*>(tabs().widget(CloudTab)), nullptr);
    EXPECT_NE(qobject_cast<ProjectOverviewWdt*>(tabs().widget(OverviewTab)), nullptr);
    EXPECT_NE(qobject_cast<DynScrollArea*>(tabs().widget(AboutMeTab)), nullptr);
    for (int i = 0; i < tabs().count(); ++i)
        EXPECT_TRUE(tabs().tabText(i).isEmpty()) << "the style draws the caption of tab " << i;
    // Without a task page the tab says so.
    auto* tasks = qobject_cast<QLabel*>(tabs().widget(TaskTab));
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->text(), ShellPages::notAvailableText());
    // The feed page shows the project at once: it is the current tab.
    EXPECT_EQ(tabs().currentIndex(), FeedTab);
    EXPECT_EQ(feedPage().getProjId(), QStringLiteral("p1"));
    EXPECT_EQ(feedPage().getUserId(), m_user);
}

// Each failing entry shows exactly one notice and keeps the page on p1. Only the project whose
// members leave out the user emits exitedProject, with that project's id.
TEST_F(ProjectPageTest, EnteringAProjectThatCannotBeShownKeepsThePageAsItWas)
{
    ServedProject dissolved = memberProject(QStringLiteral("已解散"));
    dissolved.detailsResult = 1;
    ServedProject noMembers = memberProject(QStringLiteral("成员失败"));
    noMembers.membersResult = 1;
    ServedProject left = memberProject(QStringLiteral("已退出"));
    left.members = {{10002, "李监理", "项目总工"}};
    m_world.set(QStringLiteral("dissolved"), dissolved);
    m_world.set(QStringLiteral("noMembers"), noMembers);
    m_world.set(QStringLiteral("left"), left);

    ASSERT_TRUE(page().enterProject(QStringLiteral("p1")));
    IProjectInfo* shown = page().project();
    QSignalSpy exited(&page(), &PrjMainFrame::exitedProject);

    const struct
    {
        const char* id;
        const char* notice;
        bool exits;
    } cases[] = {
        {"dissolved", "获取项目信息失败，可能是项目被解散了或者网络问题哦", false},
        {"noMembers", "获取项目信息失败，可能网络问题哦", false},
        {"left", "你已经退出了这个项目!", true},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so every case's single notice and single signal are counted on
        // their own.
        driver.notices.clear();
        exited.clear();
        EXPECT_FALSE(page().enterProject(QString::fromLatin1(c.id))) << c.id;
        // The notice is waited for, not read right away, because it appears only after
        // enterProject has returned.
        ASSERT_TRUE(waitUntil([&] { return !driver.notices.isEmpty(); })) << c.id;
        EXPECT_EQ(driver.notices, QStringList{QString::fromUtf8(c.notice)}) << c.id;
        EXPECT_EQ(exited.count(), c.exits ? 1 : 0) << c.id;
        if (c.exits)
            EXPECT_EQ(exited.first().first().toString(), QString::fromLatin1(c.id));
        EXPECT_EQ(page().project(), shown) << c.id;
        EXPECT_EQ(titleName(), QStringLiteral("滨江花园二期")) << c.id;
        EXPECT_EQ(feedPage().getProjId(), QStringLiteral("p1")) << c.id;
    }
}

// If the label rendered the name as rich text the tags would vanish, and the width needed would
// fall below the advance of the raw string; the check requires the whole marked string to be laid
// out as text.
TEST_F(ProjectPageTest, TheProjectNameShowsAsItIsNotAsMarkup)
{
    const QString marked = QStringLiteral("<b>滨江</b><img src=\"/etc/x.png\">");
    m_world.set(QStringLiteral("p3"), memberProject(marked));
    ASSERT_TRUE(page().enterProject(QStringLiteral("p3")));
    page().show();
    VQLabel* name = page().titleBar()->nameLabel();
    EXPECT_EQ(name->text(), marked);
    EXPECT_GE(name->sizeHint().width(), name->fontMetrics().horizontalAdvance(marked));
}

// A second project entered while the task tab shows keeps that tab, resets the feed badge and
// reloads the task list once for the new id, read from the second string argument of the list
// request.
TEST_F(ProjectPageTest, ASecondProjectWhileTheTasksTabShowsReachesTheFeedAtOnce)
{
    registerTaskPage();
    ASSERT_TRUE(page().enterProject(QStringLiteral("p1")));
    auto* tasks = qobject_cast<TaskUI*>(content().taskPage());
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tabs().widget(TaskTab), tasks);

    // A badge of 4 on the feed tab, which switching tabs must leave alone.
    emit feedPage().newMsgNum(4);
    EXPECT_EQ(tabs().needUpdated(FeedTab), 4);
    tabs().setCurrentIndex(TaskTab);
    EXPECT_EQ(tabs().needUpdated(FeedTab), 4) << "showing another tab leaves the feed's count";
    ASSERT_FALSE(backend().requests(CmdListTasks).isEmpty());
    EXPECT_EQ(backend().requests(CmdListTasks).last().args().value(1), QStringLiteral("p1"));
    const int listed = backend().requests(CmdListTasks).size();

    ASSERT_TRUE(page().enterProject(QStringLiteral("p2")));
    EXPECT_EQ(tabs().currentIndex(), TaskTab) << "the tab stays from one project to the next";
    EXPECT_EQ(feedPage().getProjId(), QStringLiteral("p2"));
    EXPECT_EQ(tabs().needUpdated(FeedTab), 0) << "another project's count is not this one's";
    ASSERT_EQ(backend().requests(CmdListTasks).size(), listed + 1) << "the tasks tab reloads once";
    EXPECT_EQ(backend().requests(CmdListTasks).last().args().value(1), QStringLiteral("p2"));
    EXPECT_EQ(titleName(), QStringLiteral("城西综合体"));

    // The same project again keeps the count the feed reported.
    emit feedPage().newMsgNum(2);
    // Entering the project already shown leaves the badge of 2 as it is.
    ASSERT_TRUE(page().enterProject(QStringLiteral("p2")));
    EXPECT_EQ(tabs().needUpdated(FeedTab), 2);

    // A feed entry's task is fetched through the task page, which reports it gone.
    driver.notices.clear();
    // The world answers CmdGetTask with code 2, which the task page turns into the deleted-task
    // notice.
    content().openTaskInfo(QStringLiteral("t-9"), false, &page());
    ASSERT_FALSE(backend().requests(CmdGetTask).isEmpty());
    EXPECT_EQ(backend().requests(CmdGetTask).last().args().value(1), QStringLiteral("t-9"));
    ASSERT_TRUE(waitUntil([&] { return !driver.notices.isEmpty(); }));
    EXPECT_EQ(driver.notices, QStringList{QStringLiteral("任务已经被删除，无法查看具体的详情信息！")});
}

// Showing the related-to-me tab clears only its own badge; the feed badge changes only when the
// feed reports a new count, here 5 and then 0.
TEST_F(ProjectPageTest, TheRelatedToMeCountClearsWhenItsTabShows)
{
    ASSERT_TRUE(page().enterProject(QStringLiteral("p1")));
    emit aboutMe().newMsgNum(3);
    emit feedPage().newMsgNum(5);
    EXPECT_EQ(tabs().needUpdated(AboutMeTab), 3);

    tabs().setCurrentIndex(AboutMeTab);
    EXPECT_EQ(tabs().needUpdated(AboutMeTab), 0);
    EXPECT_EQ(aboutMe().getProjId(), QStringLiteral("p1"));
    EXPECT_EQ(tabs().needUpdated(FeedTab), 5) << "the feed's badge changes only by the feed's own count";
    tabs().setCurrentIndex(CloudTab);
    emit aboutMe().newMsgNum(1);
    EXPECT_EQ(tabs().needUpdated(AboutMeTab), 1) << "counted again while another tab shows";
    emit feedPage().newMsgNum(0);
    EXPECT_EQ(tabs().needUpdated(FeedTab), 0);
}

// Each click on the voice widget makes the player create a new sound through the installed
// factory. Every switch to another tab must destroy the sound that plays.
TEST_F(ProjectPageTest, EveryTabSwitchStopsTheVoiceThatPlays)
{
    QList<std::shared_ptr<PlayedSound>> sounds;
    VoiceSounds::install([&sounds](const QString&) {
        auto record = std::make_shared<PlayedSound>();
        sounds.append(record);
        return std::make_unique<FakeSound>(record);
    });
    // A 20 ms poll makes the player react within the wait; the 1000 ms value is restored at the
    // end because the controller is a single instance shared by later tests.
    VoiceController::instance().setPollInterval(20);
    AppDataEnvironment::store().putObject("voice/page.amr", AmrFixtures::toneFile(50));

    ASSERT_TRUE(page().enterProject(QStringLiteral("p1")));
    KXVoice voice(nullptr);
    voice.setUrl(QStringLiteral("voice/page.amr"), 1);
    voice.show();
    for (int tab : {CloudTab, FeedTab, AboutMeTab}) {
        const int before = sounds.size();
        QTest::mouseClick(&voice, Qt::LeftButton, Qt::NoModifier, QPoint(20, 15));
        // The sound is created after the click has been handled, so the test waits for the list to
        // grow past its earlier size.
        ASSERT_TRUE(waitUntil([&] { return sounds.size() > before; })) << tab;
        EXPECT_FALSE(sounds.last()->stopped);
        tabs().setCurrentIndex(tab);
        EXPECT_TRUE(sounds.last()->stopped) << "switching to tab " << tab;
    }
    // The factory captures sounds by reference, so playback is stopped and the factory removed
    // before the list goes out of scope.
    kx_stop_voice();
    VoiceSounds::install(nullptr);
    VoiceController::instance().setPollInterval(1000);
}

// Locating a file first switches to the files tab, then selects the row whose UserRole data is the
// file id once the three rows have loaded. The list is fetched once, for the project entered.
TEST_F(ProjectPageTest, LocatingACloudFileShowsTheFilesTabThenTheFilesRow)
{
    ServedProject withFiles = memberProject(QStringLiteral("有文件"));
    withFiles.fileIds = QStringList{"f-1", "f-2", "f-3"};
    m_world.set(QStringLiteral("files"), withFiles);
    ASSERT_TRUE(page().enterProject(QStringLiteral("files")));
    page().show();

    content().locateCloudFile(QStringLiteral("f-2"));
    EXPECT_EQ(tabs().currentIndex(), CloudTab);
    auto* table = content().findChild<QTableWidget*>(QStringLiteral("CloudDocView_tableWidget"));
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(waitUntil([&] { return table->rowCount() == 3 && table->currentItem(); }));
    EXPECT_EQ(table->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("f-2"));
    ASSERT_EQ(backend().requests(CmdFileList).size(), 1);
    EXPECT_EQ(backend().requests(CmdFileList).first().args().value(0), QStringLiteral("files"));
}

// Before the dialogs are registered a card only shows the not-available notice and leaves the name
// untouched. Afterwards the user's own card has an enabled company field and returns 0 when
// rejected, while member 10002's card is read-only, returns 1 and writes the card's name.
TEST_F(ProjectPageTest, ACardOfOnesOwnIsEditableAndAnothersReadOnly)
{
    pb_clt_t_user own;
    own.mutable_f_info()->set_f_uin(m_user.toInt());
    own.mutable_f_info()->set_f_name("王工");
    own.mutable_f_info()->set_f_phone("13900000000");
    backend().setReply(CmdUserData, fake::Reply::message(own));
    pb_clt_t_user other;
    other.mutable_f_friend_info()->set_f_uin(10002);
    other.mutable_f_friend_info()->set_f_name("李监理");
    backend().setReply(CmdFriendCard, fake::Reply::message(other));
    ASSERT_TRUE(page().enterProject(QStringLiteral("p1")));

    // Without the personal information dialogs a card is not available.
    QString unshown = QStringLiteral("unchanged");
    EXPECT_EQ(content().showPersonalInfo(QStringLiteral("10002"), unshown, &page()), 0);
    ASSERT_TRUE(waitUntil([&] { return !driver.notices.isEmpty(); }));
    EXPECT_EQ(driver.notices, QStringList{ShellPages::notAvailableText()});
    EXPECT_EQ(unshown, QStringLiteral("unchanged"));
    registerPersonDialogs();

    // Reports whether the field named f_company is enabled, and records a failure if the dialog
    // has no such field.
    auto companyEditable = [](QDialog* dialog) {
        for (auto* field : dialog->findChildren<LineEditItemValueWidget*>())
            if (field->name() == QStringLiteral("f_company"))
                return field->isEnabled();
        ADD_FAILURE() << "no company field";
        return false;
    };
    const struct
    {
        QString userId;
        bool editable;
        int result;
        const char* name;
    } cases[] = {
        {m_user, true, 0, "unchanged"},           // cancelled: nothing obtained
        {QStringLiteral("10002"), false, 1, "李监理"}, // shown: the card's name
    };
    for (const auto& c : cases) {
        // Starts at the opposite of the expected value, so the check fails if no dialog reached
        // the handler.
        bool editable = !c.editable;
        driver.answerNext([&](QDialog* dialog) {
            editable = companyEditable(dialog);
            dialog->reject();
        });
        QString name = QStringLiteral("unchanged");
        EXPECT_EQ(content().showPersonalInfo(c.userId, name, &page()), c.result) << c.userId.toStdString();
        EXPECT_EQ(editable, c.editable) << c.userId.toStdString();
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.userId.toStdString();
    }
}

// With no task page registered, the task tab is a plain label. Opening a task shows the
// not-available notice, switching to the tab has nothing to reload, and no close observer objects.
TEST_F(ProjectPageTest, WithoutATaskPageATaskSaysItIsNotAvailable)
{
    ASSERT_TRUE(page().enterProject(QStringLiteral("p1")));
    EXPECT_EQ(content().taskPage(), nullptr);
    content().openTaskInfo(QStringLiteral("t-1"), true, &page());
    ASSERT_TRUE(waitUntil([&] { return !driver.notices.isEmpty(); }));
    EXPECT_EQ(driver.notices, QStringList{ShellPages::notAvailableText()});
    tabs().setCurrentIndex(TaskTab); // nothing to reload
    EXPECT_TRUE(CloseActivity::instance().askObservers());
}

// The task page registers a close observer while it lives. A question asked while the create
// dialog is open reaches that dialog, which is told to stay, and none remains once the page is
// gone.
TEST_F(ProjectPageTest, TheTaskPagesCloseQuestionIsAskedWhileThePageLives)
{
    registerTaskPage();
    ASSERT_TRUE(page().enterProject(QStringLiteral("p1")));
    page().show();
    tabs().setCurrentIndex(TaskTab);
    auto* tasks = qobject_cast<TaskUI*>(content().taskPage());
    ASSERT_NE(tasks, nullptr);

    // While a task is being created the main window's question reaches its
    // dialog, which is told to stay.
    bool mayClose = true;
    // The handler queues a reject for the next modal, the question box, before asking; otherwise
    // askObservers would block on it.
    driver.answerNext([&](QDialog* create) {
        driver.answerNext(Answers::reject);
        mayClose = CloseActivity::instance().askObservers();
        create->reject();
    });
    tasks->page()->addTaskButton()->click();
    EXPECT_EQ(driver.modals, (QStringList{"CreateTaskDialog", "OMessageBox"}));
    EXPECT_FALSE(mayClose);

    m_page.reset();
    EXPECT_TRUE(CloseActivity::instance().askObservers()) << "detached with the page";
}

// The feed's host is whichever PrjContent was built last. Destroying an earlier one leaves the
// later host in place, and destroying the last sets it back to null.
TEST_F(ProjectPageTest, ThePageIsTheFeedsHostWhileItLives)
{
    page();
    EXPECT_EQ(ProjectFeedPage::infoInterface(), static_cast<KexonInformation*>(&content()));
    auto second = std::make_unique<PrjContent>(nullptr);
    EXPECT_EQ(ProjectFeedPage::infoInterface(), static_cast<KexonInformation*>(second.get()));
    m_page.reset();
    EXPECT_EQ(ProjectFeedPage::infoInterface(), static_cast<KexonInformation*>(second.get()))
        << "a page that goes leaves a later host installed";
    second.reset();
    EXPECT_EQ(ProjectFeedPage::infoInterface(), nullptr);
}

// The registry's factory builds a PrjMainFrameImpl. Both the title bar's back button and the
// content's own backToHome reach the page's backToHome, counted here as 2 emissions.
TEST_F(ProjectPageTest, TheBackButtonAndTheRegistryReachThePage)
{
    registerProjectPage();
    std::unique_ptr<PrjMainFrame> made(ShellPages::createProjectPage(nullptr));
    EXPECT_NE(dynamic_cast<PrjMainFrameImpl*>(made.get()), nullptr);
    made.reset();
    // The registry entry is emptied here because TearDown does not reset the project page.
    ShellPages::setProjectPage({});

    ASSERT_TRUE(page().enterProject(QStringLiteral("p1")));
    QSignalSpy home(&page(), &PrjMainFrame::backToHome);
    page().titleBar()->backButton()->click();
    emit content().backToHome();
    EXPECT_EQ(home.count(), 2);
}

namespace {

// Returns the first push button whose text matches exactly, or null if none does.
QPushButton* buttonOf(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The creator's milestone table, being edited with its first event changed.
void startEditing(MilestoneTableFrm* table)
{
    // The table's direct child named "VQButton" switches it to editing, and that is only possible
    // when the user is the project's creator.
    table->findChild<QPushButton*>(QStringLiteral("VQButton"), Qt::FindDirectChildrenOnly)->click();
    ASSERT_TRUE(table->isEditable());
    table->milestoneTable()->item(0, 1)->setText(QStringLiteral("开工仪式"));
}

} // namespace

// Each showPrjOverview fetches the details again, one request per call, and a visit alone stores
// nothing. Leaving the overview while editing, by another tab or by the back button, stores the
// milestones once each time; entering the same project again keeps the overview tab without
// storing again.
TEST_F(ProjectPageTest, TheOverviewReloadsWhenAskedForAgainAndStoresAnEditWhenLeft)
{
    ServedProject mine = memberProject(QStringLiteral("滨江花园二期"));
    // The creator is the signed-in user, so the milestone table can be edited.
    mine.creator = m_user.toInt();
    m_world.set(QStringLiteral("mine"), mine);
    ASSERT_TRUE(page().enterProject(QStringLiteral("mine")));
    page().show();
    const int fetched = backend().requests(CmdProjectDetails).size();

    page().showPrjOverview();
    EXPECT_EQ(tabs().currentIndex(), OverviewTab);
    EXPECT_EQ(backend().requests(CmdProjectDetails).size(), fetched + 1);
    page().showPrjOverview();
    EXPECT_EQ(backend().requests(CmdProjectDetails).size(), fetched + 2) << "asked for again: reloaded";
    EXPECT_TRUE(backend().requests(CmdSaveMilestones).isEmpty()) << "a visit stores nothing";

    auto* table = content().findChild<MilestoneTableFrm*>();
    ASSERT_NE(table, nullptr);
    startEditing(table);
    tabs().setCurrentIndex(FeedTab);
    EXPECT_EQ(backend().requests(CmdSaveMilestones).size(), 1) << "another tab while editing";

    tabs().setCurrentIndex(OverviewTab);
    startEditing(table);
    page().titleBar()->backButton()->click();
    EXPECT_EQ(backend().requests(CmdSaveMilestones).size(), 2) << "back home while editing";
    ASSERT_TRUE(page().enterProject(QStringLiteral("mine")));
    EXPECT_EQ(tabs().currentIndex(), OverviewTab);
    EXPECT_EQ(backend().requests(CmdSaveMilestones).size(), 2);
}

// Exiting through the overview asks for confirmation, sends one exit request and emits
// exitedProject with p1. A changed project from the overview renames the title and is passed on to
// the main window as the same pointer.
TEST_F(ProjectPageTest, LeavingTheProjectOrChangingItInTheOverviewReachesTheMainWindow)
{
    ASSERT_TRUE(page().enterProject(QStringLiteral("p1")));
    page().show();
    page().showPrjOverview();
    QSignalSpy exited(&page(), &PrjMainFrame::exitedProject);
    QList<IProjectInfo*> changed;
    QObject::connect(&page(), &PrjMainFrame::prjInfoChanged, [&changed](IProjectInfo* info) { changed << info; });

    auto* overview = content().findChild<ProjectOverviewWdt*>();
    // The exit confirmation is answered by clicking its "确定" button, so the exit proceeds.
    driver.answerNext(Answers::click(QStringLiteral("确定")));
    QPushButton* exit = buttonOf(overview, QStringLiteral("Exit Project"));
    ASSERT_NE(exit, nullptr);
    exit->click();
    ASSERT_EQ(backend().requests(CmdExitProject).size(), 1);
    ASSERT_EQ(exited.count(), 1);
    EXPECT_EQ(exited.first().first().toString(), QStringLiteral("p1"));

    std::unique_ptr<IProjectInfo, IBaseReleaser> renamed(createNewProject(m_user));
    renamed->setName(QStringLiteral("城西综合体"));
    emit overview->prjInfoChanged(renamed.get());
    EXPECT_EQ(titleName(), QStringLiteral("城西综合体"));
    EXPECT_EQ(changed, QList<IProjectInfo*>{renamed.get()});
}
