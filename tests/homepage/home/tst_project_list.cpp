// The home page's project tiles and their grid: what a tile shows and reports,
// and how the list view asks its layout script to place the tiles.
#include "HomeFrame/HomeProjectListView/ProjectListView.h"
#include "HomeFrame/HomeProjectListView/ProjectOverview.h"

#include "HomeTestSupport.h"
#include "MessageCapture.h"
#include "TempProgramFolder.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <sys/stat.h>

#include <limits>

namespace {

// Writes down every call of a layout pass; tile k of a pass goes to
// (10k, 100k), the height is 100 per placed widget plus 7.
const QByteArray kCountingScript = R"(
var calls = [];
(function () {
    var placed = 0;
    return {
        reset: function (width) { calls.push("reset " + width); placed = 0; },
        calcNextPos: function () { calls.push("calcNextPos"); placed += 1; return { x: placed * 10, y: placed * 100 }; },
        suitableHeight: function (exact) { calls.push("suitableHeight " + exact); return placed * 100 + 7; },
        clearCalls: function () { calls.length = 0; }
    };
})();
)";

// Global gtest environment that owns the temporary program folder for the whole run and writes the
// counting layout script into it before any test builds a view, so every ProjectListView made here
// reads its layout from that file.
class ProgramFolder : public ::testing::Environment
{
public:
    // The umask is lowered first so the files written next are not group- or world-writable, and
    // the folder is narrowed to its owner; a failed write of the script is reported as a fatal
    // failure here, since every list-view test depends on it.
    void SetUp() override
    {
        ::umask(022);
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
        ASSERT_TRUE(folder.writeFile(QStringLiteral("script/home/ProjectListView.js"), kCountingScript));
    }
    // Lives as long as the environment; OtherLayoutScript reaches it through the registered
    // environment pointer.
    TempProgramFolder folder;
};

// gtest owns the environment; the pointer is kept only so OtherLayoutScript can static_cast it
// back, which holds because it is the ProgramFolder created on this very line.
auto* const environment = ::testing::AddGlobalTestEnvironment(new ProgramFolder);

// Another layout script in place of the counting one while it lives: the
// views made meanwhile read it.
class OtherLayoutScript
{
public:
    // Overwrites the same path the environment wrote; the outcome is kept in written so the test
    // can assert on it before building a view.
    explicit OtherLayoutScript(const char* script) { written = folder().writeFile(file(), script); }
    // Restores the counting script whether or not the replacement was written, so views built by
    // later tests read the counting layout again.
    ~OtherLayoutScript() { folder().writeFile(file(), kCountingScript); }

    bool written = false;

private:
    static TempProgramFolder& folder() { return static_cast<ProgramFolder*>(environment)->folder; }
    static QString file() { return QStringLiteral("script/home/ProjectListView.js"); }
};

// Only tiles visible to the view count, so tiles hidden by clear but not yet deleted are skipped;
// sorting by y gives placement order under the counting script, where tile k sits at y = 100k.
// Returns nullptr past the end, which is what stops the loop in tileIds.
ProjectOverview* tileAt(ProjectListView& view, int index)
{
    // Tiles in display order, as the script placed them.
    QList<ProjectOverview*> tiles;
    for (ProjectOverview* tile : view.findChildren<ProjectOverview*>())
        if (tile->isVisibleTo(&view))
            tiles << tile;
    std::sort(tiles.begin(), tiles.end(), [](ProjectOverview* a, ProjectOverview* b) { return a->y() < b->y(); });
    return index < tiles.size() ? tiles[index] : nullptr;
}

// The loop condition declares the tile and ends at the first nullptr from tileAt, giving the ids
// top to bottom.
QStringList tileIds(ProjectListView& view)
{
    QStringList ids;
    for (int i = 0; ProjectOverview* tile = tileAt(view, i); ++i)
        ids << tile->projectId();
    return ids;
}

