// The task entry: its lines, attachments and corner, the notify and
// acknowledge requests through the real task storager against the fake
// backend, and the notifications that bring an entry up to date.
#include "FakeHost.h"
#include "FeedTestEnvironment.h"

#include "details/DynDataController.h"
#include "details/TaskInfoWdt.h"

#include "DldPictureLabel.h"
#include "FileDisplayWdt.h"
#include "NoticeDuring.h"
#include "ProjectFeedPage.h"
#include "ProjectManager.h"
#include "TileFolders.h"
#include "VQButton.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <optional>

namespace {

using feedtest::FeedTestEnvironment;

// Builds TaskInfoWdt entries straight from content and attribute hashes and checks what each one
// shows and does. The tests cover which corner widget appears (operate button, view button or
// finished mark) and when the operate button is enabled. They also check what a click sends to the
// fake backend, how onTaskNotify disables the button, and how the description, info lines and
// attachments are laid out. Every entry goes through taskEntry, which sets attributes before
// initContent, and each check finds widgets by object name. The global environment owns the
// backend, and the fixture empties it before each test.
auto* const environment = ::testing::AddGlobalTestEnvironment(new FeedTestEnvironment);

// Gives the attributes of a pending request with the caller's operate type and two receivers by
// default. The message, task and user ids are fixed, so the request tests can expect them back in
// the sent arguments, e.g. user 10001, task t-9 and message m-9.
QVariantHash requestAttrs(int operateType, const QStringList& receivers = {"10002", "10003"})
{
    return {{"operate_type", operateType}, {"receiver_uids", receivers}, {"msgid", "m-9"}, {"taskid", "t-9"},
            {"userid", "10001"}};
}

// Attributes are set before initContent so that the corner is built from them. The entry has no
// parent, so the returned unique_ptr is its only owner.
std::unique_ptr<TaskInfoWdt> taskEntry(const QVariantHash& content, const QVariantHash& attrs)
{
    auto entry = std::make_unique<TaskInfoWdt>(content, nullptr);
    entry->setAttrs(attrs);
    entry->initContent();
    return entry;
}

// Returns null when the entry has no operate button, whether it shows the view button or nothing
// at all; the corner test relies on that null.
VQButton* operateButton(const TaskInfoWdt& entry)
{
    return entry.findChild<VQButton*>(QStringLiteral("TaskInfoWdt_optBtn"));
}

class TaskEntryTest : public ::testing::Test
{
protected:
    // Runs once for the suite. The manager must initialise for the sample user online, and
    // s_dynTmpDir is pointed at the feed folder because the attachment test builds its expected
    // thumbnail path from it.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(ProjectManager::initialize(feedsamples::kUserId, ProgramOnline));
        DynDataController::s_dynTmpDir = TileFolders::feedFolder();
    }
    // Each test counts only the requests it causes itself.
    void SetUp() override { FeedTestEnvironment::backend().clear(); }
};

TEST_F(TaskEntryTest, TheCornerHoldsTheMarkTheOperateButtonOrView)
{
    // Each case lists the content, the attributes and the expected corner: the button label (empty
    // when there is none), its enabled state, the view button and the finished mark. Per the
    // table, types 1 and 3 give the notify label and 2 and 5 the acknowledge label. Types 0 and 6,
    // or a missing message id, fall back to the view button. A missing task id shows nothing, and
    // status 1 adds the mark, even beside a button.
    const struct
    {
        const char* what;
        QVariantHash content;
        QVariantHash attrs;
        const char* button; // "" none
        std::optional<bool> enabled;
        bool view;
        bool mark;
    } cases[] = {
        {"notify", {{"taskid", "t-9"}}, requestAttrs(1), "立即通知他", true, false, false},
        {"notify, type 3", {{"taskid", "t-9"}}, requestAttrs(3), "立即通知他", true, false, false},
        {"acknowledge", {{"taskid", "t-9"}}, requestAttrs(2), "我知道了", true, false, false},
        {"acknowledge, type 5", {{"taskid", "t-9"}}, requestAttrs(5), "我知道了", true, false, false},
        {"type 6", {{"taskid", "t-9"}}, requestAttrs(6), "", std::nullopt, true, false},
        {"type 0", {{"taskid", "t-9"}}, requestAttrs(0), "", std::nullopt, true, false},
        {"no message id", {{"taskid", "t-9"}}, {{"operate_type", 1}, {"receiver_uids", QStringList{"1"}}}, "", std::nullopt,
         true, false},
        {"no task id", {}, {}, "", std::nullopt, false, false},
        {"finished", {{"taskid", "t-9"}, {"status", 1}}, {}, "", std::nullopt, false, true},
        {"finished and asked", {{"taskid", "t-9"}, {"status", 1}}, requestAttrs(1), "立即通知他", true, false, true},
    };
    for (const auto& c : cases) {
        auto entry = taskEntry(c.content, c.attrs);
        VQButton* button = operateButton(*entry);
        EXPECT_EQ(button ? button->text() : QString(), QString::fromUtf8(c.button)) << c.what;
        if (button && c.enabled)
            EXPECT_EQ(button->isEnabled(), *c.enabled) << c.what;
        // The view button is found by the plain VQButton object name, which differs from the
        // operate button's name.
        auto* view = entry->findChild<VQButton*>(QStringLiteral("VQButton"));
        EXPECT_EQ(view != nullptr, c.view) << c.what;
        auto* mark = entry->findChild<QLabel*>(QStringLiteral("TaskInfoWdt_Mark"));
        EXPECT_EQ(mark != nullptr, c.mark) << c.what;
        if (mark)
            EXPECT_EQ(mark->text(), "已完成");
    }
}

