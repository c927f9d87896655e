// The sync service end to end: requests as the fake backend receives them,
// the observer's progress, what the replies leave in the user's database,
// start failures, replies nobody asked for, and a service released early.
#include "DBCommandProbe.h"
#include "SyncTestEnvironment.h"
#include "WaitUntil.h"

#include "details/DataStoreThread.h"
#include "details/SyncService.h"

#include "pb_hxr.pb.h"

#include <google/protobuf/text_format.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QSemaphore>

#include <sys/resource.h>

#include <csignal>

namespace {

// Drives the sync service end to end against the fake backend of the shared environment and
// checks, per scenario, the requests the backend recorded, the progress strings a
// RecordingObserver received, the rows left in the user's database and the lines DebugLog
// captured. Each scenario signs in a fresh user, which creates and starts a service and clears the
// backend's records; TearDown stops the service and resets the scripted replies. Syncs complete
// asynchronously, so every test waits on waitForFinished before reading anything. HeldCommand and
// a file size limit let tests stall the data store thread or make its commit fail at a chosen
// point.
auto* const environment = ::testing::AddGlobalTestEnvironment(new SyncTestEnvironment);

// All tests share the environment's single fake backend, so replies scripted in one test stay
// until cleared or reset.
fake::FakeBackend& backend() { return SyncTestEnvironment::backend(); }

using Service = std::unique_ptr<ISyncService, IBaseReleaser>;

// A reply kept in tests/sync/replies as a pb_clt_t_user in text format.
pb_clt_t_user cannedReply(const QString& name)
{
    // The file name is the command number plus ".txt", as built by the first test, under the
    // directory KX_SYNC_REPLIES names.
    QFile file(QStringLiteral(KX_SYNC_REPLIES "/") + name);
    // EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function returning a
    // value; on failure an empty or partial reply is returned.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    pb_clt_t_user reply;
    EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(file.readAll().toStdString(), &reply))
        << name.toStdString();
    return reply;
}

// Friends get uins uin + 1, uin + 2, ... in list order, e.g. userData(52001, {"13900052002"}, {})
// gives friend 52002; the own profile carries only uin and name.
pb_clt_t_user userData(std::uint32_t uin, const QStringList& friendPhones, const QStringList& projectIds,
                       bool withFriendList = true)
{
    pb_clt_t_user reply;
    reply.mutable_f_info()->set_f_uin(uin);
    reply.mutable_f_info()->set_f_name("本人");
    if (withFriendList) {
        // Marks the friend list present even when no phone is given, so an empty list differs from
        // withFriendList == false, where the field stays unset.
        reply.mutable_f_friend_list();
        int n = 0;
        for (const QString& phone : friendPhones) {
            pb_user_t_friend* item = reply.mutable_f_friend_list()->add_f_friends();
            item->set_f_uin(uin + 1 + n++);
            item->set_f_name("好友");
            item->set_f_phone(phone.toStdString());
        }
    }
    for (const QString& id : projectIds) {
        pb_prj_t_info* project = reply.mutable_f_prj_list()->add_f_prjs();
        project->set_f_prj_id(id.toStdString());
        project->set_f_prj_name("工程");
    }
    return reply;
}

// Progress of a user-data sync whose reply makes three merge commands, each entry "percent text"
// as RecordingObserver records it; the later lists for one and for no command show 33, 66, 99 as
// the steps of the three.
const QStringList kFullSync{"0 ready to sync", "33 syncing...", "66 syncing...", "99 syncing...",
                            "100 syncing...", "100 sync finished", "finished"};

class SyncServiceTest : public ::testing::Test
{
protected:
    void signIn(const QString& user)
    {
        m_user = user;
        SyncTestEnvironment::signIn(user);
        // The raw pointer from createSyncService is released through IBaseReleaser when the
        // unique_ptr resets.
        m_service.reset(createSyncService());
        // start takes m_phone, so a test that needs another phone sets it before signIn.
        ASSERT_TRUE(m_service->start(user, m_phone));
        // Cleared after start so the recorded requests hold only those the test itself triggers.
        backend().clear();
    }

    void TearDown() override
    {
        // Null when the test released the service itself.
        if (m_service) {
            m_service->stop();
            m_service.reset();
        }
        // Resets the scripted reply of both commands so the next test does not inherit a reply set
        // here.
        for (int command : {CmdUserData, CmdListTasks})
            backend().setReply(command, fake::Reply());
    }

