// The data-store thread: order and exclusion of commands from several
// threads, waking, stopping, and moving to another user's database.
#include "DBCommandProbe.h"
#include "OslTestFolder.h"
#include "ThreadWaits.h"
#include "WaitUntil.h"

#include "details/DataStoreThread.h"

#include "IDVNPrjTaskStorager.h"
#include "ProjectManager.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// One program folder for the whole program: the thread is one per process.
OslTestFolder& folder()
{
    static OslTestFolder instance;
    return instance;
}

DataStoreThread& thread() { return DataStoreThread::instance(); }

// Queues a command that writes a group row named `name` into whatever
// database the thread has open.
void queueGroupWrite(const QString& name)
{
    thread().addCommand(functionCommand([name](ostrel::ORMSession& database) {
        const QByteArray sql = QStringLiteral("insert into tb_user_group (group_name) values ('%1')").arg(name).toUtf8();
        database.ExecuteSQL(sql.constData());
    }));
}

QStringList groups(const QString& user)
{
    return sqliteRows(folder().databasePath(user), QStringLiteral("select group_name from tb_user_group order by group_name"));
}

// Runs every command queued so far, and waits for the last one.
bool drain(int timeoutMs = 10000)
{
    QSemaphore done;
    thread().addCommand(functionCommand([&done](ostrel::ORMSession&) { done.release(); }));
    return done.tryAcquire(1, timeoutMs);
}

// The kernel's id of the loop's thread (0 when no command ran in time);
// every command queued before has run.
pid_t loopThreadId()
{
    std::atomic<pid_t> id{0};
    QSemaphore done;
    thread().addCommand(functionCommand([&](ostrel::ORMSession&) {
        id = currentThreadId();
        done.release();
    }));
    return done.tryAcquire(1, 10000) ? id.load() : 0;
}

// Stops the loop and waits for it to end.
void stopAndWait()
{
    thread().stop();
    ASSERT_TRUE(thread().wait(10000));
}

class DataStoreThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder().isReady()) << "the build has no SQLite driver or database template";
        thread().setIdleInterval(DataStoreThread::kIdleInterval);
    }
    void TearDown() override { stopAndWait(); }
};

TEST_F(DataStoreThreadTest, CommandsFromTwoThreadsRunOneAtATimeInQueueOrder)
{
    ASSERT_TRUE(thread().start(QStringLiteral("70001")));
    constexpr int kPerProducer = 300;
    std::mutex queueing;  // makes the order of queueing known: sequence number = queue position
    int nextSequence = 0;
    std::mutex ran;
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> offThread{false};

    auto produce = [&] {
        for (int i = 0; i < kPerProducer; ++i) {
            std::lock_guard<std::mutex> lock(queueing);
            const int sequence = nextSequence++;
            thread().addCommand(functionCommand([&, sequence](ostrel::ORMSession&) {
                if (running.fetch_add(1) != 0)
                    overlapped = true;
                if (QThread::currentThread() != &thread())
                    offThread = true;
                {
                    std::lock_guard<std::mutex> record(ran);
                    order.push_back(sequence);
                }
                running.fetch_sub(1);
            }));
        }
    };
    std::thread first(produce);
    std::thread second(produce);
    first.join();
    second.join();
    ASSERT_TRUE(drain());

    std::vector<int> expected(2 * kPerProducer);
    for (int i = 0; i < int(expected.size()); ++i)
        expected[i] = i;
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(offThread);
}

TEST_F(DataStoreThreadTest, AnIdleLoopWakesWhenACommandIsQueued)
{
    // The loop would sleep for hours: only the wake-up can run the command.
    thread().setIdleInterval(std::chrono::hours(10));
    ASSERT_TRUE(thread().start(QStringLiteral("70002")));
    const pid_t loop = loopThreadId();
    ASSERT_NE(loop, 0);
    ASSERT_TRUE(waitUntil([&] { return threadWaitsOnLock(loop); })) << "the loop is asleep";

    ASSERT_TRUE(drain());

    // A stop ends the sleeping loop as well.
    ASSERT_TRUE(waitUntil([&] { return threadWaitsOnLock(loop); })) << "the loop is asleep again";
    thread().stop();
    EXPECT_TRUE(thread().wait(10000));
}