TEST_F(TaskEntryTest, WhoHasActedAlreadyCannotActAgain)
{
    // Per the table, a notify request is disabled when the user is in operate_uids or the user id
    // is empty. An acknowledge request is disabled when the user is in the list, yet with an empty
    // user id it stays enabled even though 10001 is listed.
    const struct
    {
        int operateType;
        const char* user;
        QStringList acted;
        bool enabled;
    } cases[] = {
        {1, "10001", {"10002"}, true},  {1, "10001", {"10001"}, false}, {1, "", {}, false},
        {2, "10001", {"10001"}, false}, {2, "", {"10001"}, true},
    };
    for (const auto& c : cases) {
        QVariantHash attrs = requestAttrs(c.operateType);
        attrs.insert("operator_status", 0);
        attrs.insert("userid", QString::fromLatin1(c.user));
        attrs.insert("operate_uids", c.acted);
        auto entry = taskEntry({{"taskid", "t-9"}}, attrs);
        EXPECT_EQ(operateButton(*entry)->isEnabled(), c.enabled) << c.operateType << " " << c.user;
    }
}

TEST_F(TaskEntryTest, NotifyingAsksOncePerReceiverAndStopsAtTheFirstRefusal)
{
    fake::FakeBackend& backend = FeedTestEnvironment::backend();
    auto notify = taskEntry({{"taskid", "t-9"}}, requestAttrs(1));
    // A notify click sends one CmdNotifyReceiver request per receiver, with arguments in the order
    // user, task, type, receiver and message. After both succeed, the button is disabled.
    operateButton(*notify)->click();
    const QList<fake::Request> sent = backend.requests(CmdNotifyReceiver);
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0).args(), (QStringList{"10001", "t-9", "1", "10002", "m-9"}));
    EXPECT_EQ(sent.at(1).args(), (QStringList{"10001", "t-9", "1", "10003", "m-9"}));
    EXPECT_FALSE(operateButton(*notify)->isEnabled());

    backend.clear();
    // Type 4 goes out as CmdNotifyTask with no receiver argument. It is still sent once per
    // receiver, so here two identical requests go out.
    auto acknowledge = taskEntry({{"taskid", "t-9"}}, requestAttrs(4));
    operateButton(*acknowledge)->click();
    EXPECT_EQ(backend.requests(CmdNotifyTask).size(), 2) << "the same request once per receiver";
    EXPECT_EQ(backend.requests(CmdNotifyTask).first().args(), (QStringList{"10001", "t-9", "4", "m-9"}));

    backend.clear();
    // The first reply carries code 1. The failure notice is shown, the second receiver is never
    // asked and the button stays enabled.
    backend.queueReply(CmdNotifyReceiver, fake::Reply::code(1));
    auto refused = taskEntry({{"taskid", "t-9"}}, requestAttrs(3));
    EXPECT_EQ(noticeDuring([&] { operateButton(*refused)->click(); }), "通知用户失败");
    EXPECT_EQ(backend.requests(CmdNotifyReceiver).size(), 1);
    EXPECT_TRUE(operateButton(*refused)->isEnabled()) << "the user may try again";
}

TEST_F(TaskEntryTest, ANotificationOfTheOtherKindDisablesTheButton)
{
    // Each case pairs the entry's own operate type with the type in an incoming notification and
    // the task it names. Per the table, only 1 with 2, 2 with 1, 3 with 4 and 5 with 7 act: they
    // return true and disable the button. The pairs 3 with 2 and 1 with 4, and any notification
    // for task t-8, change nothing.
    const struct
    {
        int own;
        int theirs;
        const char* task;
        bool acted;
    } cases[] = {
        {1, 2, "t-9", true}, {3, 2, "t-9", false}, {3, 4, "t-9", true}, {1, 4, "t-9", false},
        {2, 1, "t-9", true}, {5, 7, "t-9", true},  {1, 2, "t-8", false},
    };
    for (const auto& c : cases) {
        auto entry = taskEntry({{"taskid", "t-9"}}, requestAttrs(c.own));
        const bool acted = entry->onTaskNotify({{"taskid", QString::fromLatin1(c.task)}, {"operate_type", c.theirs}});
        EXPECT_EQ(acted, c.acted) << c.own << " " << c.theirs;
        EXPECT_EQ(operateButton(*entry)->isEnabled(), !c.acted) << c.own << " " << c.theirs;
    }
    // With no attributes there is no operate button, so even type 2 returns false.
    auto plain = taskEntry({{"taskid", "t-9"}}, {});
    EXPECT_FALSE(plain->onTaskNotify({{"taskid", QVariant()}, {"operate_type", 2}})) << "no button, nothing to do";
}