    // Starts the sync a command answers: the user data, or P-9's tasks.
    void startSyncOf(int command, RecordingObserver& observer)
    {
        // Task syncs here always ask for project P-9, which the progress and mismatch cases rely
        // on.
        if (command == CmdUserData)
            m_service->syncUserInfo(&observer);
        else
            m_service->syncTasks(QStringLiteral("P-9"), &observer);
    }

    // Reads through userRows on its own, apart from the service's connection.
    QStringList rows(const QString& query) const { return userRows(m_user, query); }
    QStringList users() const
    {
        return rows(QStringLiteral("select f_uin, f_name, f_phone from tb_users order by f_uin"));
    }
    QStringList projects() const
    {
        return rows(QStringLiteral("select project_id, f_prj_name from tb_projects order by project_id"));
    }
    QStringList tasks() const
    {
        return rows(QStringLiteral("select f_prj_id, f_task_id from tb_project_tasks order by f_task_id"));
    }

    QString m_user;
    QString m_phone = QStringLiteral("13800000000");
    Service m_service;
};

// A command queued on the data store thread that holds it until released
// (at the latest when the holder goes, so that a failed test does not leave
// the thread held; the command keeps what it waits on).
class HeldCommand
{
public:
    // Queues a command on the data store thread singleton that signals entered when the thread
    // runs it, then blocks until proceed is released. The lambda holds the shared state, so the
    // semaphores outlive this object if it goes first.
    HeldCommand()
    {
        DataStoreThread::instance().addCommand(functionCommand([state = m_state](ostrel::ORMSession&) {
            state->entered.release();
            state->proceed.acquire();
        }));
    }
    // Releases on destruction, so a test stopped by a failed ASSERT does not leave the thread
    // blocked.
    ~HeldCommand() { release(); }