// Each test gets a fresh parentless view, 700 wide, so a pass's first call reads "reset 700".
class ProjectListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(700, 100);
        // Clearing after the resize means a test sees only the calls its own steps cause.
        resetCalls();
    }

    // Reads the script's global calls array through the view's own script runner and converts it
    // to a QStringList.
    QStringList calls() { return view.scriptRunner().globalProperty(QStringLiteral("calls")).toVariant().toStringList(); }
    // clearCalls empties the array in place, so the global calls stays the same array the script
    // keeps pushing to.
    void resetCalls() { view.scriptRunner().call(QStringLiteral("clearCalls")); }

    // The exact call sequence of one layout pass that places the given number of widgets; for
    // three project tiles plus the create tile, pass(4) is "reset 700", four "calcNextPos" and
    // "suitableHeight false".
    QStringList pass(int placed)
    {
        QStringList expected{QStringLiteral("reset %1").arg(view.width())};
        for (int i = 0; i < placed; ++i)
            expected << QStringLiteral("calcNextPos");
        expected << QStringLiteral("suitableHeight false");
        return expected;
    }

    void setThree()
    {
        ProjectList projects;
        // release hands the raw project pointers over to the ProjectList given to the view.
        projects << project("A", "甲").release() << project("B", "乙").release() << project("C", "丙").release();
        view.setProjects(projects);
    }

    // Found by object name among all descendants, not by type, since it is not a ProjectOverview.
    QWidget* createTile() { return view.findChild<QWidget*>(QStringLiteral("ProjectListView_createProject")); }

    ProjectListView view{nullptr};
};

// Table-driven: the address label is province, one space, then city, even when either is empty;
// type codes 0 and 9 show no type text; a negative member count shows "-" instead of a number.
TEST(ProjectOverview, ShowsTheProjectsTextsAsTheyAre)
{
    const struct {
        int type;
        const char* province;
        const char* city;
        int members;
        const char* typeText;
        const char* address;
        const char* memberText;
    } cases[] = {
        {1, "江苏", "南京", 12, "建筑工程", "江苏 南京", "12人"},
        {0, "", "南京", 0, "", " 南京", "0人"},
        {9, "江苏", "", 1, "", "江苏 ", "1人"},
        // Filled once: a "%1" of the server stays as it is.
        {2, "%1", "%2", 3, "市政工程", "%1 %2", "3人"},
        // A count below zero cannot be true.
        {1, "江苏", "南京", -1, "建筑工程", "江苏 南京", "-"},
        {1, "江苏", "南京", std::numeric_limits<int>::min(), "建筑工程", "江苏 南京", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // A name with markup checks that the tile keeps the title verbatim and as plain text
        // instead of rendering it.
        Owned<IProjectInfo> p = project("P", "<b>工程</b>", c.type, c.province, c.city, c.members);
        ProjectOverview tile(p.get(), nullptr);
        EXPECT_EQ(tile.objectName(), QStringLiteral("ProjectOverview"));
        EXPECT_EQ(tile.text(), QStringLiteral("<b>工程</b>"));
        EXPECT_EQ(tile.textFormat(), Qt::PlainText);
        // Labels are looked up by object name, so renaming a label in ProjectOverview breaks these
        // checks.
        auto text = [&](const char* name) { return tile.findChild<QLabel*>(QString::fromLatin1(name))->text(); };
        EXPECT_EQ(text("ProjectOverview_labelProjectType"), QString::fromUtf8(c.typeText));
        EXPECT_EQ(text("ProjectOverview_labelProjectAddress"), QString::fromUtf8(c.address));
        EXPECT_EQ(text("ProjectOverview_labelProjectNum"), QString::fromUtf8(c.memberText));
    }
}

// A press alone emits nothing; the release emits once, and a right-button click (press plus
// release) emits once more, so two emissions in all, the first carrying the project id.
TEST(ProjectOverview, AReleaseOfAnyButtonReportsTheProjectOnce)
{
    Owned<IProjectInfo> p = project("P-7", "工程");
    ProjectOverview tile(p.get(), nullptr);
    tile.resize(200, 100);
    QSignalSpy clicks(&tile, &ProjectOverview::mouseClick);
    QTest::mousePress(&tile, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0);
    QTest::mouseRelease(&tile, Qt::LeftButton);
    QTest::mouseClick(&tile, Qt::RightButton);
    ASSERT_EQ(clicks.count(), 2);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("P-7"));
}

