// The per-user services of a signed-in user: started in order, undone when one
// fails, stopped (also twice) — against a real user database and the fake
// backend.
#include "Session/UserServices.h"
#include "Session/UserSession.h"

#include "ContactBook.h"
#include "FakeBackend.h"
#include "OslTestFolder.h"
#include "ProjectManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Global environment that gtest runs once around all tests: it prepares a test folder, starts the
// fake backend and writes the client configuration into that folder, asserting each step so a
// failed step ends SetUp early.
class SessionEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::make_unique<OslTestFolder>();
        ASSERT_TRUE(m_folder->isReady()) << "the build has no SQLite driver or database template";
        m_backend = std::make_unique<fake::FakeBackend>();
        ASSERT_TRUE(m_backend->start());
        ASSERT_TRUE(m_backend->writeClientConfig(m_folder->folder().path()));
    }

    void TearDown() override
    {
        // The session singleton is stopped while the test folder still exists; only then is the
        // folder removed.
        UserSession::instance().unInitialize();
        m_folder.reset();
    }

private:
    std::unique_ptr<OslTestFolder> m_folder;
    std::unique_ptr<fake::FakeBackend> m_backend;
};

// Registered during static initialisation; gtest takes ownership of the environment and calls
// SetUp before the first test.
auto* const environment = ::testing::AddGlobalTestEnvironment(new SessionEnvironment());

// The real services, with one start made to fail, and every call written down.
class RecordedServices : public UserServices
{
public:
    RecordedServices(std::vector<std::string>& calls, std::string failing)
        : m_real(createUserServices()), m_calls(calls), m_failing(std::move(failing)) {}

    // Each start goes through start(), so it is recorded and then either fails on purpose or
    // reaches the real service.
    bool startProjects(const QString& id) override { return start("startProjects", [&] { return m_real->startProjects(id); }); }
    // Stops are never made to fail: each is recorded and always passed on to the real service.
    void stopProjects() override { m_calls.push_back("stopProjects"); m_real->stopProjects(); }
    bool startContacts(const QString& id) override { return start("startContacts", [&] { return m_real->startContacts(id); }); }
    void stopContacts() override { m_calls.push_back("stopContacts"); m_real->stopContacts(); }
    bool startPush(const QString& id) override { return start("startPush", [&] { return m_real->startPush(id); }); }
    void stopPush() override { m_calls.push_back("stopPush"); m_real->stopPush(); }

private:
    template <class Start>
    bool start(const std::string& name, Start really)
    {
        // The name is recorded before the failure check, so the start that fails still shows up in
        // the calls.
        m_calls.push_back(name);
        if (name == m_failing)
            return false;
        return really();
    }

    std::unique_ptr<UserServices> m_real;
    std::vector<std::string>& m_calls;
    std::string m_failing;
};

// One rollback scenario: the start made to fail and the full sequence of calls expected from
// initialize().
struct RollbackCase
{
    std::string failing;
    std::vector<std::string> calls;
};

class UserSessionTest : public ::testing::Test
{
protected:
    // Puts real services back because RecordedServices holds a reference to this fixture's calls
    // vector, which is destroyed with the fixture.
    void TearDown() override { UserSession::instance().setServices(createUserServices()); }

    void use(const std::string& failing)
    {
        calls.clear();
        UserSession::instance().setServices(std::make_unique<RecordedServices>(calls, failing));
    }

    std::vector<std::string> calls;
};

TEST_F(UserSessionTest, AFailedStartUndoesWhatWasStarted)
{
    // With startContacts failing, the calls are startProjects, the failed startContacts, then
    // stopProjects; the failed service is not stopped, and the others stop in reverse order of
    // starting.
    const RollbackCase cases[] = {
        {"startProjects", {"startProjects"}},
        {"startContacts", {"startProjects", "startContacts", "stopProjects"}},
        // Nothing stays running: the address book is stopped too.
        {"startPush", {"startProjects", "startContacts", "startPush", "stopContacts", "stopProjects"}},
    };
    UserSession& session = UserSession::instance();
    for (const RollbackCase& c : cases) {
        SCOPED_TRACE(c.failing);
        use(c.failing);
        // The id from before the attempt must survive a failed initialize().
        const QString before = session.userId();
        EXPECT_FALSE(session.initialize(QStringLiteral("20001")));
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(session.userId(), before);
    }
    // After the rollback the address book's database is closed.
    EXPECT_NE(ContactBook::addGroup(QStringLiteral("after the rollback")), 0);
}

TEST_F(UserSessionTest, StartsForTheUserAndStopsTwiceInTheSameOrder)
{
    use(std::string());
    UserSession& session = UserSession::instance();
    ASSERT_TRUE(session.initialize(QStringLiteral("20002")));
    EXPECT_EQ(calls, (std::vector<std::string>{"startProjects", "startContacts", "startPush"}));
    EXPECT_EQ(session.userId(), QStringLiteral("20002"));
    // addGroup returns 0 while the contact database is open, unlike the nonzero result after a
    // rollback.
    EXPECT_EQ(ContactBook::addGroup(QStringLiteral("while signed in")), 0);

    // Sign-out, then quit: every stop runs twice; the id stays.
    calls.clear();
    session.unInitialize();
    session.unInitialize();
    // A plain stop runs in start order, unlike the reversed order of a rollback.
    const std::vector<std::string> once{"stopProjects", "stopContacts", "stopPush"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(calls, twice);
    EXPECT_EQ(session.userId(), QStringLiteral("20002"));

    // And the same user can start again.
    EXPECT_TRUE(session.initialize(QStringLiteral("20002")));
    // Leaves the session stopped for the next test and for the environment's TearDown.
    session.unInitialize();
}

} // namespace