    // Waits up to 10 s for the thread to reach the command.
    bool waitEntered() { return m_state->entered.tryAcquire(1, 10000); }
    // One permit; a release followed by the destructor's leaves a spare permit, which the command,
    // acquiring once, never takes.
    void release() { m_state->proceed.release(); }

private:
    struct State
    {
        QSemaphore entered;
        QSemaphore proceed;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

TEST_F(SyncServiceTest, ACannedUserDataReplyFillsUsersProjectsAndTheOwnCard)
{
    // Set before signIn because start sends this phone, which the request check below expects.
    m_phone = QStringLiteral("13800052001");
    signIn(QStringLiteral("52001"));
    // The canned reply is named after CmdUserData's number.
    backend().setReply(CmdUserData, fake::Reply::message(cannedReply(QStringLiteral("%1.txt").arg(CmdUserData))));
    RecordingObserver observer;
    m_service->syncUserInfo(&observer);
    ASSERT_TRUE(observer.waitForFinished());

    EXPECT_EQ(observer.calls(), kFullSync);
    // Every observer call is expected to come from another thread than the test's.
    EXPECT_FALSE(observer.anyCallOnCallerThread());
    const QList<fake::Request> requests = backend().requests(CmdUserData);
    ASSERT_EQ(requests.size(), 1);
    // The request carries the phone given to start.
    EXPECT_EQ(requests[0].args(), (QStringList{"flag", "67", "fPhone", "13800052001"}));
    EXPECT_EQ(requests[0].uin, 52001u);

    // The expected order puts 3000000000 before 52001, as ordering the uins as text gives.
    EXPECT_EQ(users(), (QStringList{"3000000000|O'Neil|13900052003", "52001|王工|13800052001",
                                    "52002|李四|13900052002"}));
    EXPECT_EQ(rows(QStringLiteral("select f_province, f_city, f_company, f_company_type, f_job_type from tb_users "
                                  "where f_uin = '52001'")),
              QStringList{"江苏|南京|华东建设|施工单位|项目经理"});
    EXPECT_EQ(rows(QStringLiteral("select project_id, f_prj_name, f_prj_address, f_creater_uin from tb_projects "
                                  "order by project_id")),
              (QStringList{"{8d1c3f4e-0000-4000-8000-000000000001}|滨江花园二期|建邺区江东中路 1 号|52001",
                           "{8d1c3f4e-0000-4000-8000-000000000002}|地铁 3 号线站台|工业园区|52002"}));

    // The next sync brings the database to the backend's new state.
    backend().setReply(CmdUserData, fake::Reply::message(userData(52001, {"13900052002"}, {})));
    // The second reply has one friend, no phone in the profile and no project list; the own row is
    // expected to lose its phone, 3000000000 to go and tb_projects to empty.
    RecordingObserver second;
    m_service->syncUserInfo(&second);
    ASSERT_TRUE(second.waitForFinished());
    EXPECT_EQ(users(), (QStringList{"52001|本人|", "52002|好友|13900052002"}));
    EXPECT_EQ(projects(), QStringList());
}

// mutable_f_task_list() marks the task list present even for no ids, which the empty-task-list
// case needs.
pb_clt_t_user taskList(const QString& projectId, const QStringList& taskIds)
{
    pb_clt_t_user reply;
    reply.mutable_f_task_list();
    for (const QString& id : taskIds) {
        pb_prj_t_task* task = reply.mutable_f_task_list()->add_f_tasks();
        task->set_f_prj_id(projectId.toStdString());
        task->set_f_task_id(id.toStdString());
        task->set_f_task_desc("任务");
    }
    return reply;
}

struct ProgressCase
{
    const char* what;
    // Also selects what startSyncOf calls and which scripted reply answers.
    int command;  // CmdUserData: the user's data, CmdListTasks: the tasks of project P-9
    fake::Reply reply;
    QStringList progress;
    // Whether projects and tasks read back differently after the sync than before it.
    bool databaseChanged;
};

TEST_F(SyncServiceTest, ProgressOfOneSyncCallEndsWithFinished)
{
    // Progress when the reply leads to one merge command.
    const QStringList oneCommand{"0 ready to sync", "100 syncing...", "100 syncing...", "100 sync finished",
                                 "finished"};
    // Progress when the reply leads to no merge command.
    const QStringList noCommand{"0 ready to sync", "100 syncing...", "100 sync finished", "finished"};
    // Progress of a refused or unreadable reply: no 100, and the failure at 99.
    const QStringList failed{"0 ready to sync", "99 sync failed", "finished"};
    fake::Reply unparsable;
    // Three 0xff bytes that do not parse as a reply message.
    unparsable.body = QByteArray("\xff\xff\xff", 3);
    const QList<ProgressCase> cases{
        {"user data with a friend list: three commands", CmdUserData,
         fake::Reply::message(userData(53000, {"13900053001"}, {"P-9"})), kFullSync, true},
        {"user data without a friend list: no command at all", CmdUserData,
         fake::Reply::message(userData(53000, {"13900053001"}, {}, false)), noCommand, false},
        {"a refused request", CmdUserData, fake::Reply::code(5), failed, false},
        {"an answer that does not parse", CmdUserData, unparsable, failed, false},
        {"a task list: one command", CmdListTasks, fake::Reply::message(taskList("P-9", {"T-1", "T-2"})), oneCommand,
         true},
        {"an empty task list: no command, so no local task goes", CmdListTasks,
         fake::Reply::message(taskList("P-9", {})), noCommand, false},
        {"a refused task list", CmdListTasks, fake::Reply::code(3), failed, false},
    };
    int n = 0;
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.what);
        signIn(QStringLiteral("5300%1").arg(n++));
        // P-old and T-old of P-9 are seeded so any merge shows: a user-data merge listing only P-9
        // removes P-old, a task merge of P-9 removes T-old.
        ASSERT_EQ(rows(QStringLiteral("insert into tb_projects (project_id, f_prj_name) values ('P-old', '旧')")),
                  QStringList());
        ASSERT_EQ(rows(QStringLiteral("insert into tb_project_tasks (f_prj_id, f_task_id) values ('P-9', 'T-old')")),
                  QStringList());
        const QStringList before = projects() + tasks();
        backend().setReply(c.command, c.reply);
        RecordingObserver observer;
        startSyncOf(c.command, observer);
        ASSERT_TRUE(observer.waitForFinished());
        EXPECT_EQ(observer.calls(), c.progress);
        // An empty task list is expected to leave T-old, as the case's own name says.
        EXPECT_EQ(projects() + tasks() != before, c.databaseChanged);
        if (c.command == CmdListTasks) {
            ASSERT_EQ(backend().requests(CmdListTasks).size(), 1);
            // The task request carries the user id and P-9 followed by three fixed values.
            EXPECT_EQ(backend().requests(CmdListTasks)[0].args(), (QStringList{m_user, "P-9", "0", "100", "0"}));
        }
        // Stopped here; the next case's signIn replaces the service.
        m_service->stop();
    }
}