// The page's style sheet keys on the dynamic state property; the minimum heights must apply right
// after setJoinState(1), without processing events, so the tile and its icons have to be
// repolished inside that call.
TEST(ProjectOverview, TheJoinStateReachesTheStyleSheetAtOnce)
{
    Owned<IProjectInfo> p = project("P", "工程");
    QWidget page;
    page.setStyleSheet(QStringLiteral("#ProjectOverview[state=\"join\"] { min-height: 171px; }"
                                      "#ProjectOverview_labelProjectNumIcon[state=\"join\"] { min-height: 33px; }"));
    // Parented to the page so the page's style sheet reaches the tile and its children.
    auto* tile = new ProjectOverview(p.get(), &page);
    page.show();
    auto* icon = tile->findChild<QWidget*>(QStringLiteral("ProjectOverview_labelProjectNumIcon"));
    tile->setJoinState(0);
    EXPECT_NE(icon->minimumHeight(), 33);
    tile->setJoinState(1);
    EXPECT_EQ(tile->minimumHeight(), 171);
    EXPECT_EQ(icon->minimumHeight(), 33);
    for (const char* name : {"ProjectOverview_labelProjectTypeIcon", "ProjectOverview_labelProjectAddressIcon"})
        EXPECT_EQ(tile->findChild<QWidget*>(QString::fromLatin1(name))->property("state").toString(),
                  QStringLiteral("join"));
}

// Traced with the counting script: three tiles plus the create tile is pass(4); tile A is placed
// first at (10, 100), the create tile fourth at (40, 400), and the height is 4 * 100 + 7 = 407.
TEST_F(ProjectListViewTest, EveryChangeOfTheTilesIsOnePassThatPlacesTheCreateTileLast)
{
    setThree();
    EXPECT_EQ(calls(), pass(4));
    EXPECT_EQ(tileIds(view), QStringList({"A", "B", "C"}));
    EXPECT_EQ(tileAt(view, 0)->pos(), QPoint(10, 100));
    EXPECT_EQ(createTile()->pos(), QPoint(40, 400));
    EXPECT_EQ(view.height(), 407);
    EXPECT_EQ(view.projectCount(), 3);

    resetCalls();
    Owned<IProjectInfo> fourth = project("D", "丁");
    // addProject puts the new tile first, so pass(5) gives a height of 5 * 100 + 7 = 507.
    view.addProject(fourth.get());
    EXPECT_EQ(calls(), pass(5));
    EXPECT_EQ(tileIds(view), QStringList({"D", "A", "B", "C"}));
    EXPECT_EQ(view.height(), 507);

    resetCalls();
    view.removeProject(QStringLiteral("A"));
    EXPECT_EQ(calls(), pass(4));
    EXPECT_EQ(tileIds(view), QStringList({"D", "B", "C"}));

    // Without project tiles only the create tile is placed.
    resetCalls();
    view.clear();
    // clear runs no layout pass by itself; only relayout places the lone create tile at (10, 100)
    // and gives 1 * 100 + 7 = 107.
    EXPECT_TRUE(calls().isEmpty());
    view.relayout();
    EXPECT_EQ(calls(), pass(1));
    EXPECT_EQ(createTile()->pos(), QPoint(10, 100));
    EXPECT_EQ(view.height(), 107);
}

TEST_F(ProjectListViewTest, ARefreshChangesTextsButNeitherPlaceNorHeight)
{
    setThree();
    const QPoint before = tileAt(view, 1)->pos();
    resetCalls();
    Owned<IProjectInfo> renamed = project("B", "新乙", 3, "浙江", "杭州", 40);
    // Both calls target an id that already has a tile, so only texts change: no layout call, same
    // position, same height.
    view.addOrUpdateProject(renamed.get());
    view.update(renamed.get());
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(tileAt(view, 1)->text(), QStringLiteral("新乙"));
    EXPECT_EQ(tileAt(view, 1)->pos(), before);
    EXPECT_EQ(view.height(), 407);
    EXPECT_TRUE(view.contains(QStringLiteral("B")));
    // The id lookup is case-sensitive.
    EXPECT_FALSE(view.contains(QStringLiteral("b")));

    // Ids without a tile are logged and change nothing.
    MessageCapture log;
    Owned<IProjectInfo> stranger = project("X", "外");
    view.update(stranger.get());
    view.removeProject(QStringLiteral("X"));
    view.markJoined(QStringLiteral("X"));
    EXPECT_TRUE(calls().isEmpty());
    // The log text is matched verbatim, so the view's message wording must stay exactly as it is
    // for these checks.
    EXPECT_TRUE(log.contains(QStringLiteral("cann't udpateProject  , prjId : X")));
    EXPECT_TRUE(log.contains(QStringLiteral("cann't removeProject  , prjId : X")));
    EXPECT_EQ(tileIds(view), QStringList({"A", "B", "C"}));
}

