// The project view, join and name-suggestion windows over the real project
// data layer, against the fake backend and the HTTP test server's search.
#include "AppDataEnvironment.h"
#include "ContactRecords.h"
#include "DialogDriver.h"

#include "IPrjDataStorager.h"
#include "IProjectInfo.h"
#include "KXPlainTextEdit.h"
#include "LineEditFrm.h"
#include "Project/JoinProjectDlg.h"
#include "ProjectDialogs.h"
#include "Project/ProjectViewDlg.h"
#include "Project/RecommendLineEdit.h"
#include "RecommendItem.h"
#include "RecommendListFrm.h"
#include "Session/UserSession.h"
#include "ShellPages.h"
#include "VQButton.h"
#include "VQLabel.h"

#include "WaitUntil.h"
#include "pb_hxr.pb.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QThread>
#include <QtTest/QTest>

#include <limits>
#include <memory>

namespace {

// Registers the shared environment with googletest so the fake backend and the HTTP test server
// exist for every test here; the pointer is kept only so the call runs during static
// initialization.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }
TestHttpServer& http() { return AppDataEnvironment::http(); }

// Deleter that hands a project from createNewProject back through its own release() instead of
// delete when a ProjectPtr goes out of scope.
struct ReleaseProject
{
    void operator()(IProjectInfo* project) const { project->release(); }
};
using ProjectPtr = std::unique_ptr<IProjectInfo, ReleaseProject>;

// The search's answer: one project per name, with the member counts 1, 2, ...
QByteArray searchReply(const QStringList& names)
{
    // Each name at index i gets the id S-(i+1) and the member count i+1, so two names give S-1
    // with count 1 and S-2 with count 2; every entry shares the same province, city and address.
    QJsonArray list;
    for (int i = 0; i < names.size(); ++i)
        list.append(QJsonObject{{"fPrjId", QStringLiteral("S-%1").arg(i + 1)},
                                {"fPrjName", names.at(i)},
                                {"fProvince", "江苏"},
                                {"fCity", "南京"},
                                {"fPrjAddress", "中山路"},
                                {"fMemberCount", i + 1}});
    // count always equals the list length, so an empty name list gives count 0 and an empty
    // projectList; the failed-or-empty test relies on this reply.
    const QJsonObject data{{"count", int(list.size())}, {"projectList", list}};
    return QJsonDocument(QJsonObject{{"success", true}, {"data", data}}).toJson();
}

void answerSearch(const QStringList& names)
{
    // The body is built once and captured by value, so the server's handler returns the same reply
    // to every request until another handler replaces it.
    const QByteArray body = searchReply(names);
    http().setHandler([body](const TestHttpServer::Request&) { return TestHttpServer::Reply::json(body); });
}

// Keeps only search requests, in the order the server recorded them, so a test can check both how
// many searches ran and with which text.
QStringList searchedKeywords()
{
    QStringList keywords;
    for (const TestHttpServer::Request& request : http().requests())
        if (request.path() == "/api/search/project")
            keywords << TestHttpServer::Request::formValue(request.query(), QStringLiteral("keyword"));
    return keywords;
}

class ProjectDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh numeric user id per test, counting up from 71001 and shared by the derived
        // fixture too, so no test's session reuses an earlier user.
        static int next = 71001;
        m_user = QString::number(next++);
        ASSERT_TRUE(UserSession::instance().initialize(m_user));
        // A join request names the applicant from the address book.
        SimpleUserInfo* me = createSimpleUserInfo(QStringLiteral("测试员"), m_user, 0);
        me->setPhone(QStringLiteral("13900000000"));
        ContactBook::modifyUser(*me);
        me->release();
        // Runs after the session is set up, so requests made during setup are not counted by the
        // test.
        backend().clear();
        http().clearRequests();
    }

    void TearDown() override
    {
        UserSession::instance().unInitialize();
        // Puts back a default reply for the two commands a test may override, so a refusal set in
        // one test, such as code 7 for joins, does not carry into the next.
        for (int command : {CmdUserData, CmdApplyJoin})
            backend().setReply(command, fake::Reply());
        // An empty handler drops any handler installed by answerSearch or by a test lambda that
        // captured that test's locals.
        http().setHandler({});
    }

    // A project owned by the current user with type 2, which the view shows as the fixed second
    // row, and the address parts that the view joins with spaces into the third row.
    ProjectPtr projectNamed(const QString& name)
    {
        ProjectPtr project(createNewProject(m_user));
        project->setName(name);
        project->setPrjType(2);
        project->setProvince(QStringLiteral("江苏"));
        project->setCity(QStringLiteral("南京"));
        project->setAddress(QStringLiteral("中山路 1 号"));
        return project;
    }

    QString m_user;
    DialogDriver driver;
};