// A full page of kTaskPageSize tasks may be only part of the project's tasks, so the merge is
// expected to delete nothing; a shorter list is taken as complete.
TEST_F(SyncServiceTest, ATaskListThatFillsItsPageRemovesNoLocalTask)
{
    signIn(QStringLiteral("53901"));
    ASSERT_EQ(rows(QStringLiteral("insert into tb_project_tasks (f_prj_id, f_task_id) values ('P-9', 'T-old')")),
              QStringList());
    QStringList page;
    // Zero-padded to three digits so text order matches number order; "T-old" sorts after all of
    // them because 'o' comes after every digit, matching page + T-old.
    for (int i = 0; i < SyncService::kTaskPageSize; ++i)
        page << QStringLiteral("T-%1").arg(i, 3, 10, QLatin1Char('0'));
    auto syncTasks = [this](const QStringList& ids) {
        backend().setReply(CmdListTasks, fake::Reply::message(taskList("P-9", ids)));
        RecordingObserver observer;
        m_service->syncTasks(QStringLiteral("P-9"), &observer);
        ASSERT_TRUE(observer.waitForFinished());
    };
    auto stored = [&](const QStringList& ids) {
        QStringList expected;
        for (const QString& id : ids)
            expected << QStringLiteral("P-9|") + id;
        return expected;
    };

    // A full page may leave tasks out: the local one not on it stays.
    syncTasks(page);
    EXPECT_EQ(tasks(), stored(page + QStringList{"T-old"}));

    // A shorter list is the whole list: what is not on it goes.
    page.removeLast();
    // One task short of a full page, so T-old and the removed last id are expected to go.
    syncTasks(page);
    EXPECT_EQ(tasks(), stored(page));
}

