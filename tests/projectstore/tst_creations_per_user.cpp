// What the client holds of the backend's lists, and which lists it has read,
// are one user's. A user reads a list (the projects, a project's tasks or
// files, a task's work flow) and signs out; the next user to sign in makes a
// project, task, work report or cloud file equal to one of that user's own
// that the read never showed, and the backend loses it without a word. The
// earlier one is not taken for it: the first user's read tells nothing of the
// next user's list, which the client has not read. The same user signing in
// again keeps what that user held. A read for the first user that ends only
// after the sign-out, or after the next user signed in, holds nothing for the
// next user either: a look's own read, or the synchronisation's; nor does the
// synchronisation's merge of it write to the next user's database, nor to its
// own user's before that user's next sign-in is done.
#include "CreationFixtures.h"
#include "ProjectTestEnvironment.h"
#include "TaskFixtures.h"
#include "WaitUntil.h"

#include "ICloudDocService.h"
#include "IDVNPrjTaskStorager.h"
#include "ISyncService.h"
#include "details/SharedSession.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace creationfixtures;
using namespace taskfixtures;

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

const QString kFirst = QStringLiteral("10001");
const QString kNext = QStringLiteral("10002");

constexpr qint64 kMinute = 60;
constexpr qint64 kYear = 365 * 24 * 60 * kMinute;

// How far the backend's clock is set back while it makes what a user made
// before.
std::atomic<qint64> g_behind{0};

QDateTime backendNow()
{
    return QDateTime::currentDateTime().addSecs(-g_behind.load());
}

// Tells when a sync call has ended.
class SyncEnd final : public ISyncResultObserver
{
public:
    void onProgress(int, const QString&) override {}
    void onFinished() override { m_ended = true; }
    bool ended() const { return m_ended; }

private:
    std::atomic<bool> m_ended{false};
};

// The kinds, in the order kinds() gives them.
enum Kind { AProject, ATask, AReport, AFile };
const char* const kKinds[] = {"a project", "a task", "a work report", "a cloud file"};

class CreationsPerUserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ProjectManager::initialize(kFirst, ProgramOnline));
        backend().clear();
        boards.install(backend());
        // What the first user reads tells the client the backend's clock, as
        // a sign-in's first synchronisation does, whatever test runs first.
        ASSERT_NO_FATAL_FAILURE(addScope("clock"));
        kinds(kFirst, "clock")[AProject].show();
    }
    void TearDown() override
    {
        g_behind = 0;
        backend().setHandler(nullptr);
        ProjectManager::unInitialize();
    }

    // A project of both users' ("P-<label>"), made now (its time tells the
    // client the backend's clock), with a task ("T-<label>"), and a file to
    // register there.
    void addScope(const std::string& label)
    {
        pb_prj_t_info project;
        project.set_f_prj_id("P-" + label);
        project.set_f_add_time(int(backendNow().toSecsSinceEpoch()));
        std::vector<pb_prj_t_user> members(2);
        setUser(members[0], kFirst.toInt(), "张三");
        setUser(members[1], kNext.toInt(), "李四");
        boards.projects.addProject(project, members);
        pb_prj_t_task_details task;
        *task.mutable_f_task() = serverTask("T-" + label, "P-" + label);
        boards.tasks.addTask(task);

        QDir().mkpath(QDir::temp().filePath(QStringLiteral("per-user")));
        QFile file(fileOf(label));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(("%PDF-1.4 " + label).c_str()) > 0);
    }
    static QString fileOf(const std::string& label)
    {
        return QDir::temp().filePath(QStringLiteral("per-user/日报-%1.pdf").arg(QString::fromStdString(label)));
    }

    // Each kind as user makes it in the scope of addScope(label), and as the
    // view of the signed-in user (user) reads it.
    std::vector<CreationKind> kinds(const QString& user, const std::string& label)
    {
        const QString projectId = QString::fromStdString("P-" + label);
        const QString taskId = QString::fromStdString("T-" + label);
        const QString projectName = QStringLiteral("新工程 ") + QString::fromStdString(label);
        const QString file = fileOf(label);
        const quint32 uin = user.toUInt();
        return {
            {kKinds[AProject], CmdCreateProject, CmdUserData,
             [projectName] {
                 Owned<IProjectInfo> project = placedProject(QStringLiteral("local"), projectName);
                 return projectStorager()->createProject(project.get());
             },
             [this, uin] { return size_t(projectsOf(uin).f_prjs_size()); },
             // The synchronisation brings them into the project list.
             [this, user, uin] { projectStorager()->saveServerProjects(user, projectsOf(uin).f_prjs()); }},
            {kKinds[ATask], CmdCreateTask, CmdListTasks,
             [projectId, uin] {
                 pb_prj_t_task sent = serverTask("", projectId.toStdString());
                 sent.mutable_f_sponsor()->set_f_uid(int(uin));
                 Owned<IDVNPrjTask> task(createPrjTaskFromPb(sent));
                 return tasks()->createTask(task.get());
             },
             [this, projectId] { return boards.tasks.tasks(projectId).size(); },
             [projectId] {
                 QList<IDVNPrjTask*> listed;
                 EXPECT_TRUE(tasks()->enumTasks(projectId, listed));
                 for (IDVNPrjTask* task : listed)
                     task->release();
             }},
            {kKinds[AReport], CmdAddReport, CmdGetReports,
             [taskId, uin] { return tasks()->addTaskReport(taskId, usersReport("ok", uin)); },
             [this, taskId] { return boards.tasks.reports(taskId).size(); },
             [taskId] {
                 std::vector<pb_prj_t_task_report> flow;
                 EXPECT_TRUE(tasks()->getTaskReports(taskId, 1, 100, flow));
             }},
            {kKinds[AFile], CmdRegisterFile, CmdFileList,
             [user, projectId, file] {
                 std::unique_ptr<ICloudDocService, IBaseReleaser> service(createCloudFileService(user, projectId));
                 const bool made = service->registerUpload([](DVNFileInfo*) {}, file, projectId);
                 return made ? Creation::Made : Creation::Unknown;
             },
             [this, projectId] { return boards.projects.files(projectId).size(); },
             [user, projectId] {
                 std::unique_ptr<ICloudDocService, IBaseReleaser> service(createCloudFileService(user, projectId));
                 auto listed = std::make_shared<std::atomic<bool>>(false);
                 ASSERT_TRUE(service->enumFileInfos(
                     [listed](const std::vector<DVNFileInfo>&, int code) { *listed = code == 0; }));
                 ASSERT_TRUE(waitUntil([listed] { return listed->load(); }));
             }},
        };
    }

    // A list the synchronisation reads for the first user and merges into
    // the database open, through the data layer's calls in the merge's order:
    // it lists the stored rows, removes those the list lacks, and saves the
    // list. The user's projects, or the tasks of the project of
    // addScope(label).
    struct MergedList
    {
        const char* what;
        Kind kind;    // what it shows, among kinds()
        int command;  // the synchronisation's read
        std::function<void(ISyncService& sync, ISyncResultObserver* end)> sync;
        // The ids the backend lists for the first user, and the ids stored
        // in the database open.
        std::function<QStringList()> listed;
        std::function<QStringList()> stored;
        // Stores a row of that id in the database open, as a merge of that
        // database's user's own list did.
        std::function<void(const QString& id)> keep;
        std::function<void(const QString& readFor, const QStringList& ids)> remove;
        // Saves the list the backend gives the first user, as read for readFor.
        std::function<void(const QString& readFor)> save;
    };
    enum Merged { TheProjects, TheTasks };

    // The rows stored that the backend's list lacks: what a merge removes.
    static QStringList lackedBy(const MergedList& merged)
    {
        QStringList lacked = merged.stored();
        for (const QString& id : merged.listed())
            lacked.removeAll(id);
        return lacked;
    }

    std::vector<MergedList> mergedLists(const std::string& label)
    {
        const QString projectId = QString::fromStdString("P-" + label);
        return {
            {"the user's projects", AProject, CmdUserData,
             [](ISyncService& sync, ISyncResultObserver* end) { sync.syncUserInfo(end); },
             [this] { return idsOf(projectsOf(kFirst.toUInt()).f_prjs(), [](const pb_prj_t_info& project) { return project.f_prj_id(); }); },
             [] {
                 ProjectList stored;
                 EXPECT_TRUE(localProjects()->listProjects(stored));
                 return stored.ids();
             },
             [](const QString& id) { EXPECT_TRUE(localProjects()->create(placedProject(id).get())); },
             [](const QString& readFor, const QStringList& ids) { projectStorager()->removeProjects(readFor, ids); },
             [this](const QString& readFor) {
                 projectStorager()->saveServerProjects(readFor, projectsOf(kFirst.toUInt()).f_prjs());
             }},
            {"a project's tasks", ATask, CmdListTasks,
             [projectId](ISyncService& sync, ISyncResultObserver* end) { sync.syncTasks(projectId, end); },
             [this, projectId] { return idsOf(boards.tasks.tasks(projectId), [](const pb_prj_t_task& task) { return task.f_task_id(); }); },
             [projectId] {
                 std::list<std::string> ids;
                 EXPECT_TRUE(tasks()->enumLocalTaskIds(projectId, ids));
                 return idsOf(ids, [](const std::string& id) { return id; });
             },
             [projectId](const QString& id) {
                 Owned<IDVNPrjTask> task(createPrjTaskFromPb(serverTask(id.toStdString(), projectId.toStdString())));
                 tasks()->saveList({task.get()});
             },
             [](const QString& readFor, const QStringList& ids) {
                 std::list<std::string> removed;
                 for (const QString& id : ids)
                     removed.push_back(id.toStdString());
                 tasks()->removeLocalTasks(readFor, removed);
             },
             [this, projectId](const QString& readFor) {
                 google::protobuf::RepeatedPtrField<pb_prj_t_task> listed;
                 for (const pb_prj_t_task& task : boards.tasks.tasks(projectId))
                     *listed.Add() = task;
                 tasks()->saveServerTasks(readFor, listed);
             }},
        };
    }
    template <class Items, class Id>
    static QStringList idsOf(const Items& items, Id id)
    {
        QStringList ids;
        for (const auto& item : items)
            ids << QString::fromStdString(id(item));
        return ids;
    }

    // The user's projects as the backend lists them.
    pb_prj_t_prj projectsOf(quint32 uin)
    {
        fake::Request listing;
        listing.command = CmdUserData;
        listing.uin = uin;
        const std::optional<fake::Reply> answer = boards.projects.answer(listing);
        pb_clt_t_user reply;
        EXPECT_TRUE(answer && reply.ParseFromString(answer->body.toStdString()));
        return reply.f_prj_list();
    }

    // The backend makes what the signed-in user's kind.make() sends, that
    // long ago on its clock, as another of the user's computers sent it: the
    // request is the one of a send it refuses.
    void madeElsewhere(const CreationKind& kind, qint64 ago)
    {
        backend().setReply(kind.command, fake::Reply::code(1));
        EXPECT_NE(kind.make(), Creation::Made);
        backend().clearReply(kind.command);
        const fake::Request sent = backend().requests(kind.command).last();
        g_behind = ago;
        std::optional<fake::Reply> made = boards.projects.answer(sent);
        if (!made)
            made = boards.tasks.answer(sent);
        g_behind = 0;
        ASSERT_TRUE(made && made->result == 0);
    }

    // The signed-in user makes one of the kind, and the backend loses it: not
    // known whether made (the look finds nothing it may take), and nothing
    // was made.
    void expectALostOneIsNotTakenAsMade(const CreationKind& kind)
    {
        const size_t before = kind.count();
        backend().setReply(kind.command, unreadable());
        EXPECT_EQ(kind.make(), Creation::Unknown) << "an equal one made before was taken for it";
        backend().clearReply(kind.command);
        EXPECT_EQ(kind.count(), before);
    }

    CreationBoards boards{&backendNow};
};

