// ProjectManager: opening the user's database, the order in which the
// storagers are initialised and un-initialised, a step that fails, calling it
// again, and the typed access to the storagers.
#include "ProjectTestEnvironment.h"

#include "details/StoragerTable.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Registering the environment at static initialisation has gtest own it and set it up before the
// first test runs; the pointer itself is never read.
auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

// Stands in the place of a plan or task kind and writes what happens to it
// into a shared log; it can refuse its initialisation.
class RecordingStorager : public IVestigialStorager
{
public:
    // The log is not owned: it points into the fixture, so a recorder must not be called after its
    // fixture is gone.
    RecordingStorager(int kind, QStringList* log) : m_kind(kind), m_log(log) {}

    // Logs one line per call, for example kind 1, user 50001 and ProgramOnline as "init 1 50001
    // 0", then reports failure only when refuse is set.
    bool initialize(const QString& userId, ProgramState state) override
    {
        *m_log << QStringLiteral("init %1 %2 %3").arg(m_kind).arg(userId).arg(int(state));
        return !refuse;
    }

    // Asks the project store for its list while being un-initialised, so the log shows whether the
    // manager still had the database open at that moment.
    void unInitialize() override
    {
        // The database is still open while the storagers are un-initialised.
        ProjectList list;
        const bool open = localProjects()->listProjects(list);
        *m_log << QStringLiteral("uninit %1 %2").arg(m_kind).arg(open ? "open" : "closed");
    }

    // Public so a test can make one chosen recorder fail before calling initialize.
    bool refuse = false;

private:
    // The integer value of the StoragerType it replaces: 1, 2 and 3 for the three kinds, as the
    // logged lines show.
    int m_kind;
    QStringList* m_log;
};

class ProjectManagerTest : public ::testing::Test
{
protected:
    // Installs a fresh recorder in each of the three kinds' slots; replace must accept these
    // kinds, unlike ST_PROJECT and ST_PROJECT_LOCAL.
    void SetUp() override
    {
        for (StoragerType kind : {ST_PLAN, ST_PLAN_TASK, ST_PROJECT_TASK}) {
            auto recorder = std::make_shared<RecordingStorager>(int(kind), &m_log);
            // Kept in kind order, so m_recorders[1] is the recorder for ST_PLAN_TASK.
            m_recorders.push_back(recorder);
            ASSERT_TRUE(StoragerTable::instance().replace(kind, recorder));
        }
    }

    // The recorders write into this fixture: they leave the table with it.
    void TearDown() override
    {
        // Un-initialising first closes the database for the next test and lets the recorders write
        // their last lines while m_log still exists.
        ProjectManager::unInitialize();
        for (StoragerType kind : {ST_PLAN, ST_PLAN_TASK, ST_PROJECT_TASK})
            StoragerTable::instance().replace(kind, std::make_shared<NoStorager>());
    }

    // A successful listProjects is taken as proof that the user's database is open.
    bool databaseOpen()
    {
        ProjectList list;
        return localProjects()->listProjects(list);
    }

    QStringList m_log;
    std::vector<std::shared_ptr<RecordingStorager>> m_recorders;
};

TEST_F(ProjectManagerTest, InitializeOpensTheDatabaseThenEveryStoragerInKindOrder)
{
    // Each test starts with the database closed, because TearDown un-initialises.
    EXPECT_FALSE(databaseOpen());
    ASSERT_TRUE(ProjectManager::initialize(QStringLiteral("50001"), ProgramOnline));
    EXPECT_TRUE(QFile::exists(ProjectTestEnvironment::database(QStringLiteral("50001"))));
    EXPECT_TRUE(databaseOpen());
    // All three storagers see the same user and state, in kind order, and only after the database
    // file exists.
    EXPECT_EQ(m_log, QStringList({"init 1 50001 0", "init 2 50001 0", "init 3 50001 0"}));

    // Cleared so that only the un-initialisation lines are compared.
    m_log.clear();
    ProjectManager::unInitialize();
    // Every storager still found the database open, so the database is closed after the storagers,
    // not before.
    EXPECT_EQ(m_log, QStringList({"uninit 1 open", "uninit 2 open", "uninit 3 open"}));
    EXPECT_FALSE(databaseOpen());
}

TEST_F(ProjectManagerTest, ADatabaseThatDoesNotOpenStopsBeforeAnyStorager)
{
    // A user id with a parent-directory step yields no database that opens, so initialize fails.
    EXPECT_FALSE(ProjectManager::initialize(QStringLiteral("../escape"), ProgramOnline));
    // No storager was reached, so the database step comes first and stops the rest.
    EXPECT_TRUE(m_log.isEmpty());
    EXPECT_FALSE(databaseOpen());
}

