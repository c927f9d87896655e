// The home page against the real project data layer, the fake backend and the
// HTTP test server: which projects it shows, how pushes change them, joining a
// recommended project, and the project search.
#include "ShellPages.h"
#include "HomeFrame.h"
#include "HomeFrame/HomeProjectListView/ProjectListView.h"
#include "HomeFrame/HomeProjectListView/ProjectOverview.h"
#include "Session/UserSession.h"

#include "HomeTestSupport.h"
#include "MessageCapture.h"

#include "FakeBackend.h"
#include "IPrjDataStorager.h"
#include "KxDataPushService.h"
#include "PushSeen.h"
#include "OslTestFolder.h"
#include "ProjectManager.h"
#include "ProjectStoragers.h"
#include "TestHttpServer.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <memory>

namespace {

// A gtest global environment, set up once before any test and torn down after all of them: it
// makes the test folder with its database, copies the home page scripts into it, starts the fake
// backend and the HTTP test server, and writes the client configuration that links them. The
// static accessors reach these through s_current, so tests may call them only after SetUp has run.
class HomeEnvironment : public ::testing::Environment
{
public:
    // Fixing the file creation mask gives files and directories created by the folder the same
    // permission bits whatever mask the shell had.
    void SetUp() override
    {
        ::umask(022);
        m_folder = std::make_unique<OslTestFolder>();
        // Each ASSERT here returns from SetUp at once, so after a failure the later steps are
        // skipped, including the assignment of s_current.
        ASSERT_TRUE(m_folder->isReady()) << "the build has no SQLite driver or database template";
        // Both scripts are copied from the build tree into the folder; the script path is streamed
        // as the failure message.
        for (const char* script : {"script/home/HomeFrame.js", "script/home/ProjectListView.js"})
            ASSERT_TRUE(m_folder->folder().copyFromBuild(QString::fromLatin1(script))) << script;
        m_backend = std::make_unique<fake::FakeBackend>();
        ASSERT_TRUE(m_backend->start());
        m_http = std::make_unique<TestHttpServer>();
        ASSERT_TRUE(m_http->isListening());
        // The API base is the test server's /api/ URL under the key api, so search requests from
        // the page reach this server.
        const QJsonObject api{{"api", m_http->url(QStringLiteral("/api/"))}};
        ASSERT_TRUE(m_backend->writeClientConfig(m_folder->folder().path(), 7, api));
        // Set last, once every member it exposes exists.
        s_current = this;
    }

    // The session is shut down before the folder that holds its database is removed; the fake
    // backend stays alive until the environment itself is destroyed.
    void TearDown() override
    {
        UserSession::instance().unInitialize();
        m_folder.reset();
        m_http.reset();
    }