// The first user reads the list, signs out, and the next user signs in. That
// user's equal one of a year ago is not among what the first user read: the
// project list is each user's own; the backend's lists of a project's tasks
// and files and of a task's reports are everyone's here, so there it is made
// after the read (its time is the backend's to give). Where the same user
// signs in again, the equal one of five minutes ago, which the read showed,
// is still held, and not taken for the new one either (as one the client does
// not hold would be: it is no older than a look for the new one reaches).
TEST_F(CreationsPerUserTest, WhatAUserReadTellsNothingOfTheNextUsersList)
{
    int row = 0;
    for (const Kind kind : {AProject, ATask, AReport, AFile}) {
        for (const QString& next : {kNext, kFirst}) {
            const bool sameUser = next == kFirst;
            SCOPED_TRACE(std::string(kKinds[kind])
                         + (sameUser ? ", the same user signs in again" : ", another user signs in"));
            const std::string label = "read-" + std::to_string(++row);
            addScope(label);
            const CreationKind firstUsers = kinds(kFirst, label)[kind];
            const CreationKind nextUsers = kinds(next, label)[kind];
            backend().clear();
            if (sameUser)
                madeElsewhere(nextUsers, 5 * kMinute);
            firstUsers.show();
            ProjectManager::unInitialize();
            ASSERT_TRUE(ProjectManager::initialize(next, ProgramOnline));
            if (!sameUser)
                madeElsewhere(nextUsers, kYear);

            expectALostOneIsNotTakenAsMade(nextUsers);
            ProjectManager::unInitialize();
            ASSERT_TRUE(ProjectManager::initialize(kFirst, ProgramOnline));
        }
    }
}