// A resize of a shown view must start a pass with the new width; only the first call is checked
// since the number of passes a resize triggers is not fixed here.
TEST_F(ProjectListViewTest, AResizeLaysOutForTheNewWidth)
{
    setThree();
    view.show();
    // Flushes the passes caused by showing before the log is cleared.
    QCoreApplication::processEvents();
    resetCalls();
    view.resize(913, view.height());
    QCoreApplication::processEvents();
    ASSERT_FALSE(calls().isEmpty());
    EXPECT_EQ(calls().first(), QStringLiteral("reset 913"));
}

// An example project is appended after the others with state "not_join"; clicking it emits
// joinProject instead of enter until markJoined flips it, after which it enters like any tile and
// its state reads "join".
TEST_F(ProjectListViewTest, ClicksOpenJoinOrCreate)
{
    setThree();
    Owned<IProjectInfo> recommended = project("R", "推荐");
    view.addExampleProject(recommended.get());
    EXPECT_EQ(tileIds(view).last(), QStringLiteral("R"));
    EXPECT_EQ(tileAt(view, 3)->property("state").toString(), QStringLiteral("not_join"));
    QSignalSpy entered(&view, &ProjectListView::enter);
    QSignalSpy joins(&view, &ProjectListView::joinProject);
    QSignalSpy creates(&view, &ProjectListView::newProject);

    // Order is A, B, C, R, so index 1 is B and index 3 is the example tile.
    QTest::mouseClick(tileAt(view, 1), Qt::LeftButton);
    QTest::mouseClick(tileAt(view, 3), Qt::LeftButton);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered[0][0].toString(), QStringLiteral("B"));
    ASSERT_EQ(joins.count(), 1);
    EXPECT_EQ(joins[0][0].toString(), QStringLiteral("R"));

    view.markJoined(QStringLiteral("R"));
    QTest::mouseClick(tileAt(view, 3), Qt::LeftButton);
    EXPECT_EQ(joins.count(), 1);
    ASSERT_EQ(entered.count(), 2);
    EXPECT_EQ(entered[1][0].toString(), QStringLiteral("R"));
    EXPECT_EQ(tileAt(view, 3)->property("state").toString(), QStringLiteral("join"));

    // The create tile's signal comes after its click has been handled.
    QTest::mouseClick(createTile(), Qt::LeftButton);
    // Zero right after the click shows newProject is delivered later, through the event queue.
    EXPECT_EQ(creates.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(creates.count(), 1);
}