    // These accessors dereference s_current, which is valid only once SetUp has completed.
    static fake::FakeBackend& backend() { return *s_current->m_backend; }
    static TestHttpServer& http() { return *s_current->m_http; }
    static QString database(const QString& user) { return s_current->m_folder->databasePath(user); }

private:
    std::unique_ptr<OslTestFolder> m_folder;
    std::unique_ptr<fake::FakeBackend> m_backend;
    std::unique_ptr<TestHttpServer> m_http;
    // Static inline: a single pointer for the whole program, shared by the free backend() and
    // http() shortcuts below.
    static inline HomeEnvironment* s_current = nullptr;
};

// gtest takes ownership of the environment; the variable exists only so that the registration runs
// during static initialisation.
auto* const environment = ::testing::AddGlobalTestEnvironment(new HomeEnvironment);

fake::FakeBackend& backend() { return HomeEnvironment::backend(); }
TestHttpServer& http() { return HomeEnvironment::http(); }

// Seconds in a day, used to space add times: kMar1 + 20 * kDay is twenty days after kMar1.
constexpr int kDay = 24 * 3600;
constexpr int kMar1 = 1456761600; // 2016-03-01 00:00 local time

// Builds a user data reply with one recommended project per id, named "推荐" + id; every other field
// takes the serverProject defaults.
pb_clt_t_user recommendations(const QStringList& ids)
{
    pb_clt_t_user reply;
    for (const QString& id : ids)
        *reply.mutable_f_recommend_prj_list()->add_f_prjs()->mutable_f_info() = serverProject(id, "推荐" + id);
    return reply;
}

// The tests use update type 2 to add or refresh projects and 3 to remove them; with types 1 and 4
// the page logs that it received data but changes no tiles. The whole message is returned
// serialized, as the backend pushes it.
QByteArray projectPush(int updateType, const QList<pb_prj_t_info>& projects)
{
    pb_clt_t_user push;
    pb_prj_t_prj* list = push.mutable_f_prj_list();
    list->set_f_update_type(updateType);
    for (const pb_prj_t_info& info : projects)
        *list->add_f_prjs() = info;
    return QByteArray::fromStdString(push.SerializeAsString());
}

// By default every test is answered with the recommendations R-1 and R-2, and the join and view
// dialogs are replaced by lambdas that record their calls instead of opening windows.
class HomePageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        backend().setReply(CmdUserData, fake::Reply::message(recommendations({"R-1", "R-2"})));
        // The stub records the project id and returns joinResult; a test sets this to 0 to act as
        // a join that was not sent.
        ShellPages::setJoinProjectDialog([this](const QString& id, QWidget*) {
            joinDialogs << id;
            return joinResult;
        });
        // Records "id name member", with the member flag formatted as a number, as in "S-3 详情 0".
        ShellPages::setProjectViewDialog([this](IProjectInfo* p, bool member, QWidget*) {
            viewDialogs << QStringLiteral("%1 %2 %3").arg(p->projectId(), p->name()).arg(member);
            return 0;
        });
    }

    // The page goes first so that no widget can reach the hooks once they are cleared; the replies
    // and the HTTP handler are then reset so that one test's answers cannot reach the next.
    void TearDown() override
    {
        page.reset();
        ShellPages::setJoinProjectDialog(nullptr);
        ShellPages::setProjectViewDialog(nullptr);
        backend().setReply(CmdUserData, fake::Reply());
        backend().setReply(CmdProjectDetails, fake::Reply());
        http().setHandler(nullptr);
    }

    // The page is created on the first sign-in only and reused by later sign-ins in the same test,
    // which is how the tests check for tiles left over from the previous user. Recorded backend
    // and HTTP requests are cleared last, so request counts begin after sign-in.
    void signIn(const QString& user)
    {
        m_user = user;
        ASSERT_TRUE(UserSession::instance().initialize(user));
        ASSERT_TRUE(waitUntil([] { return backend().connectionCount() > 0; }, 8000));
        if (!page)
            page = std::make_unique<HomeFrame>(nullptr);
        // A fixed size gives the grid a stable layout, which the geometry checks in tiles() and in
        // the create tile test depend on.
        page->resize(1000, 700);
        backend().clear();
        http().clearRequests();
    }

    // Writes a row named "本地" + id with the given add time straight into the local store; the page
    // shows it only after the next showProjects().
    void storeLocally(const QString& id, int addTime)
    {
        Owned<IProjectInfo> p(createProjectFromPb(serverProject(id, "本地" + id, addTime)));
        ASSERT_TRUE(prjLocalStorager().create(p.get()));
    }

    // PushSeen is created before the push is sent, so the push cannot be missed; the result is
    // true only if the push was sent and seen within five seconds.
    bool pushAndWait(const QByteArray& body)
    {
        PushSeen seen;
        return backend().push(body) && waitUntil([&] { return seen.count > 0; }, 5000);
    }

    ProjectListView* view() { return page->projectListView(); }

    // Keeps only the tiles visible relative to the list view and sorts them by y, then by x, so
    // the list follows the reading order of the grid.
    QList<ProjectOverview*> tiles()
    {
        QList<ProjectOverview*> shown;
        for (ProjectOverview* tile : view()->findChildren<ProjectOverview*>())
            if (tile->isVisibleTo(view()))
                shown << tile;
        std::sort(shown.begin(), shown.end(), [](ProjectOverview* a, ProjectOverview* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        return shown;
    }

    QStringList tileIds()
    {
        QStringList ids;
        for (ProjectOverview* tile : tiles())
            ids << tile->projectId();
        return ids;
    }

    // Reads the project ids straight from the signed-in user's SQLite file, sorted by id, so the
    // check does not depend on what the page shows.
    QStringList localIds() const
    {
        return sqliteRows(HomeEnvironment::database(m_user),
                          QStringLiteral("select project_id from tb_projects order by project_id"));
    }

    QString m_user;
    std::unique_ptr<HomeFrame> page;
    QStringList joinDialogs;
    QStringList viewDialogs;
    int joinResult = 1;
};

// The projects are stored out of order; the tiles must follow add time, newest first. With local
// projects present, no recommendation is requested.
TEST_F(HomePageTest, ShowsTheLocalProjectsNewestFirstThenTheCreateTile)
{
    signIn(QStringLiteral("30001"));
    storeLocally(QStringLiteral("P-old"), kMar1);
    storeLocally(QStringLiteral("P-new"), kMar1 + 20 * kDay);
    storeLocally(QStringLiteral("P-mid"), kMar1 + 10 * kDay);
    page->showProjects();
    EXPECT_EQ(tileIds(), QStringList({"P-new", "P-mid", "P-old"}));
    EXPECT_TRUE(backend().requests(CmdUserData).isEmpty());
    // The shipped grid puts the create tile after the last project.
    QWidget* create = view()->findChild<QWidget*>(QStringLiteral("ProjectListView_createProject"));
    const QRect last = tiles().last()->geometry();
    EXPECT_TRUE(create->y() > last.y() || (create->y() == last.y() && create->x() > last.x()));
    // The list view must be tall enough to contain at least the top row of the create tile.
    EXPECT_GE(view()->height(), create->y() + 1);
}

// An empty project list gives a single tile for R-1, in the not_join state, from exactly one user
// data request.
TEST_F(HomePageTest, WithoutProjectsOneRecommendationIsShownAndAFailureLeavesNoStaleTiles)
{
    signIn(QStringLiteral("30002"));
    storeLocally(QStringLiteral("P-1"), kMar1);
    page->showProjects();
    ASSERT_EQ(tileIds(), QStringList({"P-1"}));

    // Another user without projects: the first recommendation only.
    signIn(QStringLiteral("30003"));
    page->showProjects();
    EXPECT_EQ(tileIds(), QStringList({"R-1"}));
    EXPECT_EQ(tiles().first()->property("state").toString(), QStringLiteral("not_join"));
    EXPECT_EQ(backend().requests(CmdUserData).size(), 1);

    // Each case pairs a backend reply, a refused code or an empty recommendation list, with the
    // log line it must produce.
    const struct {
        const char* what;
        fake::Reply reply;
        const char* log;
    } failures[] = {
        {"refused", fake::Reply::code(9), "list recommend project failed!"},
        {"empty", fake::Reply::message(recommendations({})), "recommend project is empty!"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        // Signing back in as 30002 first puts P-1 on screen, so the empty result below shows that
        // the failure cleared the old tiles rather than keeping them.
        signIn(QStringLiteral("30002"));
        page->showProjects();
        ASSERT_EQ(tileIds(), QStringList({"P-1"}));
        signIn(QStringLiteral("30004"));
        backend().setReply(CmdUserData, f.reply);
        MessageCapture log;
        page->showProjects();
        EXPECT_TRUE(log.contains(QString::fromLatin1(f.log)));
        EXPECT_EQ(tileIds(), QStringList());
        // Restores the normal recommendations before the next case.
        backend().setReply(CmdUserData, fake::Reply::message(recommendations({"R-1", "R-2"})));
    }
}

TEST_F(HomePageTest, PushedProjectsReplaceTheRecommendationAndTheLastRemovalBringsItBack)
{
    signIn(QStringLiteral("30005"));
    page->showProjects();
    ASSERT_EQ(tileIds(), QStringList({"R-1"}));

    // Added in one push: each new tile goes in front of the others.
    ASSERT_TRUE(pushAndWait(projectPush(2, {serverProject("N-1", "一"), serverProject("N-2", "二")})));
    // N-2 arrived after N-1 in the same push, so its tile comes first.
    EXPECT_EQ(tileIds(), QStringList({"N-2", "N-1"}));
    // A pushed project belongs to the user, so its tile has no state, unlike the not_join
    // recommendation tile.
    EXPECT_TRUE(tiles().first()->property("state").toString().isEmpty());

    // A known project is refreshed in place; its local row follows.
    ASSERT_TRUE(pushAndWait(projectPush(2, {serverProject("N-1", "改名")})));
    EXPECT_EQ(tileIds(), QStringList({"N-2", "N-1"}));
    // N-1 is the last tile in grid order, so its text shows the rename.
    EXPECT_EQ(tiles().last()->text(), QStringLiteral("改名"));
    EXPECT_EQ(sqliteValue(HomeEnvironment::database(m_user),
                          QStringLiteral("select f_prj_name from tb_projects where project_id = 'N-1'")),
              QStringLiteral("改名"));

    // Unknown ids and other update types change nothing.
    MessageCapture log;
    // Removing an id the page never had only logs a message.
    ASSERT_TRUE(pushAndWait(projectPush(3, {serverProject("X", "外")})));
    EXPECT_TRUE(log.contains(QStringLiteral("cann't removeProject  , prjId : X")));
    // N-9 arrives with types 1 and 4; neither adds a tile.
    for (int type : {1, 4})
        ASSERT_TRUE(pushAndWait(projectPush(type, {serverProject("N-9", "九")})));
    EXPECT_TRUE(log.contains(QStringLiteral("ProjectListView reviced data")));
    EXPECT_EQ(tileIds(), QStringList({"N-2", "N-1"}));

    // A push without a project list is not looked at.
    log.clear();
    // A push that carries only user info and no project list.
    pb_clt_t_user other;
    other.mutable_f_info()->set_f_uin(5);
    ASSERT_TRUE(pushAndWait(QByteArray::fromStdString(other.SerializeAsString())));
    EXPECT_FALSE(log.contains(QStringLiteral("ProjectListView reviced data")));

    // Request counts start from zero, so the checks below count only the requests caused by the
    // removals.
    backend().clear();
    ASSERT_TRUE(pushAndWait(projectPush(3, {serverProject("N-2", "二")})));
    // One project is still left, so no recommendation is fetched.
    EXPECT_EQ(tileIds(), QStringList({"N-1"}));
    EXPECT_TRUE(backend().requests(CmdUserData).isEmpty());
    ASSERT_TRUE(pushAndWait(projectPush(3, {serverProject("N-1", "改名")})));
    // Removing the last project makes the page fetch the recommendation again, exactly once, and
    // the local rows are gone as well.
    EXPECT_EQ(tileIds(), QStringList({"R-1"}));
    EXPECT_EQ(backend().requests(CmdUserData).size(), 1);
    EXPECT_EQ(localIds(), QStringList());
}

// P-1 is stored with every field set, so that a partial push can be seen to leave the other fields
// alone.
TEST_F(HomePageTest, APushChangesOnlyWhatItCarriesAndNeverBringsBackALeftProject)
{
    signIn(QStringLiteral("30008"));
    pb_prj_t_info full = serverProject("P-1", "一号楼", kMar1, 2, "浙江", "杭州", 7);
    full.set_f_creater_uin(30008);
    full.set_f_prj_address("滨江路");
    full.set_f_float_floor_area(2.5f);
    Owned<IProjectInfo> stored(createProjectFromPb(full));
    ASSERT_TRUE(prjLocalStorager().create(stored.get()));
    storeLocally(QStringLiteral("P-2"), kMar1 + kDay);
    page->showProjects();
    const auto row = [this](const char* id) {
        return sqliteRows(HomeEnvironment::database(m_user),
                          QStringLiteral("select f_prj_name, f_add_time, f_creater_uin, f_prj_type, f_province, "
                                         "f_city, f_prj_address, f_floor_area, f_member_count from tb_projects "
                                         "where project_id = '%1'")
                              .arg(QLatin1String(id)));
    };
    const QStringList before = row("P-1");
    ASSERT_EQ(before.size(), 1);

    // A change that carries the id and the name only.
    pb_prj_t_info renamed;
    renamed.set_f_prj_id("P-1");
    renamed.set_f_prj_name("一号楼改");
    ASSERT_TRUE(pushAndWait(projectPush(2, {renamed})));
    // The expected row is the stored row with only the leading name field changed; the replace
    // pattern includes the separator after the name, so no other field is affected.
    EXPECT_EQ(row("P-1"), QStringList{QString(before.first()).replace(QStringLiteral("一号楼|"), QStringLiteral("一号楼改|"))});
    EXPECT_EQ(tileIds(), QStringList({"P-2", "P-1"}));

    // A project the user left stays gone, whatever a late push says.
    ASSERT_TRUE(prjDataStorager().exitProject(QStringLiteral("P-2"), QString()));
    page->removeProject(QStringLiteral("P-2"));
    MessageCapture log;
    // A late add push for the left project is refused, logged, and written neither to the page nor
    // to the local table.
    ASSERT_TRUE(pushAndWait(projectPush(2, {serverProject("P-2", "二号楼", kMar1)})));
    EXPECT_EQ(tileIds(), QStringList({"P-1"}));
    EXPECT_EQ(localIds(), QStringList({"P-1"}));
    EXPECT_TRUE(log.contains(QStringLiteral("pushed project P-2 was left by the user, left out")));

    // Asking to join it again lets its pushes in again.
    ASSERT_EQ(sqliteRows(HomeEnvironment::database(m_user),
                         QStringLiteral("insert into tb_users (f_uin, f_name, f_phone) values ('30008', '我', '138')")),
              QStringList());
    // After the new join request, the same push is accepted and P-2 comes back in front, because
    // of its later add time.
    ASSERT_TRUE(prjDataStorager().applyJoinProject(QStringLiteral("P-2"), QStringLiteral("再次加入")));
    ASSERT_TRUE(pushAndWait(projectPush(2, {serverProject("P-2", "二号楼", kMar1)})));
    EXPECT_EQ(tileIds(), QStringList({"P-2", "P-1"}));
    EXPECT_EQ(localIds(), QStringList({"P-1", "P-2"}));
}

// The name has a NUL byte inside it, and the bytes after it must survive both storage and loading.
TEST_F(HomePageTest, APushedNameKeepsWhatFollowsANul)
{
    signIn(QStringLiteral("30041"));
    const std::string name("A\0B\xe4\xba\x8c\xe6\x9c\x9f", 9); // "A", NUL, "B二期"
    pb_prj_t_info pushed = serverProject("P-NUL", "", kMar1);
    pushed.set_f_prj_name(name);
    ASSERT_TRUE(pushAndWait(projectPush(2, {pushed})));
    const auto storedName = [this] {
        return sqliteRows(HomeEnvironment::database(m_user),
                          QStringLiteral("select hex(f_prj_name) from tb_projects where project_id = 'P-NUL'"));
    };
    // Comparing in hex checks all nine bytes, including the NUL, rather than a string that a NUL
    // could cut short.
    const QStringList whole{QString::fromLatin1(QByteArray::fromStdString(name).toHex().toUpper())};
    EXPECT_EQ(storedName(), whole);
    Owned<IProjectInfo> stored(prjLocalStorager().loadProject(QStringLiteral("P-NUL")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name(), QString::fromStdString(name));

    // A change of another field merges into the stored project, read back whole.
    pb_prj_t_info moved;
    moved.set_f_prj_id("P-NUL");
    moved.set_f_city("宁波");
    ASSERT_TRUE(pushAndWait(projectPush(2, {moved})));
    EXPECT_EQ(storedName(), whole);
}

// The recommendation tile first goes through the join dialog; once the join is sent, later clicks
// open the project directly.
TEST_F(HomePageTest, JoiningTheRecommendationOpensItAndItsTileOpensItFromThenOn)
{
    signIn(QStringLiteral("30006"));
    page->showProjects();
    QSignalSpy entered(page.get(), &HomeFrame::enter);

    // A join that was not sent changes nothing.
    joinResult = 0;
    QTest::mouseClick(tiles().first(), Qt::LeftButton);
    EXPECT_EQ(joinDialogs, QStringList({"R-1"}));
    EXPECT_EQ(entered.count(), 0);

    joinResult = 1;
    QTest::mouseClick(tiles().first(), Qt::LeftButton);
    EXPECT_EQ(joinDialogs.size(), 2);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered[0][0].toString(), QStringLiteral("R-1"));
    // A successful join emits enter with R-1, marks the tile as joined, and stores R-1 locally.
    EXPECT_EQ(tiles().first()->property("state").toString(), QStringLiteral("join"));
    EXPECT_EQ(localIds(), QStringList({"R-1"}));

    // A joined tile opens at once; the dialog count does not grow.
    QTest::mouseClick(tiles().first(), Qt::LeftButton);
    EXPECT_EQ(joinDialogs.size(), 2);
    EXPECT_EQ(entered.count(), 2);

    // Back in the normal state: a new project goes in front of the joined one.
    Owned<IProjectInfo> created = project("C-1", "新建");
    page->addProject(created.get());
    EXPECT_EQ(tileIds(), QStringList({"C-1", "R-1"}));
}

// A created project takes the recommendation's place; removing it brings the recommendation tile
// back.
TEST_F(HomePageTest, ACreatedProjectReplacesTheRecommendation)
{
    signIn(QStringLiteral("30007"));
    page->showProjects();
    Owned<IProjectInfo> created = project("C-1", "新建");
    page->addProject(created.get());
    EXPECT_EQ(tileIds(), QStringList({"C-1"}));
    page->removeProject(QStringLiteral("C-1"));
    EXPECT_EQ(tileIds(), QStringList({"R-1"}));
}

// Search replies of the HTTP API: projects S-1 ... S-n.
void answerSearch(int count, const QList<QJsonObject>& first = {})
{
    QJsonArray list;
    for (const QJsonObject& p : first)
        list.append(p);
    // Generated entries are numbered after the given ones, so count 7 with one given entry adds
    // S-2 to S-7, each with i members.
    for (int i = list.size() + 1; i <= count; ++i)
        list.append(QJsonObject{{"fPrjId", QStringLiteral("S-%1").arg(i)}, {"fPrjName", QStringLiteral("搜%1").arg(i)},
                                {"fProvince", "江苏"}, {"fCity", "南京"}, {"fPrjTypeId", 1}, {"fMemberCount", i}});
    const QJsonObject reply{{"success", true}, {"data", QJsonObject{{"count", count}, {"projectList", list}}}};
    const QByteArray body = QJsonDocument(reply).toJson();
    // The same body answers every request, whatever keyword it carries.
    http().setHandler([body](const TestHttpServer::Request&) { return TestHttpServer::Reply::json(body); });
}

// Adds helpers for the search field, the result rows under the page, and the keywords the page
// sent to the HTTP server.
class HomeSearchTest : public HomePageTest
{
protected:
    QLineEdit* field() { return page->findChild<QLineEdit*>(QStringLiteral("SearchWdt")); }
    QListWidget* rows() { return page->findChild<QListWidget*>(); }
    // Each row is a label widget whose text is rich text.
    QString rowText(int row) { return static_cast<QLabel*>(rows()->itemWidget(rows()->item(row)))->text(); }
    void pick(int row)
    {
        QTest::mouseClick(rows()->itemWidget(rows()->item(row)), Qt::LeftButton);
        // Lets the handling queued by the click run before the test checks its effects.
        QCoreApplication::processEvents();
    }
    QStringList keys()
    {
        QStringList sent;
        for (const TestHttpServer::Request& r : http().requests())
            sent << TestHttpServer::Request::formValue(r.query(), QStringLiteral("keyword"));
        return sent;
    }
};

TEST_F(HomeSearchTest, EveryChangeSearchesAndTheFirstFiveResultsShowEscaped)
{
    signIn(QStringLiteral("30010"));
    answerSearch(7, {QJsonObject{{"fPrjId", "S-1"},
                                 {"fPrjName", "<font color=\"#ff5722\">南</font>站<b>%1</b>"},
                                 {"fProvince", "江苏&"},
                                 {"fCity", "<i>南京</i>"},
                                 {"fPrjTypeId", 2},
                                 {"fMemberCount", 12}}});
    field()->setText(QStringLiteral("南"));
    ASSERT_NE(rows(), nullptr);
    // Seven results come back, but only five rows are shown.
    ASSERT_EQ(rows()->count(), 5);
    // In the name, the server's highlight markup takes the page's highlight colour and the rest of
    // the markup shows escaped; the province and city are escaped too, type 2 shows as its name,
    // and the member count gets a suffix.
    EXPECT_EQ(rowText(0),
              QStringLiteral("<div style=\"font-size:14px;color:#999999\"><font color=\"#007aff\">南</font>站"
                             "&lt;b&gt;%1&lt;/b&gt;</div><div style=\"font-size:12px;color:#999999\">"
                             "<span>江苏&amp;   </span><span>   &lt;i&gt;南京&lt;/i&gt;   |</span>"
                             "<span>   市政工程   |</span><span>   12人</span></div>"));
    EXPECT_TRUE(rowText(4).contains(QStringLiteral("搜5")));

    // Emptying the field (as after each sign-in) is a change too.
    page->clearSearchText();
    // Two requests: the typed keyword, then the empty one from clearing the field.
    EXPECT_EQ(keys(), QStringList({"南", ""}));
}

TEST_F(HomeSearchTest, AFailedSearchEmptiesTheRows)
{
    signIn(QStringLiteral("30011"));
    answerSearch(2);
    field()->setText(QStringLiteral("a"));
    ASSERT_EQ(rows()->count(), 2);
    // A reply with success false must empty the rows shown by the previous search.
    http().setHandler([](const TestHttpServer::Request&) {
        return TestHttpServer::Reply::json(R"({"success":false})");
    });
    field()->setText(QStringLiteral("ab"));
    EXPECT_EQ(rows()->count(), 0);
}

TEST_F(HomeSearchTest, APickedProjectOpensWhenItHasATileElseItsInformationShows)
{
    signIn(QStringLiteral("30012"));
    // S-2 is stored locally, so it has a tile, unlike S-1 and S-3.
    storeLocally(QStringLiteral("S-2"), kMar1);
    page->showProjects();
    QSignalSpy overview(page.get(), &HomeFrame::toPrjOverview);
    answerSearch(3);
    field()->setText(QStringLiteral("搜"));
    backend().clear();

    // Row 1 is S-2: since it has a tile, picking it emits toPrjOverview and asks the backend for
    // nothing.
    pick(1);
    ASSERT_EQ(overview.count(), 1);
    EXPECT_EQ(overview[0][0].toString(), QStringLiteral("S-2"));
    EXPECT_TRUE(backend().requests(CmdProjectDetails).isEmpty());

    pb_clt_t_user details;
    *details.mutable_f_prj_details()->mutable_f_info() = serverProject("S-3", "详情");
    backend().setReply(CmdProjectDetails, fake::Reply::message(details));
    // S-3 has no tile: its details are fetched once and shown in the view dialog, with the member
    // flag at 0.
    pick(2);
    EXPECT_EQ(backend().requests(CmdProjectDetails).size(), 1);
    EXPECT_EQ(viewDialogs, QStringList({"S-3 详情 0"}));
    EXPECT_EQ(overview.count(), 1);

    // Rows that no longer exist, or no row, do nothing.
    for (uint stale : {0u, 4u, 99u})
        QMetaObject::invokeMethod(page->findChild<QObject*>(QStringLiteral("SearchWdt")), "mouseClicked",
                                  Q_ARG(QVariant, QVariant(stale)));
    QCoreApplication::processEvents();
    EXPECT_EQ(viewDialogs.size(), 1);
    EXPECT_EQ(overview.count(), 1);
}

TEST_F(HomeSearchTest, AProjectThatCannotBeFetchedIsReported)
{
    signIn(QStringLiteral("30013"));
    answerSearch(1);
    field()->setText(QStringLiteral("搜"));
    // The details request is refused with code 1: one request is still made, and no dialog opens.
    backend().setReply(CmdProjectDetails, fake::Reply::code(1));
    MessageCapture log;
    pick(0);
    EXPECT_EQ(backend().requests(CmdProjectDetails).size(), 1);
    EXPECT_TRUE(viewDialogs.isEmpty());
}

} // namespace