TEST_F(DataStoreThreadTest, StopLetsTheRunningCommandEndAndKeepsTheRestForTheNextStart)
{
    const QString user = QStringLiteral("70003");
    ASSERT_TRUE(thread().start(user));
    QSemaphore entered;
    QSemaphore proceed;
    std::atomic<bool> firstEnded{false};
    thread().addCommand(functionCommand([&](ostrel::ORMSession&) {
        entered.release();
        proceed.acquire();
        firstEnded = true;
    }));
    queueGroupWrite(QStringLiteral("behind"));
    ASSERT_TRUE(entered.tryAcquire(1, 10000));

    thread().stop();
    EXPECT_FALSE(thread().wait(200)) << "the running command was cut short";
    proceed.release();
    ASSERT_TRUE(thread().wait(10000));
    EXPECT_TRUE(firstEnded);
    EXPECT_EQ(thread().queuedCount(), 1);
    EXPECT_EQ(groups(user), QStringList());

    // Queued while stopped: kept too, and run after the next start.
    queueGroupWrite(QStringLiteral("while stopped"));
    ASSERT_TRUE(thread().start(user));
    ASSERT_TRUE(drain());
    EXPECT_EQ(groups(user), (QStringList{QStringLiteral("behind"), QStringLiteral("while stopped")}));
}

TEST_F(DataStoreThreadTest, StartingAgainForTheSameUserKeepsOneLoop)
{
    const QString user = QStringLiteral("70004");
    ASSERT_TRUE(thread().start(user));
    ASSERT_TRUE(thread().start(user));
    queueGroupWrite(QStringLiteral("once"));
    ASSERT_TRUE(drain());
    EXPECT_EQ(groups(user), QStringList{QStringLiteral("once")});

    // Restarted right after a stop: the loop that was ending gives way to a
    // running one.
    thread().stop();
    ASSERT_TRUE(thread().start(user));
    EXPECT_TRUE(drain());
}

TEST_F(DataStoreThreadTest, AnotherUserGetsTheirOwnDatabaseAndNoneOfThePreviousUsersWork)
{
    const QString first = QStringLiteral("70005");
    const QString second = QStringLiteral("70006");
    ASSERT_TRUE(thread().start(first));
    ASSERT_TRUE(drain());

    // A command of the first user still running when the second starts: the
    // start waits for it, and it writes the first user's database.
    QSemaphore entered;
    QSemaphore proceed;
    thread().addCommand(functionCommand([&](ostrel::ORMSession& database) {
        entered.release();
        proceed.tryAcquire(1, 10000);
        database.ExecuteSQL("insert into tb_user_group (group_name) values ('running')");
    }));
    queueGroupWrite(QStringLiteral("queued"));
    std::atomic<bool> queuedReleased{false};
    thread().addCommand(functionCommand([](ostrel::ORMSession&) { FAIL() << "a stale command ran"; },
                                        [&] { queuedReleased = true; }));
    ASSERT_TRUE(entered.tryAcquire(1, 10000));

    std::atomic<pid_t> starter{0};
    std::atomic<bool> startEnded{false};
    std::atomic<bool> started{false};
    std::thread starting([&] {
        starter = currentThreadId();
        started = thread().start(second);
        startEnded = true;
    });
    EXPECT_TRUE(waitUntil([&] { return startEnded || (starter && threadWaitsOnLock(starter)); }));
    EXPECT_FALSE(startEnded) << "the start went on while the first user's command ran";
    proceed.release();
    starting.join();
    ASSERT_TRUE(started);
    EXPECT_EQ(thread().userId(), second);
    EXPECT_TRUE(queuedReleased);
    EXPECT_EQ(groups(first), QStringList{QStringLiteral("running")});

    queueGroupWrite(QStringLiteral("of the second"));
    ASSERT_TRUE(drain());
    EXPECT_EQ(groups(second), QStringList{QStringLiteral("of the second")});
    EXPECT_EQ(groups(first), QStringList{QStringLiteral("running")});
}

TEST_F(DataStoreThreadTest, ADatabaseThatDoesNotOpenLeavesTheThreadAsItWas)
{
    const QString user = QStringLiteral("70007");
    ASSERT_TRUE(thread().start(user));
    queueGroupWrite(QStringLiteral("before"));
    ASSERT_TRUE(drain());

    EXPECT_FALSE(thread().start(QStringLiteral("../70007")));
    EXPECT_FALSE(thread().start(QString()));
    EXPECT_EQ(thread().userId(), user);
    EXPECT_TRUE(thread().isRunning());
    queueGroupWrite(QStringLiteral("after"));
    ASSERT_TRUE(drain());
    EXPECT_EQ(groups(user), (QStringList{QStringLiteral("after"), QStringLiteral("before")}));
}