// The first user registers a file, which the backend loses; the look that
// reads the project's files for it (on the registration's own client, which
// a sign-out leaves open) has its answer only once the user has signed out,
// or once the next user has signed in as well. What it read is
// not held for the next user, who then registers an equal file to one of a
// year ago that the read did not show, and the backend loses it too.
TEST_F(CreationsPerUserTest, AReadThatEndsAfterItsUserSignedOutHoldsNothingForTheNext)
{
    int row = 0;
    for (const Meanwhile& meanwhile : {kSignedOut, kAnotherUser}) {
        SCOPED_TRACE(meanwhile.what);
        const std::string label = "late-" + std::to_string(++row);
        addScope(label);
        const CreationKind firstUsers = kinds(kFirst, label)[AFile];
        const CreationKind nextUsers = kinds(kNext, label)[AFile];
        backend().clear();
        backend().setReply(CmdRegisterFile, unreadable());
        backend().holdReplies(CmdFileList);
        std::atomic<bool> ended{false};
        std::optional<Creation> first;
        std::thread registering([&] {
            first = firstUsers.make();
            ended = true;
        });
        const bool looking = backend().waitForRequests(1, 5000, CmdFileList);
        if (looking)
            signInMeanwhile(meanwhile);
        const bool stillLooking = !ended;
        backend().releaseReplies(CmdFileList);
        registering.join();
        backend().clearReply(CmdRegisterFile);
        ASSERT_TRUE(looking) << "the look never read the files";
        EXPECT_TRUE(stillLooking) << "the look ended before the sign-out was done";
        EXPECT_EQ(first, Creation::Unknown);
        if (meanwhile.user.isEmpty())
            ASSERT_TRUE(ProjectManager::initialize(kNext, ProgramOnline));

        madeElsewhere(nextUsers, kYear);
        expectALostOneIsNotTakenAsMade(nextUsers);
        ProjectManager::unInitialize();
        ASSERT_TRUE(ProjectManager::initialize(kFirst, ProgramOnline));
    }
}