TEST_F(TaskEntryTest, LinesVoiceAndAttachments)
{
    // A desc ending in .amr is shown as voice: there is no description label, and one label ending
    // in a double quote shows the seconds, 1 here. For this type the time line is left out, so
    // only the type and location lines remain.
    auto voice = taskEntry({{"desc", "file/d.amr"}, {"type", "通知项"}, {"location", "3号楼"}, {"time", "截止时间：x"}}, {});
    EXPECT_EQ(voice->findChild<QLabel*>("TaskInfoWdt_Desc"), nullptr);
    QStringList seconds;
    for (const QLabel* label : voice->findChildren<QLabel*>()) {
        if (label->text().endsWith('"'))
            seconds << label->text();
    }
    EXPECT_EQ(seconds, QStringList{"1\""});
    QStringList lines;
    for (const QLabel* label : voice->findChildren<QLabel*>("TaskInfoWdt_Info"))
        lines << label->text();
    EXPECT_EQ(lines, (QStringList{"通知项", "3号楼"})) << "a notice has no end time";

    // Markup in desc is shown as plain text. The field named by highlight goes to its own
    // highlight label, which leaves two info lines.
    auto highlighted = taskEntry({{"desc", "<b>验收</b>"}, {"type", "验收项"}, {"people", "王工"}, {"highlight", "people"},
                                  {"time", "截止时间：2025-12-16 16:00"}},
                                 {});
    EXPECT_EQ(highlighted->findChild<QLabel*>("TaskInfoWdt_Desc")->textFormat(), Qt::PlainText);
    EXPECT_EQ(highlighted->findChild<QLabel*>("TaskInfoWdt_Highlight")->text(), "王工");
    EXPECT_EQ(highlighted->findChildren<QLabel*>("TaskInfoWdt_Info").size(), 2);

    // Attachments are key-_-name pairs. A png key becomes a thumbnail whose local path is the key
    // under s_dynTmpDir. Other keys become a file widget that takes its key and name from the two
    // halves. Items with three parts or no separator are dropped.
    auto attached = taskEntry({{"attach_list", QStringList{"file/a1.png-_-现场.png", "file/b1.pdf-_-记录.pdf", "x-_-y-_-z",
                                                           "no separator"}}},
                              {});
    const QList<DldPictureLabel*> thumbnails = attached->findChildren<DldPictureLabel*>();
    ASSERT_EQ(thumbnails.size(), 1);
    EXPECT_EQ(thumbnails.first()->localPath(), DynDataController::s_dynTmpDir + "/file/a1.png");
    const QList<FileDisplayWdt*> files = attached->findChildren<FileDisplayWdt*>();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first()->key(), "file/b1.pdf");
    EXPECT_EQ(files.first()->fileName(), "记录.pdf");

    // With only a malformed attachment, no attachment widget of either kind is created.
    auto none = taskEntry({{"attach_list", QStringList{"x-_-y-_-z"}}}, {});
    EXPECT_EQ(none->findChildren<FileDisplayWdt*>().size() + none->findChildren<DldPictureLabel*>().size(), 0);
}

TEST_F(TaskEntryTest, ViewOpensTheTaskOnItsInformation)
{
    // The view click goes to the host installed on ProjectFeedPage, with the host widget passed as
    // parent. The host is uninstalled again before the checks so that later tests see none.
    QWidget host;
    auto entry = taskEntry({{"taskid", "t-9"}}, {});
    entry->setHostWidget(&host);
    auto* view = entry->findChild<VQButton*>("VQButton");
    ASSERT_NE(view, nullptr);
    view->click(); // no host installed: nothing
    FakeHost fake;
    ProjectFeedPage::InstallKexonInformation(&fake);
    view->click();
    ProjectFeedPage::InstallKexonInformation(nullptr);
    // The fake host records a single call naming the task and its info, so the first click, made
    // before installation, recorded nothing.
    EXPECT_EQ(fake.calls, QStringList{"task t-9 info"});
    EXPECT_EQ(fake.parents.first(), &host);
}

} // namespace