// The rows come back in findChildren order, which the tests compare against the dialog's row
// order.
QStringList rowValues(QWidget* dialog)
{
    QStringList values;
    for (LineEditFrm* row : dialog->findChildren<LineEditFrm*>())
        values << row->text();
    return values;
}

// Returns nullptr when no button has exactly this text, which lets a test assert that a button is
// absent as well as click one.
QPushButton* buttonOf(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The view.

TEST_F(ProjectDialogsTest, ViewShowsTheFixedRowsAndOnlyTheOptionalRowsThatHoldSomething)
{
    // The font element is expected to be stripped from the shown name, while the bold tags stay as
    // literal text.
    ProjectPtr bare = projectNamed(QStringLiteral("<font color=\"#ff0000\">南京</font>站 <b>改造</b>"));
    // The second argument true marks a member; the next test shows that a member gets no Join
    // button.
    ProjectViewDlg plain(bare.get(), true, nullptr);
    EXPECT_EQ(rowValues(&plain),
              (QStringList{"南京站 <b>改造</b>", "市政工程", "江苏 南京 中山路 1 号"}));

    ProjectPtr full = projectNamed(QStringLiteral("南京站改造"));
    // 12.5 is expected to show with two decimals, as 12.50, followed by the unit text.
    full->setFloorArea(12.5f);
    full->setPrjBegin(PackedDate::fromDate(QDate(2026, 5, 1)));
    full->setPrjEnd(PackedDate::fromDate(QDate(2026, 3, 1))); // begin after end still shows
    full->setJianliDanwei(QStringLiteral("监理单位有限公司，名字很长很长很长很长很长"));
    ProjectViewDlg more(full.get(), true, nullptr);
    EXPECT_EQ(rowValues(&more), (QStringList{"南京站改造", "市政工程", "江苏 南京 中山路 1 号",
                                             "12.50 Ten thousands of square meters", "2026-05-01 to 2026-03-01",
                                             "监理单位有限公司，名字很长很长很长很长很长"}));
    // Every row of the view, fixed or optional, must be read-only.
    for (LineEditFrm* row : more.findChildren<LineEditFrm*>())
        EXPECT_TRUE(row->lineEditor()->isReadOnly());

    // An area that is not a number holds nothing either.
    for (const float area : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        ProjectPtr unknown = projectNamed(QStringLiteral("南京站改造"));
        unknown->setFloorArea(area);
        ProjectViewDlg view(unknown.get(), true, nullptr);
        EXPECT_EQ(rowValues(&view), (QStringList{"南京站改造", "市政工程", "江苏 南京 中山路 1 号"})) << area;
    }
}

TEST_F(ProjectDialogsTest, AMemberSeesOkWhichOnlyClosesOthersSeeJoin)
{
    ProjectPtr project = projectNamed(QStringLiteral("南京站改造"));
    ProjectViewDlg member(project.get(), true, nullptr);
    EXPECT_EQ(buttonOf(&member, "Join"), nullptr);
    // answerNext queues a handler for the next modal dialog the driver sees; clicking Ok makes
    // exec return Accepted, and modals then lists only the view because no join dialog was opened.
    driver.answerNext([](QDialog* dialog) { buttonOf(dialog, "Ok")->click(); });
    EXPECT_EQ(member.exec(), QDialog::Accepted);
    EXPECT_EQ(driver.modals, QStringList{"ProjectViewDlg"}) << "no join dialog";

    ProjectViewDlg other(project.get(), false, nullptr);
    ASSERT_NE(buttonOf(&other, "Join"), nullptr);
    // Cancelling the join keeps the view; a sent request closes both.
    bool openAfterCancel = false;
    // Handlers are used in order: this one runs for the view, the Cancel handler for the join
    // dialog opened by the first Join click, and the third for the join dialog opened by the
    // second click.
    driver.answerNext([&openAfterCancel](QDialog* dialog) {
        buttonOf(dialog, "Join")->click();
        openAfterCancel = dialog->isVisible();
        buttonOf(dialog, "Join")->click();
    });
    driver.answerNext(Answers::click(QStringLiteral("Cancel")));
    driver.answerNext([](QDialog* dialog) {
        dialog->findChild<KXPlainTextEdit*>()->setPlainText(QStringLiteral("我是监理"));
        buttonOf(dialog, "Send")->click();
    });
    EXPECT_EQ(other.exec(), QDialog::Accepted);
    EXPECT_TRUE(openAfterCancel);
    // modals accumulates over the whole test, so it starts with the member's view from above,
    // followed by this view and the two join dialogs.
    EXPECT_EQ(driver.modals, (QStringList{"ProjectViewDlg", "ProjectViewDlg", "JoinProjectDlg", "JoinProjectDlg"}));
    ASSERT_EQ(backend().requests(CmdApplyJoin).size(), 1);
    EXPECT_EQ(backend().requests(CmdApplyJoin).first().args(), (QStringList{project->projectId(), "我是监理"}));
}

TEST_F(ProjectDialogsTest, TheRegistryOpensTheseDialogs)
{
    // The ShellPages entry points are checked after registration: each opens its dialog, rejecting
    // it returns 0, and no notice is raised.
    registerProjectDialogs();
    ProjectPtr project = projectNamed(QStringLiteral("南京站改造"));
    driver.answerNext(Answers::reject);
    EXPECT_EQ(ShellPages::runProjectViewDialog(project.get(), true, nullptr), 0);
    driver.answerNext(Answers::reject);
    EXPECT_EQ(ShellPages::runJoinProjectDialog(QStringLiteral("P-1"), nullptr), 0);
    driver.answerNext(Answers::reject);
    bool created = false;
    // Rejecting the new-project dialog must never call the creation callback.
    EXPECT_EQ(ShellPages::runNewProjectDialog(nullptr, [&created](IProjectInfo*) { created = true; }), 0);
    EXPECT_FALSE(created);
    EXPECT_EQ(driver.modals, (QStringList{"ProjectViewDlg", "JoinProjectDlg", "NewProjectDlg"}));
    EXPECT_TRUE(driver.notices.isEmpty()) << "no \"not available\" notice";
}

// The join request.

TEST_F(ProjectDialogsTest, JoinReasonIsCheckedTrimmedAndSent)
{
    // An empty banner means the send should succeed. 16 characters pass and 17 fail. In the
    // trimmed case, the 7 characters, the inner line break and 8 more characters make 16 after the
    // outer whitespace is removed, so the limit is checked on the trimmed text.
    const struct {
        const char* what;
        QString text;
        QString banner; // empty: sent
        QString sent;
    } cases[] = {
        {"untouched", "", "Join reason cann't be empty.", ""},
        {"spaces", "   ", "Join reason all char is space", ""},
        {"line breaks", "\n\n", "Join reason all char is space", ""},
        {"17 characters", "一二三四五六七八九十一二三四五六七", "The length of join reason cann't be larger than 16 chars.", ""},
        {"16 characters", "一二三四五六七八九十一二三四五六", "", "一二三四五六七八九十一二三四五六"},
        {"16 trimmed", "  一二三四五六七\n九十一二三四五六 \n", "", "一二三四五六七\n九十一二三四五六"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Recorded requests and banners are reset for each case, so counts and banners belong to
        // that case alone.
        backend().clear();
        driver.banners.clear();
        JoinProjectDlg join(QStringLiteral("P-1"), nullptr);
        join.findChild<KXPlainTextEdit*>()->setPlainText(c.text);
        // The dialog is never exec'd: result() reads Accepted only if the click accepted it, and
        // otherwise keeps its initial Rejected.
        buttonOf(&join, "Send")->click();
        if (c.banner.isEmpty()) {
            EXPECT_EQ(join.result(), QDialog::Accepted) << driver.banners.join("|").toStdString();
            ASSERT_EQ(backend().requests(CmdApplyJoin).size(), 1);
            EXPECT_EQ(backend().requests(CmdApplyJoin).first().args(), (QStringList{"P-1", c.sent}));
            EXPECT_TRUE(driver.banners.isEmpty());
        } else {
            // The banner is polled with waitUntil rather than read at once, since it may appear
            // after the click returns.
            ASSERT_TRUE(waitUntil([&] { return !driver.banners.isEmpty(); }));
            EXPECT_EQ(driver.banners, QStringList{c.banner});
            EXPECT_EQ(join.result(), QDialog::Rejected) << "still open";
            EXPECT_TRUE(backend().requests(CmdApplyJoin).isEmpty());
            // A rejected reason stays in the field exactly as typed, untrimmed.
            EXPECT_EQ(join.findChild<KXPlainTextEdit*>()->toPlainText(), c.text);
        }
    }
}

TEST_F(ProjectDialogsTest, ARefusedJoinKeepsTheDialogOpen)
{
    // The backend answers the join command with code 7 instead of the default reply; the dialog
    // must show the failure banner and stay unaccepted.
    backend().setReply(CmdApplyJoin, fake::Reply::code(7));
    JoinProjectDlg join(QStringLiteral("P-2"), nullptr);
    join.findChild<KXPlainTextEdit*>()->setPlainText(QStringLiteral("施工方"));
    buttonOf(&join, "Send")->click();
    ASSERT_TRUE(waitUntil([&] { return !driver.banners.isEmpty(); }));
    EXPECT_EQ(driver.banners, QStringList{"request join this project failed."});
    EXPECT_EQ(backend().requests(CmdApplyJoin).size(), 1);
    EXPECT_EQ(join.result(), QDialog::Rejected);
}

// The name suggestions.

class SuggestionsTest : public ProjectDialogsTest
{
protected:
    // The field sits at (10, 10) with size 300x30 in a 400x400 window; after setPopupParent the
    // suggestion list is found among the window's descendants.
    void SetUp() override
    {
        ProjectDialogsTest::SetUp();
        window.resize(400, 400);
        edit = new RecommendLineEdit(&window);
        edit->setGeometry(10, 10, 300, 30);
        edit->setPopupParent(&window);
        list = window.findChild<RecommendListFrm*>();
        ASSERT_NE(list, nullptr);
    }

    // Each row reads name|count|tool tip from the two RecommendItem_Lbl labels and the item's tool
    // tip, so a name with no tool tip ends in a bare |.
    QStringList rows() const
    {
        QStringList texts;
        for (RecommendItem* item : list->findChildren<RecommendItem*>()) {
            const auto labels = item->findChildren<VQLabel*>(QStringLiteral("RecommendItem_Lbl"));
            texts << labels.at(0)->text() + QLatin1Char('|') + labels.at(1)->text() + QLatin1Char('|')
                         + item->toolTip();
        }
        return texts;
    }

    QWidget window;
    RecommendLineEdit* edit = nullptr;
    RecommendListFrm* list = nullptr;
};

TEST_F(SuggestionsTest, SixCharactersSearchOnceFiveNothing)
{
    answerSearch({QStringLiteral("南京南站改造工程")});
    window.show();
    // Five characters send no request; the sixth triggers exactly one search, with the whole text
    // as its keyword.
    QTest::keyClicks(edit, QStringLiteral("nanji"));
    EXPECT_EQ(http().requestCount(), 0);
    EXPECT_FALSE(list->isVisible());

    QTest::keyClicks(edit, QStringLiteral("n"));
    EXPECT_EQ(searchedKeywords(), QStringList{"nanjin"});
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(rows(), QStringList{"南京南站改造工程|1|"});
    // The list sits 14 pixels below the field's bottom edge in window coordinates: with the field
    // at y 10 and height 30, that is (10, 54).
    EXPECT_EQ(list->pos(), edit->mapTo(&window, QPoint(0, edit->height() + 14)));

    // Going back to five characters hides the list and sends no new search.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(http().requestCount(), 1);
}

TEST_F(SuggestionsTest, AtMostFiveRowsLongNamesShortenedMarkupShownAsText)
{
    // Of eight results only five rows appear. Names longer than 13 characters are cut to 13 plus
    // ..., and only cut names get a tool tip with the markup escaped. The font tags are left out
    // of the first name's count, while the third name's b and img tags are counted and shown as
    // text.
    answerSearch({QStringLiteral("<font color=\"#ff0000\">南京南站</font>改造工程一二三四五六"), // 14 plain
                  QStringLiteral("南京南站改造工程一二三四五"),                             // 13
                  QStringLiteral("<b>南京南站</b><img src=x>"),
                  QStringLiteral("南京南站 4"), QStringLiteral("南京南站 5"), QStringLiteral("南京南站 6"),
                  QStringLiteral("南京南站 7"), QStringLiteral("南京南站 8")});
    window.show();
    QTest::keyClicks(edit, QStringLiteral("nanjin"));
    // The tool tips are the whole names as text.
    EXPECT_EQ(rows(), (QStringList{"南京南站改造工程一二三四五...|1|<p>南京南站改造工程一二三四五六</p>",
                                   "南京南站改造工程一二三四五|2|",
                                   "<b>南京南站</b><i...|3|<p>&lt;b&gt;南京南站&lt;/b&gt;&lt;img src=x&gt;</p>",
                                   "南京南站 4|4|", "南京南站 5|5|"}));
}

// A long name is cut by characters: one of two UTF-16 units (an emoji) is
// kept whole or left out, never cut in half.
TEST_F(SuggestionsTest, ALongNameIsCutBetweenCharacters)
{
    // The first name has 14 characters, with the emoji as the 13th, so the cut keeps the emoji
    // whole. The second has 12 characters in 14 UTF-16 units, so it is not cut and gets no tool
    // tip.
    answerSearch({QStringLiteral("南京南站改造工程一二三四😀五"), QStringLiteral("南京南站改造工程一二😀😀")});
    window.show();
    QTest::keyClicks(edit, QStringLiteral("nanjin"));
    EXPECT_EQ(rows(), (QStringList{"南京南站改造工程一二三四😀...|1|<p>南京南站改造工程一二三四😀五</p>",
                                   "南京南站改造工程一二😀😀|2|"}));
}

TEST_F(SuggestionsTest, AFailedOrEmptySearchHidesTheList)
{
    answerSearch({QStringLiteral("南京南站改造工程")});
    window.show();
    QTest::keyClicks(edit, QStringLiteral("nanjin"));
    ASSERT_TRUE(list->isVisible());
    // An empty result hides the list; later the 500 status hides it again.
    answerSearch({});
    QTest::keyClicks(edit, QStringLiteral("g"));
    EXPECT_FALSE(list->isVisible());
    answerSearch({QStringLiteral("南京南站改造工程")});
    QTest::keyClicks(edit, QStringLiteral("n"));
    ASSERT_TRUE(list->isVisible());
    http().setHandler([](const TestHttpServer::Request&) { return TestHttpServer::Reply::withStatus(500); });
    // The text goes from nanjingn to nanjing, still at least six characters, so a search runs and
    // meets the 500.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(SuggestionsTest, KeysTypedDuringASearchAreSearchedWhenItReturns)
{
    // The first search's answer waits until two more keys were typed; the
    // field searches the latest text once, after the first search returned.
    QPointer<RecommendLineEdit> field(edit);
    // calls counts requests on the server's thread. The queued lambda types gz through the GUI
    // event loop while the first request is unanswered, and the wait on typed gives up after about
    // 5000 one-millisecond sleeps.
    std::atomic<int> calls{0};
    auto typed = std::make_shared<std::atomic<bool>>(false);
    http().setHandler([field, &calls, typed](const TestHttpServer::Request& request) {
        // Only the first request is held; later ones echo their keyword as the single result name,
        // so the final row shows which text was searched.
        if (calls++ == 0) {
            QMetaObject::invokeMethod(
                field.data(),
                [field, typed] {
                    QTest::keyClicks(field.data(), QStringLiteral("gz"));
                    *typed = true;
                },
                Qt::QueuedConnection);
            // Answered once the keys are in (the server runs on a thread of its own).
            for (int i = 0; i < 5000 && !*typed; ++i)
                QThread::msleep(1);
            return TestHttpServer::Reply::json(searchReply({QStringLiteral("第一次的结果")}));
        }
        return TestHttpServer::Reply::json(
            searchReply({TestHttpServer::Request::formValue(request.query(), QStringLiteral("keyword"))}));
    });
    window.show();
    QTest::keyClicks(edit, QStringLiteral("nanjin"));
    EXPECT_EQ(edit->text(), QStringLiteral("nanjingz"));
    // Two searches, not one per typed key: nanjing was never searched, only the latest text
    // nanjingz.
    EXPECT_EQ(searchedKeywords(), (QStringList{"nanjin", "nanjingz"}));
    EXPECT_EQ(rows(), QStringList{"nanjingz|1|"});
}

TEST_F(SuggestionsTest, DownMovesIntoTheListAndReturnOpensTheProjectInformation)
{
    answerSearch({QStringLiteral("南京南站改造工程"), QStringLiteral("南京南站改造二期")});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("nanjin"));
    ASSERT_TRUE(list->isVisible());

    QTest::keyClick(edit, Qt::Key_Down);
    // Down puts the focus on the list or on one of its children.
    ASSERT_TRUE(list->isAncestorOf(QApplication::focusWidget()) || list->hasFocus());
    EXPECT_TRUE(list->isVisible()) << "moving into the list keeps it open";

    QStringList seen;
    // This handles the view that Return opens: it records the rows, expects a Join button as for a
    // viewer who is not a member, and rejects the view.
    driver.answerNext([&seen](QDialog* dialog) {
        seen = rowValues(dialog);
        EXPECT_NE(buttonOf(dialog, "Join"), nullptr);
        dialog->reject();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !seen.isEmpty(); }));
    // Down reached the first suggestion, so the view opens with that project's name.
    EXPECT_EQ(seen.first(), QStringLiteral("南京南站改造工程"));
    EXPECT_FALSE(list->isVisible());
}

TEST_F(SuggestionsTest, RegainingTheFocusSearchesTheCurrentTextAgain)
{
    answerSearch({QStringLiteral("南京南站改造工程")});
    QLineEdit other(&window);
    other.move(10, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The text is set before any focus, then recorded requests are cleared and the list is hidden,
    // so the test starts from no search and no list.
    edit->setText(QStringLiteral("nanjin"));
    http().clearRequests();
    list->hide();

    edit->setFocus();
    EXPECT_EQ(http().requestCount(), 0) << "the first focus does not search";
    other.setFocus();
    // Losing the focus hides the list; regaining it searches the unchanged text once.
    EXPECT_FALSE(list->isVisible());
    edit->setFocus();
    EXPECT_EQ(searchedKeywords(), QStringList{"nanjin"});
    EXPECT_TRUE(list->isVisible());
}

} // namespace