// The first user's synchronisation reads the user's projects, or a project's
// tasks, and its answer comes only once the user has signed out (the
// synchronisation stopped, which returns at once), or once another user, or
// the same one again, has signed in as well: the merge of the list runs then.
// What it read is held for the first user alone, and stored in the first
// user's database alone: another user's database keeps its own rows and holds
// none of the list (that user's own synchronisation reads that user's list);
// the same user signing in again has the list stored. The next user's project
// or task equal to one of a year ago, which the read did not show, is not
// taken as made when the backend loses it; the same user signing in again
// holds the equal one of five minutes ago, which the read showed, and does
// not take it either. Each other user signs in here for the first time: what
// that user's own earlier reads held would hold still.
TEST_F(CreationsPerUserTest, ASynchronisationThatEndsAfterItsUserSignedOutHoldsNothingForTheNext)
{
    pb_user_t_info card;
    card.set_f_uin(kFirst.toUInt());
    boards.projects.addUser(card);  // the user's data comes with a friend list
    const struct
    {
        Merged read;
        Meanwhile meanwhile;
        QString next;
    } rows[] = {
        {TheProjects, {"another user signed in", QStringLiteral("10012")}, QStringLiteral("10012")},
        {TheProjects, kSignedOut, QStringLiteral("10013")},
        {TheProjects, {"the same user signed in again", kFirst}, kFirst},
        {TheTasks, {"another user signed in", QStringLiteral("10014")}, QStringLiteral("10014")},
        {TheTasks, {"the same user signed in again", kFirst}, kFirst},
    };
    int row = 0;
    for (const auto& [read, meanwhile, next] : rows) {
        const std::string label = "sync-" + std::to_string(++row);
        addScope(label);
        const MergedList merged = mergedLists(label)[read];
        SCOPED_TRACE(std::string(merged.what) + ", " + meanwhile.what);
        const CreationKind nextUsers = kinds(next, label)[merged.kind];
        const bool sameUser = next == kFirst;
        // A row of the next user's own that the first user's list lacks.
        const QString own = QString::fromStdString("own-" + label);
        backend().clear();
        if (sameUser)
            madeElsewhere(nextUsers, 5 * kMinute);

        std::unique_ptr<ISyncService, IBaseReleaser> sync(createSyncService());
        ASSERT_TRUE(sync->start(kFirst, QStringLiteral("13800010001")));
        backend().holdReplies(merged.command);
        SyncEnd end;
        merged.sync(*sync, &end);
        const bool reading = backend().waitForRequests(1, 5000, merged.command);
        if (reading) {
            sync->stop();
            signInMeanwhile(meanwhile);
            if (!meanwhile.user.isEmpty() && !sameUser)
                merged.keep(own);
        }
        const bool stillReading = !end.ended();
        backend().releaseReplies(merged.command);
        ASSERT_TRUE(reading) << "the synchronisation never read the list";
        ASSERT_TRUE(waitUntil([&end] { return end.ended(); }));
        sync->stop();
        sync.reset();
        EXPECT_TRUE(stillReading) << "the synchronisation ended before the sign-out was done";
        if (meanwhile.user.isEmpty()) {
            ASSERT_TRUE(ProjectManager::initialize(next, ProgramOnline));
            merged.keep(own);
        }

        const QStringList stored = merged.stored();
        for (const QString& id : merged.listed()) {
            if (sameUser)
                EXPECT_TRUE(stored.contains(id)) << "the user's list is not stored: " << id.toStdString();
            else
                EXPECT_FALSE(stored.contains(id)) << "the first user's row is stored: " << id.toStdString();
        }
        if (!sameUser)
            EXPECT_TRUE(stored.contains(own)) << "the next user's own row is gone";
        if (!sameUser)
            madeElsewhere(nextUsers, kYear);
        expectALostOneIsNotTakenAsMade(nextUsers);
        ProjectManager::unInitialize();
        ASSERT_TRUE(ProjectManager::initialize(kFirst, ProgramOnline));
    }
}

