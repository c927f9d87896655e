// The data-store thread: order and exclusion of commands from several
// threads, waking, stopping, and moving to another user's database.
#include "DBCommandProbe.h"
#include "OslTestFolder.h"

#include "details/DataStoreThread.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSemaphore>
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
    ASSERT_TRUE(drain());
    QThread::msleep(100);  // the loop is asleep now

    ASSERT_TRUE(drain());

    // A stop ends the sleeping loop as well.
    QThread::msleep(100);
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
    thread().addCommand(functionCommand([&](ostrel::ORMSession& database) {
        entered.release();
        QThread::msleep(300);
        database.ExecuteSQL("insert into tb_user_group (group_name) values ('running')");
    }));
    queueGroupWrite(QStringLiteral("queued"));
    std::atomic<bool> queuedReleased{false};
    thread().addCommand(functionCommand([](ostrel::ORMSession&) { FAIL() << "a stale command ran"; },
                                        [&] { queuedReleased = true; }));
    ASSERT_TRUE(entered.tryAcquire(1, 10000));

    ASSERT_TRUE(thread().start(second));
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

} // namespace