// Removing the clicked tile from its own click handler must leave it alive until the click is
// done; it is deleted only when deferred deletions run afterwards.
TEST_F(ProjectListViewTest, ATileRemovedInsideItsOwnClickIsNotTouchedAgain)
{
    setThree();
    // QPointer turns null when the tile is deleted, so deletion can be checked without touching
    // freed memory.
    QPointer<ProjectOverview> clicked = tileAt(view, 0);
    // Removed while the click is handled; then the pending deletions run, as a
    // dialog's event loop would run them.
    QObject::connect(&view, &ProjectListView::enter, [&](const QString& id) {
        view.removeProject(id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    QTest::mouseClick(clicked, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
    EXPECT_EQ(tileIds(view), QStringList({"B", "C"}));

    // And removed by the click without an event loop: it goes afterwards.
    view.disconnect(&view, &ProjectListView::enter, nullptr, nullptr);
    clicked = tileAt(view, 0);
    QObject::connect(&view, &ProjectListView::enter, [&](const QString& id) { view.clear(); });
    QTest::mouseClick(clicked, Qt::LeftButton);
    // Right after the click the cleared tile still exists but is hidden, and only the next flush
    // of deferred deletions removes it.
    EXPECT_FALSE(clicked.isNull());
    EXPECT_FALSE(clicked->isVisibleTo(&view));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
    EXPECT_EQ(view.projectCount(), 0);
}

// Space, Return and Enter (the keypad's too) on a tile or the create tile do
// what a click does; a held key clicks once, and a key with Ctrl or another
// key not at all.
TEST_F(ProjectListViewTest, KeysOpenJoinOrCreateAsClicksDo)
{
    setThree();
    Owned<IProjectInfo> recommended = project("R", "推荐");
    view.addExampleProject(recommended.get());
    QSignalSpy entered(&view, &ProjectListView::enter);
    QSignalSpy joins(&view, &ProjectListView::joinProject);
    QSignalSpy creates(&view, &ProjectListView::newProject);

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Space, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& press : keys) {
        QTest::keyClick(tileAt(view, 1), press.key, press.modifiers);
        QTest::keyClick(tileAt(view, 3), press.key, press.modifiers);
        QTest::keyClick(createTile(), press.key, press.modifiers);
    }
    QCoreApplication::processEvents();
    // Each key reaches B, R and the create tile once: three enters of B and three joins of R,
    // since R is never marked joined.
    ASSERT_EQ(entered.count(), 3);
    ASSERT_EQ(joins.count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entered[i][0].toString(), QStringLiteral("B"));
        EXPECT_EQ(joins[i][0].toString(), QStringLiteral("R"));
    }
    // Counted only after processEvents because the create tile's signal is queued.
    EXPECT_EQ(creates.count(), 3);

    for (QWidget* target : {static_cast<QWidget*>(tileAt(view, 1)), createTile()}) {
        // The last argument marks an auto-repeat press, which must not click again.
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(target, &held);
        QTest::keyClick(target, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_A);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(entered.count(), 3);
    EXPECT_EQ(creates.count(), 3);
}

// Tab walks the tiles as they stand, row by row from the left, whatever order
// the script fills its places in: here it fills two rows column by column.
// Tab comes to them from the widget set before them, the create tile last.
TEST(ProjectListViewFocus, TabWalksTheTilesAsTheyStand)
{
    const OtherLayoutScript script(R"(
(function () {
    var placed = 0;
    return {
        reset: function (width) { placed = 0; },
        calcNextPos: function () {
            var k = placed++;
            return { x: 20 + Math.floor(k / 2) * 300, y: 20 + (k % 2) * 200 };
        },
        suitableHeight: function (exact) { return 400; }
    };
})();
)");
    // The view below must be built only after the script is in place, since it reads the file when
    // made.
    ASSERT_TRUE(script.written);

    QWidget page;
    auto* before = new QLineEdit(&page);
    before->setObjectName(QStringLiteral("before"));
    auto* view = new ProjectListView(&page);
    view->setGeometry(0, 40, 700, 400);
    // Puts the tiles into the tab chain right after the line edit.
    view->setFocusAfter(before);
    ProjectList projects;
    projects << project("A", "甲").release() << project("B", "乙").release() << project("C", "丙").release();
    view->setProjects(projects);
    page.resize(700, 440);
    page.show();
    QApplication::setActiveWindow(&page);
    before->setFocus(Qt::OtherFocusReason);
    // Focus arrives through window activation events, hence the wait.
    ASSERT_TRUE(waitUntil([before] { return before->hasFocus(); }));

    const auto name = [](QWidget* widget) {
        auto* tile = qobject_cast<ProjectOverview*>(widget);
        // nullptr reads "nothing", a tile its project id, any other widget its object name.
        return !widget ? QStringLiteral("nothing") : tile ? tile->projectId() : widget->objectName();
    };
    QStringList walked;
    // Five Tabs: three tiles, the create tile, then round to the line edit again.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << name(QApplication::focusWidget());
    }
    EXPECT_EQ(walked, QStringList({"A", "C", "B", "ProjectListView_createProject", "before"}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(name(QApplication::focusWidget()), QStringLiteral("ProjectListView_createProject"));
}

// A tile takes the keyboard, yet its name is the one plain line a label draws
// alone: it holds no text document (Qt makes one for a label that takes the
// keyboard, which a home page of a thousand tiles paid a thousand times),
// neither when made, nor once the keyboard has been on it, nor after a refresh.
TEST_F(ProjectListViewTest, TilesHoldNoTextDocument)
{
    setThree();
    view.show();
    QApplication::setActiveWindow(&view);
    // Counts QTextDocument children of every tile, hidden ones included.
    const auto documents = [this] {
        int count = 0;
        for (ProjectOverview* tile : view.findChildren<ProjectOverview*>())
            count += tile->findChildren<QTextDocument*>().size();
        return count;
    };
    EXPECT_EQ(documents(), 0) << "made";

    // Focus goes to A and then B, so B holds the keyboard when it is refreshed below.
    for (int i : {0, 1}) {
        tileAt(view, i)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return tileAt(view, i)->hasFocus(); }));
    }
    EXPECT_EQ(documents(), 0) << "after the keyboard was on them";

    Owned<IProjectInfo> renamed = project("B", "新乙");
    view.update(renamed.get());
    EXPECT_EQ(tileAt(view, 1)->text(), QStringLiteral("新乙"));
    EXPECT_TRUE(tileAt(view, 1)->hasFocus());
    EXPECT_EQ(documents(), 0) << "after a refresh";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tileAt(view, i)->focusPolicy(), Qt::TabFocus);
}