TEST_F(ProjectManagerTest, AStoragerThatFailsStopsTheRestAndUndoesNothing)
{
    m_recorders[1]->refuse = true;
    // ProgramState(1) is passed through as is and shows as 1 in the log.
    EXPECT_FALSE(ProjectManager::initialize(QStringLiteral("50002"), ProgramState(1)));
    // The third kind is never initialised, and no un-initialise lines appear, so nothing already
    // done is rolled back.
    EXPECT_EQ(m_log, QStringList({"init 1 50002 1", "init 2 50002 1"}));
    EXPECT_TRUE(databaseOpen());  // open until unInitialize
}

TEST_F(ProjectManagerTest, InitializeAgainKeepsTheStoragersAndTheirData)
{
    ASSERT_TRUE(ProjectManager::initialize(QStringLiteral("50003"), ProgramOnline));
    // Kept to prove that a second initialize hands out the same project storager object.
    IPrjDataStorager* storager = projectStorager();
    ASSERT_TRUE(localProjects()->create(placedProject(QStringLiteral("kept")).get()));

    ASSERT_TRUE(ProjectManager::initialize(QStringLiteral("50003"), ProgramOnline));
    EXPECT_EQ(projectStorager(), storager);
    // Six lines: two rounds of three inits with no un-initialisation between them.
    EXPECT_EQ(m_log.size(), 6);
    // The project written before the second initialize is still there.
    Owned<IProjectInfo> kept(localProjects()->loadProject(QStringLiteral("kept")));
    EXPECT_TRUE(kept);

    ProjectManager::unInitialize();
    // Even after a full un-initialise, initialize hands out the same storager object again.
    ASSERT_TRUE(ProjectManager::initialize(QStringLiteral("50003"), ProgramOnline));
    EXPECT_EQ(projectStorager(), storager);
    EXPECT_TRUE(databaseOpen());
}

TEST_F(ProjectManagerTest, AnotherUserWithoutUnInitializeGetsTheirOwnDatabase)
{
    ASSERT_TRUE(ProjectManager::initialize(QStringLiteral("50004"), ProgramOnline));
    ASSERT_TRUE(localProjects()->create(placedProject(QStringLiteral("first user")).get()));
    // A second user is signed in without un-initialising the first one.
    ASSERT_TRUE(ProjectManager::initialize(QStringLiteral("50005"), ProgramOnline));
    ASSERT_TRUE(localProjects()->create(placedProject(QStringLiteral("second user")).get()));

    // Each user's file holds only their own project, so the second initialize switched the
    // database instead of reusing the first.
    EXPECT_EQ(sqliteRows(ProjectTestEnvironment::database(QStringLiteral("50004")),
                         QStringLiteral("select project_id from tb_projects")),
              QStringList{QStringLiteral("first user")});
    EXPECT_EQ(sqliteRows(ProjectTestEnvironment::database(QStringLiteral("50005")),
                         QStringLiteral("select project_id from tb_projects")),
              QStringList{QStringLiteral("second user")});
}

TEST_F(ProjectManagerTest, TypedAccessThrowsTheStoragerBadCast)
{
    // Typed access works even though this test never calls initialize.
    EXPECT_NE(ProjectManager::storager<IPrjDataStorager>(ST_PROJECT), nullptr);
    EXPECT_NE(ProjectManager::storager<PrjLocalDataStorager>(ST_PROJECT_LOCAL), nullptr);
    // Four failing lookups: a real kind asked for the wrong type, a slot that holds a recorder,
    // and two values the test labels as no kind.
    const auto kinds = {std::make_pair(ST_PROJECT, "project as local store"),
                        std::make_pair(ST_PLAN, "a recorder"),
                        std::make_pair(StoragerType(5), "no such kind"),
                        std::make_pair(StoragerType(7), "no such kind")};
    for (const auto& [kind, what] : kinds) {
        SCOPED_TRACE(what);
        try {
            // Each must throw std::bad_cast with exactly this text; any other exception escapes
            // the catch and fails the test.
            ProjectManager::storager<PrjLocalDataStorager>(kind);
            ADD_FAILURE() << "storager() should throw";
        } catch (const std::bad_cast& error) {
            EXPECT_STREQ(error.what(), "storager bad_cast");
        }
    }
    // The project and local project slots cannot be replaced, unlike the three kinds that SetUp
    // swaps.
    EXPECT_FALSE(StoragerTable::instance().replace(ST_PROJECT, std::make_shared<NoStorager>()));
    EXPECT_FALSE(StoragerTable::instance().replace(ST_PROJECT_LOCAL, std::make_shared<NoStorager>()));
}

} // namespace