// Tasks of other projects in a reply are dropped and logged, and the other projects' stored tasks
// are left as they are.
TEST_F(SyncServiceTest, ATaskListIsMergedIntoTheProjectAskedForOnly)
{
    const struct
    {
        const char* what;
        QStringList reply;  // "project|task"
        QStringList expected;
    } cases[] = {
        {"another project's task in the reply is left out, and that project keeps its tasks",
         {"P-B|b1", "P-A|a1"},
         {"P-A|a1|-", "P-B|b1|旧", "P-B|b2|旧"}},
        {"a reply of another project's tasks only changes nothing",
         {"P-B|b1"},
         {"P-A|a0|旧", "P-B|b1|旧", "P-B|b2|旧"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Users 53910 and 53911.
        signIn(QStringLiteral("5391%1").arg(n++));
        ASSERT_EQ(rows(QStringLiteral("insert into tb_project_tasks (f_prj_id, f_task_id, f_task_desc) values "
                                      "('P-A', 'a0', '旧'), ('P-B', 'b1', '旧'), ('P-B', 'b2', '旧')")),
                  QStringList());
        pb_clt_t_user reply;
        for (const QString& entry : c.reply) {
            pb_prj_t_task* task = reply.mutable_f_task_list()->add_f_tasks();
            // Only project and task id are set; the description stays empty.
            task->set_f_prj_id(entry.section(QLatin1Char('|'), 0, 0).toStdString());
            task->set_f_task_id(entry.section(QLatin1Char('|'), 1, 1).toStdString());
        }
        backend().setReply(CmdListTasks, fake::Reply::message(reply));
        DebugLog log;
        RecordingObserver observer;
        m_service->syncTasks(QStringLiteral("P-A"), &observer);
        ASSERT_TRUE(observer.waitForFinished());
        // Shows an empty or NULL description as '-', so the merged a1 (no description sent) can be
        // told from seeded rows carrying 旧.
        EXPECT_EQ(rows(QStringLiteral("select f_prj_id, f_task_id, ifnull(nullif(f_task_desc, ''), '-') "
                                      "from tb_project_tasks order by f_task_id")),
                  c.expected);
        // Both cases send exactly one task of P-B, so the count in the message is 1.
        EXPECT_TRUE(log.contains(QStringLiteral("task list of project P-A holds 1 tasks of other projects, left out")))
            << log.lines().join('\n').toStdString();
        m_service->stop();
    }
}

// A reply whose command differs from the request's must fail the sync and leave users, projects
// and tasks exactly as seeded.
TEST_F(SyncServiceTest, AReplyTaggedWithAnotherCommandThanTheRequestsFailsTheSyncAndMergesNothing)
{
    const QStringList failed{"0 ready to sync", "99 sync failed", "finished"};
    const struct
    {
        const char* what;
        int asked;
        int tagged;
        pb_clt_t_user reply;
    } cases[] = {
        {"the task list (merged in a write group) answered as user data", CmdListTasks, CmdUserData,
         userData(53950, {"13900053951"}, {"P-9"})},
        {"the user data answered as a task list", CmdUserData, CmdListTasks, taskList("P-9", {"T-1"})},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        signIn(QStringLiteral("5395%1").arg(n++));
        for (const char* insert : {"insert into tb_users (f_uin, f_name, f_phone) values ('3', '老友', '139')",
                                   "insert into tb_projects (project_id, f_prj_name) values ('P-9', '旧')",
                                   "insert into tb_project_tasks (f_prj_id, f_task_id) values ('P-9', 'T-old')"})
            ASSERT_EQ(rows(QString::fromUtf8(insert)), QStringList());
        const QStringList before = users() + projects() + tasks();
        fake::Reply reply = fake::Reply::message(c.reply);
        // Retags the reply so it claims to answer the other command.
        reply.command = c.tagged;
        // Scripted under the command actually asked, so it answers the right request while
        // carrying the wrong tag.
        backend().setReply(c.asked, reply);
        DebugLog log;
        RecordingObserver observer;
        startSyncOf(c.asked, observer);
        ASSERT_TRUE(observer.waitForFinished());
        EXPECT_EQ(observer.calls(), failed);
        EXPECT_EQ(users() + projects() + tasks(), before);
        // The log names both the reply's command and the request's, in that order.
        EXPECT_TRUE(log.contains(QStringLiteral("reply refused , cmd %1 answers request cmd %2").arg(c.tagged).arg(c.asked)))
            << log.lines().join('\n').toStdString();
        m_service->stop();
    }
}

// Each variant must leave the own row untouched, still store the friend and project, and send no
// CmdSaveCard request.
TEST_F(SyncServiceTest, UserDataWithoutTheUsersOwnProfileLeavesTheOwnCardAlone)
{
    const struct
    {
        const char* what;
        bool withProfile;
        std::uint32_t profileUin;
    } cases[] = {
        {"no profile", false, 0},
        {"another user's profile", true, 59999},
        {"a profile without a uin", true, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString me = QStringLiteral("5900%1").arg(n++);
        signIn(me);
        ASSERT_EQ(rows(QStringLiteral("insert into tb_users (f_uin, f_name, f_phone, f_company) values "
                                      "('%1', '本人旧名', '13800059000', '原单位')")
                           .arg(me)),
                  QStringList());
        // The user id is numeric, so its uin is the same number and the friend gets me + 1.
        pb_clt_t_user reply = userData(me.toUInt(), {"13900059001"}, {"P-1"});
        if (c.withProfile)
            reply.mutable_f_info()->set_f_uin(c.profileUin);
        else
            reply.clear_f_info();
        // A friend without a uin is not stored either.
        pb_user_t_friend* nobody = reply.mutable_f_friend_list()->add_f_friends();
        // No uin is set, so it stays 0 and the friend must be left out.
        nobody->set_f_name("无号");
        nobody->set_f_phone("13900059002");
        backend().setReply(CmdUserData, fake::Reply::message(reply));
        DebugLog log;
        RecordingObserver observer;
        m_service->syncUserInfo(&observer);
        ASSERT_TRUE(observer.waitForFinished());

        // Only the ending is checked; the number of commands varies with the reply.
        EXPECT_EQ(observer.calls().mid(observer.calls().size() - 2), (QStringList{"100 sync finished", "finished"}));
        // The friend has no company, which the read-back shows as NULL; the uin-less friend has no
        // row.
        EXPECT_EQ(rows(QStringLiteral("select f_uin, f_name, f_phone, f_company from tb_users order by f_uin")),
                  (QStringList{me + "|本人旧名|13800059000|原单位",
                               QStringLiteral("%1|好友|13900059001|NULL").arg(me.toUInt() + 1)}));
        EXPECT_EQ(projects(), QStringList{"P-1|工程"});
        // Nothing may be written back to the server's profile.
        EXPECT_TRUE(backend().requests(CmdSaveCard).isEmpty()) << "the profile on the server is left alone";
        EXPECT_TRUE(log.contains(QStringLiteral("own card of user %1 not updated").arg(me)))
            << log.lines().join('\n').toStdString();
        m_service->stop();
    }
}

// A 300 ms delay keeps the first sync running while the second is queued; both reporting to one
// observer, the calls must be two full sequences in a row, not interleaved.
TEST_F(SyncServiceTest, TwoSyncCallsRunOneAfterTheOther)
{
    signIn(QStringLiteral("54001"));
    fake::Reply slow = fake::Reply::message(userData(54001, {"13900054002"}, {"P-1"}));
    slow.delayMs = 300;
    backend().setReply(CmdUserData, slow);
    RecordingObserver observer;
    m_service->syncUserInfo(&observer);
    m_service->syncUserInfo(&observer);
    ASSERT_TRUE(observer.waitForFinished(2));
    EXPECT_EQ(observer.calls(), kFullSync + kFullSync);
    EXPECT_EQ(backend().requests(CmdUserData).size(), 2);
}

// Task syncs queued together ask the backend ahead, in their order, while
// the ones before them merge; each still ends with its own reply.
TEST_F(SyncServiceTest, QueuedTaskSyncsKeepTheirOrderAndTheirOwnResults)
{
    signIn(QStringLiteral("54101"));
    // Queued replies are used one per request in order: P-1 gets tasks, P-2 is refused with code
    // 3, P-3 gets tasks.
    backend().queueReply(CmdListTasks, fake::Reply::message(taskList("P-1", {"T-1"})));
    backend().queueReply(CmdListTasks, fake::Reply::code(3));
    backend().queueReply(CmdListTasks, fake::Reply::message(taskList("P-3", {"T-3"})));
    // Each is told it has finished only once its tasks are on disk: another
    // connection sees them then.
    class StoredWhenFinished : public RecordingObserver
    {
    public:
        // Reads through a separate SQLite connection before recording finished, so the tasks must
        // be committed by the time the observer is told.
        void onFinished() override
        {
            storedAtFinish = sqliteRows(database, QStringLiteral("select f_task_id from tb_project_tasks where f_prj_id = '%1'")
                                                      .arg(project));
            RecordingObserver::onFinished();
        }
        QString database;
        QString project;
        QStringList storedAtFinish;
    };
    // One observer per sync, each told its database and project.
    StoredWhenFinished observers[3];
    const QStringList projects{"P-1", "P-2", "P-3"};
    for (int i = 0; i < 3; ++i) {
        observers[i].database = SyncTestEnvironment::database(m_user);
        observers[i].project = projects[i];
        m_service->syncTasks(projects[i], &observers[i]);
    }
    for (RecordingObserver& observer : observers)
        ASSERT_TRUE(observer.waitForFinished());
    // The refused P-2 is not checked; it stores nothing and ends failed.
    EXPECT_EQ(observers[0].storedAtFinish, QStringList{"T-1"});
    EXPECT_EQ(observers[2].storedAtFinish, QStringList{"T-3"});

    const QStringList merged{"0 ready to sync", "100 syncing...", "100 syncing...", "100 sync finished",
                             "finished"};
    EXPECT_EQ(observers[0].calls(), merged);
    EXPECT_EQ(observers[1].calls(), (QStringList{"0 ready to sync", "99 sync failed", "finished"}));
    EXPECT_EQ(observers[2].calls(), merged);
    const auto requests = backend().requests(CmdListTasks);
    ASSERT_EQ(requests.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(requests[i].args().value(1), projects[i]);
    EXPECT_EQ(tasks(), (QStringList{"P-1|T-1", "P-3|T-3"}));
}

TEST_F(SyncServiceTest, TaskSyncsWhoseWriteGroupFailsToCommitAllReportFailedAndLeaveNothing)
{
    signIn(QStringLiteral("54102"));
    const QStringList projects{"P-1", "P-2", "P-3"};
    for (const QString& project : projects)
        backend().queueReply(CmdListTasks, fake::Reply::message(taskList(project, {"T" + project.mid(1)})));

    // The data store thread sends the requests of the commands queued behind
    // the one it takes. It is held at a second command queued before the
    // syncs until all three requests are sent: the syncs whose replies are in
    // hand when the first group begins join it, the others form the next.
    // Every group's commit fails.
    HeldCommand first;
    // Queued ahead of the three syncs, so the thread stops here until all their requests are sent.
    HeldCommand second;
    RecordingObserver observers[3];
    for (int i = 0; i < 3; ++i)
        m_service->syncTasks(projects[i], &observers[i]);
    // Lets the thread pass the first holder and go on to send the syncs' requests.
    first.release();
    ASSERT_TRUE(second.waitEntered());
    // All three replies are in hand before the thread moves past the second holder.
    ASSERT_TRUE(waitUntil([] { return backend().requests(CmdListTasks).size() == 3; }));

    // No regular file of the process may be written while the group writes
    // (a file size limit of 0 refuses every write to one, an overwrite too):
    // its commit, the first write of its transaction to the log, fails.
    rlimit limit{};
    // The current limits are saved for the restore below.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    // SIGXFSZ terminates the process by default when a write passes the limit; ignored, the write
    // fails with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Restores the limit and the handler on every way out, including an ASSERT return.
    const auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    });
    // Only the soft limit changes, so setrlimit needs no privilege and can put the saved value
    // back.
    limit.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    DebugLog log;
    // The thread now merges the three syncs; their group commit is expected to fail.
    second.release();
    for (RecordingObserver& observer : observers)
        ASSERT_TRUE(observer.waitForFinished());
    // Lifted before the checks so the later sync can write again; the scope guard restores it a
    // second time.
    setrlimit(RLIMIT_FSIZE, &saved);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(observers[i].calls(), (QStringList{"0 ready to sync", "99 sync failed", "finished"})) << i;
    EXPECT_TRUE(log.contains(QStringLiteral("commit of a write group failed")))
        << log.lines().join('\n').toStdString();
    // No group's task is stored.
    EXPECT_EQ(tasks(), QStringList());

    // The connection is whole afterwards: the next sync lands.
    backend().queueReply(CmdListTasks, fake::Reply::message(taskList("P-1", {"T-1"})));
    // One more sync on the same service shows the failed commits left its connection usable.
    RecordingObserver again;
    m_service->syncTasks(QStringLiteral("P-1"), &again);
    ASSERT_TRUE(again.waitForFinished());
    EXPECT_EQ(again.calls().mid(again.calls().size() - 2), (QStringList{"100 sync finished", "finished"}));
    EXPECT_EQ(tasks(), QStringList{"P-1|T-1"});
}

// A user id holding '/' makes the database fail to open; start must return false and name the user
// in the log.
TEST_F(SyncServiceTest, StartFailsWithTheUsersIdInTheLogWhenTheDatabaseDoesNotOpen)
{
    Service service(createSyncService());
    DebugLog log;
    EXPECT_FALSE(service->start(QStringLiteral("55/001"), m_phone));
    EXPECT_TRUE(log.contains(QStringLiteral("start data store thread failed , uid 55/001")))
        << log.lines().join('\n').toStdString();
    // The failure is reported as the data store thread's, not as an open-client failure.
    EXPECT_FALSE(log.contains(QStringLiteral("open client failed")));
}

TEST_F(SyncServiceTest, RepliesNobodyWaitsForAreMergedOnTheDataStoreThread)
{
    signIn(QStringLiteral("56001"));
    // Cast to reach onResponse, through which the test injects replies.
    auto* service = static_cast<SyncService*>(m_service.get());

    // A push carrying a friend list makes no command.
    ASSERT_TRUE(backend().push(QByteArray::fromStdString(userData(56001, {"13900056009"}, {"P-push"}).SerializeAsString())));
    // A user-data reply without a friend list that makes no command; after it finishes, the pushed
    // friend and project must not be stored.
    backend().setReply(CmdUserData, fake::Reply::message(userData(56001, {}, {}, false)));
    RecordingObserver observer;
    m_service->syncUserInfo(&observer);
    ASSERT_TRUE(observer.waitForFinished());
    EXPECT_EQ(users(), QStringList());
    EXPECT_EQ(projects(), QStringList());

    // A user-data reply that reaches the service unasked is merged all the same.
    __HXRNetArg arg;
    // Built by hand as a network reply that no request is waiting for.
    arg.cmd = CmdUserData;
    arg.data = QByteArray::fromStdString(userData(56001, {"13900056002"}, {"P-late"}).SerializeAsString());
    NetResponse reply;
    reply.fromNetArgs(arg);
    // Delivered straight to the service; its merge is queued on the data store thread.
    service->onResponse(reply);
    RecordingObserver after;
    backend().setReply(CmdUserData, fake::Reply::message(userData(56001, {}, {}, false)));
    // Queued behind the late reply's merges, so when it finishes they have run.
    m_service->syncUserInfo(&after);  // queued behind the merges
    ASSERT_TRUE(after.waitForFinished());
    // The own row takes name 本人 and no phone from the late profile.
    EXPECT_EQ(users(), (QStringList{"56001|本人|", "56002|好友|13900056002"}));
    EXPECT_EQ(projects(), QStringList{"P-late|工程"});

    // Refused unasked replies are only logged.
    DebugLog log;
    // The same argument with a non-zero code makes a refused reply.
    arg.code = 7;
    NetResponse refused;
    refused.fromNetArgs(arg);
    service->onResponse(refused);
    // The refused reply queues nothing; it is only logged.
    EXPECT_EQ(DataStoreThread::instance().queuedCount(), 0);
    // Logged with the command number and the code.
    EXPECT_TRUE(log.contains(QStringLiteral("response failed , cmd %1,code7").arg(CmdUserData)))
        << log.lines().join('\n').toStdString();
}

// A sync queued while the thread is stopped stays queued after its service is released; the next
// service's start runs it, and it must fail rather than reach the released service.
TEST_F(SyncServiceTest, AServiceReleasedWhileItsSyncWaitsLeavesItFailingCleanly)
{
    signIn(QStringLiteral("57001"));
    m_service->stop();
    // Waits up to 10 s for the thread to end.
    ASSERT_TRUE(DataStoreThread::instance().wait(10000));
    RecordingObserver observer;
    m_service->syncUserInfo(&observer);  // queued; the thread is stopped
    // Released with the sync still queued.
    m_service.reset();

    Service next(createSyncService());
    ASSERT_TRUE(next->start(m_user, m_phone));
    ASSERT_TRUE(observer.waitForFinished());
    EXPECT_EQ(observer.calls(), (QStringList{"0 ready to sync", "99 sync failed", "finished"}));
    next->stop();
}

// The quitting program runs in a child process so a hang at exit cannot block this test; the child
// prints "waiting" once its sync waits on the silent backend.
TEST_F(SyncServiceTest, AProgramThatQuitsWhileItsSyncWaitsForTheBackendStillEnds)
{
    // The backend never answers: the sync's request ends with its time-out,
    // which the exit has to wait for while the connection still runs.
    backend().setReply(CmdUserData, fake::Reply::of(fake::Reply::Kind::Silence));
    QProcess child;
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    // The child gets the environment's folder through KX_PROGRAM_DIR.
    childEnvironment.insert(QStringLiteral("KX_PROGRAM_DIR"), SyncTestEnvironment::folder().folder().path());
    child.setProcessEnvironment(childEnvironment);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/sync_quit_child"), {QStringLiteral("58001")});
    ASSERT_TRUE(child.waitForStarted());
    // Up to 15 s for the child's first line.
    ASSERT_TRUE(child.waitForReadyRead(15000));
    EXPECT_EQ(child.readLine().trimmed(), QByteArray("waiting"));

    // Up to 20 s to end; a child still running is killed so none outlives the test.
    const bool ended = child.waitForFinished(20000);
    if (!ended)
        child.kill();
    ASSERT_TRUE(ended) << "the program hung at exit";
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    // A non-zero code comes with the child's error output.
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
}

} // namespace