// A layout script that reaches for the tiles through its host, as one that
// deletes them in "reset" would, leaves every tile where it is: the host it
// sees holds values only.
TEST(ProjectListViewScript, CannotReachTheTilesThroughItsHost)
{
    const OtherLayoutScript script(R"(
var seen = [];
(function () {
    var placed = 0;
    function attempt(what, act) {
        try { act(); seen.push(what + " ran"); } catch (e) { seen.push(what + " refused"); }
    }
    return {
        reset: function (width) {
            var host = this.mainWindow;
            seen.push(host.objectName + " " + host.width);
            attempt("findChild", function () { host.findChild("ProjectOverview").deleteLater(); });
            attempt("findChildren", function () {
                var tiles = host.findChildren("ProjectOverview");
                for (var i = 0; i < tiles.length; ++i) tiles[i].deleteLater();
            });
            attempt("deleteLater", function () { host.deleteLater(); });
            placed = 0;
        },
        calcNextPos: function () { placed += 1; return { x: placed * 10, y: placed * 100 }; },
        suitableHeight: function (exact) { return placed * 100; }
    };
})();
)");
    ASSERT_TRUE(script.written);

    // Built after the script swap, so it reads the probing script; a fixture view would not.
    ProjectListView view(nullptr);
    view.resize(700, 100);
    ProjectList projects;
    projects << project("A", "甲").release() << project("B", "乙").release();
    view.setProjects(projects);
    // QPointer lets a deleteLater that got through show up as a null pointer.
    QList<QPointer<ProjectOverview>> tiles;
    for (ProjectOverview* tile : view.findChildren<ProjectOverview*>())
        tiles << tile;
    ASSERT_EQ(tiles.size(), 2);

    view.relayout();
    // Runs any pending deletion so a tile deleted by the script would already be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<ProjectOverview>& tile : tiles)
        EXPECT_FALSE(tile.isNull());
    EXPECT_EQ(tileIds(view), QStringList({"A", "B"}));
    const QStringList seen = view.scriptRunner().globalProperty(QStringLiteral("seen")).toVariant().toStringList();
    // reset runs on setProjects and again on relayout and seen keeps growing, so only the entries
    // from the last "ProjectListView 700" on are compared.
    EXPECT_EQ(seen.mid(seen.lastIndexOf(QStringLiteral("ProjectListView 700"))),
              (QStringList{"ProjectListView 700", "findChild refused", "findChildren refused", "deleteLater refused"}));
}

} // namespace