// The merge of a list read for the first user makes its calls of the data
// layer one after the other: it lists the stored rows, removes those the list
// lacks, and saves the list. The user may sign out, and another sign in,
// before any of them: from then on none of them writes to that user's
// database, which keeps its row of an id the first user's database holds too
// and the list lacks, and holds none of the list.
TEST_F(CreationsPerUserTest, AMergeForAUserWhoSignedOutWritesNothingFromTheNextSignInOn)
{
    enum Step { List, Remove, Save, Steps };
    const char* const before[] = {"before the rows are listed", "before the rows the list lacks are removed",
                                  "before the list is saved"};
    int row = 0;
    for (const Merged read : {TheProjects, TheTasks}) {
        for (int signIn = List; signIn < Steps; ++signIn) {
            const std::string label = "steps-" + std::to_string(++row);
            addScope(label);
            const MergedList merged = mergedLists(label)[read];
            SCOPED_TRACE(std::string(merged.what) + ", another user signs in " + before[signIn]);
            const QString next = QStringLiteral("1002%1").arg(row);
            const QString shared = QString::fromStdString("shared-" + label);
            merged.keep(shared);
            ProjectManager::unInitialize();
            ASSERT_TRUE(ProjectManager::initialize(next, ProgramOnline));
            merged.keep(shared);
            ProjectManager::unInitialize();
            ASSERT_TRUE(ProjectManager::initialize(kFirst, ProgramOnline));

            QStringList lacked;
            for (int step = List; step < Steps; ++step) {
                if (step == signIn)
                    signInMeanwhile({"", next});
                if (step == List) {
                    lacked = lackedBy(merged);
                    ASSERT_TRUE(lacked.contains(shared));
                } else if (step == Remove) {
                    merged.remove(kFirst, lacked);
                } else {
                    merged.save(kFirst);
                }
            }

            const QStringList stored = merged.stored();
            EXPECT_TRUE(stored.contains(shared)) << "the next user's own row is gone";
            for (const QString& id : merged.listed())
                EXPECT_FALSE(stored.contains(id)) << "the first user's row is stored: " << id.toStdString();
            ProjectManager::unInitialize();
            ASSERT_TRUE(ProjectManager::initialize(kFirst, ProgramOnline));
        }
    }
}

// After a sign-out, a sign-in opens the user's database first and sets the
// rest of the data layer up after it: until it is done, the storagers, what
// they hold and the creations a list shown settles are still those of the
// user set up before. (The moment is reached here by opening the database
// alone after the sign-out; a sign-in's own steps run at once.) The merge of a list read for the user signing in (read before that user
// signed out, it ends only now) writes nothing in that moment, whoever was set
// up before: after another user, a list stored then would show rows the
// client holds for nobody; after the same user, the creations it settled
// would be settled in no store and come back unknown. Once the sign-in is
// done, the user's own next merge is stored and held: an equal one of five
// minutes ago that it shows is not taken for one the user makes and the
// backend loses.
TEST_F(CreationsPerUserTest, AMergeForAUserWhoseSignInIsNotDoneWritesNothing)
{
    const struct
    {
        Merged read;
        QString setUpBefore;
    } rows[] = {
        {TheProjects, QStringLiteral("10031")},
        {TheProjects, kFirst},
        {TheTasks, QStringLiteral("10033")},
        {TheTasks, kFirst},
    };
    int row = 0;
    for (const auto& [read, setUpBefore] : rows) {
        const std::string label = "handover-" + std::to_string(++row);
        addScope(label);
        const MergedList merged = mergedLists(label)[read];
        const bool sameUser = setUpBefore == kFirst;
        SCOPED_TRACE(std::string(merged.what) + (sameUser ? ", the same user" : ", another user")
                     + " was set up before");
        const CreationKind firstUsers = kinds(kFirst, label)[merged.kind];
        // A row of the first user's own that the list lacks.
        const QString own = QString::fromStdString("own-" + label);
        merged.keep(own);
        backend().clear();
        madeElsewhere(firstUsers, 5 * kMinute);
        const auto mergeTheList = [&merged] {
            merged.remove(kFirst, lackedBy(merged));
            merged.save(kFirst);
        };
        ProjectManager::unInitialize();
        if (!sameUser) {
            ASSERT_TRUE(ProjectManager::initialize(setUpBefore, ProgramOnline));
            ProjectManager::unInitialize();
        }

        // The first step of the first user's sign-in: its database is open.
        ASSERT_TRUE(openDatabase(kFirst));
        const QStringList before = merged.stored();
        mergeTheList();
        QStringList stored = merged.stored();
        EXPECT_TRUE(stored.contains(own)) << "the row the list lacks is gone";
        EXPECT_EQ(stored, before) << "the merge wrote rows of its list";

        ASSERT_TRUE(ProjectManager::initialize(kFirst, ProgramOnline));
        mergeTheList();
        stored = merged.stored();
        EXPECT_FALSE(stored.contains(own)) << "the user's own merge kept a row its list lacks";
        for (const QString& id : merged.listed())
            EXPECT_TRUE(stored.contains(id)) << "the user's own merge is not stored: " << id.toStdString();
        expectALostOneIsNotTakenAsMade(firstUsers);
    }
}

} // namespace