TEST_F(DataStoreThreadTest, ACommandThatThrowsIsLoggedAndTheNextOneRuns)
{
    ASSERT_TRUE(thread().start(QStringLiteral("70008")));
    DebugLog log;
    thread().addCommand(functionCommand([](ostrel::ORMSession&) { throw std::runtime_error("disk on fire"); }));
    EXPECT_TRUE(drain());
    EXPECT_TRUE(log.contains(QStringLiteral("command failed , disk on fire"))) << log.lines().join('\n').toStdString();
}

// A grouped command that stores one task of project P-G through the task
// storager, its reply in hand or not, and records when it is finished
// whether a connection of its own sees that task stored.
class GroupedProbe : public IDBCommand, private IGroupedCommand
{
public:
    GroupedProbe(QString user, QString task, bool received, QStringList& log, QMutex& logMutex)
        : m_user(std::move(user)), m_task(std::move(task)), m_received(received), m_log(log), m_logMutex(logMutex)
    {
    }

    void execute(ostrel::ORMSession&) override { record(QStringLiteral("alone")); }
    IGroupedCommand* grouped() override { return this; }

private:
    bool received() const override { return m_received; }
    void receive() override {}
    void write(ostrel::ORMSession&) override
    {
        google::protobuf::RepeatedPtrField<pb_prj_t_task> tasks;
        pb_prj_t_task* task = tasks.Add();
        task->set_f_prj_id("P-G");
        task->set_f_task_id(m_task.toStdString());
        ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK)->saveServerTasks(m_user, tasks);
    }
    void finish(bool committed) override
    {
        const bool seen = sqliteValue(folder().databasePath(m_user),
                                      QStringLiteral("select count(*) from tb_project_tasks where f_task_id = '%1'")
                                          .arg(m_task))
            == QLatin1String("1");
        record(QStringLiteral("%1 %2").arg(committed ? "committed" : "failed", seen ? "seen" : "unseen"));
    }

    void record(const QString& what)
    {
        QMutexLocker lock(&m_logMutex);
        m_log << m_task + QLatin1Char(' ') + what;
    }

    QString m_user;
    QString m_task;
    bool m_received;
    QStringList& m_log;
    QMutex& m_logMutex;
};

TEST_F(DataStoreThreadTest, GroupedCommandsWithTheirRepliesInShareOneCommitAndAreFinishedAfterIt)
{
    const QString user = QStringLiteral("70009");
    ASSERT_TRUE(ProjectManager::initialize(user, ProgramOffline));
    ASSERT_TRUE(thread().start(user));
    ASSERT_TRUE(drain());
    const QString path = folder().databasePath(user);
    const int before = sqliteWalCommits(path);

    // All queued behind a running command: the first of a group may wait
    // for its reply, the others join it only when theirs is in hand; a
    // plain command runs alone between groups.
    QSemaphore entered;
    QSemaphore proceed;
    thread().addCommand(functionCommand([&](ostrel::ORMSession&) {
        entered.release();
        proceed.acquire();
    }));
    ASSERT_TRUE(entered.tryAcquire(1, 10000));
    QStringList log;
    QMutex logMutex;
    auto probe = [&](const char* task, bool received) {
        thread().addCommand(makeDBCommand<GroupedProbe>(user, QString::fromLatin1(task), received, log, logMutex));
    };
    probe("a", true);
    probe("b", true);
    probe("c", true);
    probe("d", false);
    probe("e", true);
    thread().addCommand(functionCommand([](ostrel::ORMSession&) {}));
    probe("f", true);
    proceed.release();
    ASSERT_TRUE(drain());

    EXPECT_EQ(log, (QStringList{"a committed seen", "b committed seen", "c committed seen", "d committed seen",
                                "e committed seen", "f committed seen"}));
    EXPECT_EQ(sqliteWalCommits(path) - before, 3) << "a-c, d-e and f";
    ProjectManager::unInitialize();
}

} // namespace
