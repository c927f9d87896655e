// Creations on a backend whose clock differs from this machine's, or from
// itself: a work report, a task, a project and a cloud file's registration,
// each carried out by the backend with an answer the client cannot read and
// sent again once it answers, are made once, and an equal one the user made
// just before on purpose is never taken for a new one the backend lost, also
// after the program read times from before the backend's clock was set back.
// Once a view has shown what the unanswered one made, an equal one sent after
// is new. This program reads the wall clock through WallClockShift; the fake
// backend, on 127.0.0.1 in this process, keeps the machine's own time, or one
// set ahead of it.
#include "CreationFixtures.h"
#include "ProjectTestEnvironment.h"
#include "TaskFixtures.h"
#include "WaitUntil.h"
#include "WallClockShift.h"

#include "ICloudDocService.h"
#include "IDVNPrjTaskStorager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

namespace {

using namespace creationfixtures;
using namespace taskfixtures;

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

// The signed-in user.
const QString kUser = QStringLiteral("10001");

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
constexpr qint64 kYear = 365 * kDay;

// The text of the user's work report.
constexpr char kReportText[] = "已完成";

// How far this process's clock is set from the machine's.
std::atomic<qint64> g_shift{0};
// How far the backend's clock is set ahead of the machine's.
std::atomic<qint64> g_backendAhead{0};

void setClock(qint64 shift)
{
    g_shift = shift;
    WallClockShift::set(shift);
}

// The backend's clock: the machine's, however this process's is set, unless
// the backend's is set ahead.
QDateTime backendNow()
{
    return QDateTime::currentDateTime().addSecs(g_backendAhead.load() - g_shift.load());
}

// A report on the task, made that long ago on the backend's clock.
pb_prj_t_task_report reportAgo(const std::string& id, int reporter, const char* text, qint64 ago)
{
    pb_prj_t_task_report report;
    report.set_f_report_id(id);
    report.mutable_f_sponsor()->set_f_uid(reporter);
    report.set_f_content(text);
    report.set_f_content_type(1);
    report.set_f_report_time(int(backendNow().toSecsSinceEpoch() - ago));
    return report;
}

// A task with a long history: the oldest of its 150 reports, a month ago, is
// the user's own with the text the user reports again; the work flow's
// newest page shows only others' reports.
pb_prj_t_task_details taskWithHistory(const std::string& id)
{
    pb_prj_t_task_details task;
    *task.mutable_f_task() = serverTask(id, "P-1");
    *task.add_f_report_list() = reportAgo(id + "-own", 10001, kReportText, 30 * kDay);
    for (int i = 1; i < 150; ++i)
        *task.add_f_report_list() = reportAgo(id + "-" + std::to_string(i), 10002, "收到", i * kHour);
    return task;
}

class CreationClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ProjectManager::initialize(kUser, ProgramOnline));
        backend().clear();
        boards.install(backend());
        addProject("P-1");
        boards.tasks.addTask(taskWithHistory("T-9"));
        // Its reports were made before the backend's clock was set back an
        // hour: stamped ahead of the clock that stamps a report made now.
        pb_prj_t_task_details ahead;
        *ahead.mutable_f_task() = serverTask("T-ahead", "P-1");
        *ahead.add_f_report_list() = reportAgo("T-ahead-1", 10002, "收到", -kHour);
        boards.tasks.addTask(ahead);

        QDir().mkpath(QDir::temp().filePath(QStringLiteral("creations")));
        m_file = QDir::temp().filePath(QStringLiteral("creations/日报.pdf"));
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4 report") > 0);
    }
    void TearDown() override
    {
        setClock(0);
        g_backendAhead = 0;
        backend().setHandler(nullptr);
    }

    // Each made as the user makes it, and read as the program reads it after.
    CreationKind report()
    {
        return {"a work report", CmdAddReport, CmdGetReports,
                [] {
                    const Creation made = tasks()->addTaskReport(QStringLiteral("T-9"), usersReport(kReportText));
                    // The task view reads its work flow again after a report.
                    std::vector<pb_prj_t_task_report> flow;
                    if (made == Creation::Made)
                        EXPECT_TRUE(tasks()->getTaskReports(QStringLiteral("T-9"), 1, 100, flow));
                    return made;
                },
                [this] { return boards.tasks.reports(QStringLiteral("T-9")).size(); },
                [] {
                    std::vector<pb_prj_t_task_report> flow;
                    EXPECT_TRUE(tasks()->getTaskReports(QStringLiteral("T-9"), 1, 100, flow));
                }};
    }
    // The tasks and files of a project that the backend numbers anew: the
    // client still holds those of the same numbers that other tests made.
    CreationKind task(const char* projectId = "P-1")
    {
        const QString project = QString::fromLatin1(projectId);
        return {"a task", CmdCreateTask, CmdListTasks,
                [projectId] {
                    Owned<IDVNPrjTask> task(createPrjTaskFromPb(serverTask("", projectId)));
                    return tasks()->createTask(task.get());
                },
                [this, project] { return boards.tasks.tasks(project).size(); },
                [project] {
                    QList<IDVNPrjTask*> listed;
                    EXPECT_TRUE(tasks()->enumTasks(project, listed));
                    for (IDVNPrjTask* task : listed)
                        task->release();
                }};
    }
    CreationKind project()
    {
        return {"a project", CmdCreateProject, CmdUserData,
                [] {
                    Owned<IProjectInfo> project = placedProject(QStringLiteral("local"), QStringLiteral("新工程"));
                    return projectStorager()->createProject(project.get());
                },
                [this] { return size_t(usersProjects().f_prjs_size()); },
                // The synchronisation brings them into the project list.
                [this] { projectStorager()->saveServerProjects(kUser, usersProjects().f_prjs()); }};
    }
    // The user's projects as the backend lists them.
    pb_prj_t_prj usersProjects()
    {
        fake::Request listing;
        listing.command = CmdUserData;
        listing.uin = 10001;
        const std::optional<fake::Reply> answer = boards.projects.answer(listing);
        pb_clt_t_user reply;
        EXPECT_TRUE(answer && reply.ParseFromString(answer->body.toStdString()));
        return reply.f_prj_list();
    }
    CreationKind file(const char* projectId = "P-1")
    {
        const QString project = QString::fromLatin1(projectId);
        return {"a cloud file", CmdRegisterFile, CmdFileList,
                [this, project] {
                    std::unique_ptr<ICloudDocService, IBaseReleaser> service(
                        createCloudFileService(QStringLiteral("10001"), project));
                    const bool made = service->registerUpload([](DVNFileInfo*) {}, m_file, project);
                    return made ? Creation::Made : Creation::Unknown;
                },
                [this, project] { return boards.projects.files(project).size(); },
                [project] {
                    std::unique_ptr<ICloudDocService, IBaseReleaser> service(
                        createCloudFileService(QStringLiteral("10001"), project));
                    auto listed = std::make_shared<std::atomic<bool>>(false);
                    ASSERT_TRUE(service->enumFileInfos(
                        [listed](const std::vector<DVNFileInfo>&, int code) { *listed = code == 0; }));
                    ASSERT_TRUE(waitUntil([listed] { return listed->load(); }));
                }};
    }
    // A project of the user's on the backend.
    void addProject(const char* id)
    {
        pb_prj_t_info project;
        project.set_f_prj_id(id);
        pb_prj_t_user user;
        user.set_f_uid(10001);
        boards.projects.addProject(project, {user});
    }

    CreationBoards boards{&backendNow};
    QString m_file;
};

// The user makes one on purpose; then an equal one that the backend makes
// but answers unreadably (the look right after fails as well), sent again
// once the backend answers: it is found, not made again. Then another that the
// backend loses without a word: neither made before is taken for it, and sent
// again it is made. Three are made, whatever this machine's clock says. The
// work report, on a task whose oldest report is an equal one the program
// never read, with every offset, and once after the program read reports
// stamped ahead of the backend's clock; the others with this machine's clock
// a day ahead.
TEST_F(CreationClockTest, ACreationSentAgainIsMadeOnceWhereverThisMachinesClockIsSet)
{
    // First, before anything has told the program the backend's clock: a
    // clock two years behind, as after its battery died.
    const std::vector<qint64> everyOffset = {-2 * kYear, -kDay, -5 * kMinute, 0, 11 * kMinute, kDay};
    const std::vector<qint64> aDayAhead = {kDay};
    // The work flow of a task whose reports were stamped before the backend's
    // clock was set back: what it read tells a clock an hour ahead of the one
    // that stamps the user's new report. Last, as the program never forgets
    // the clock it was told.
    const auto readReportsAhead = [] {
        std::vector<pb_prj_t_task_report> flow;
        EXPECT_TRUE(tasks()->getTaskReports(QStringLiteral("T-ahead"), 1, 100, flow));
    };
    const struct
    {
        CreationKind kind;
        std::vector<qint64> offsets;
        std::function<void()> first = nullptr;
    } cases[] = {
        {report(), everyOffset},
        {task(), aDayAhead},
        {project(), aDayAhead},
        {file(), aDayAhead},
        {report(), {0}, readReportsAhead},
    };
    for (const auto& c : cases) {
        for (const qint64 offset : c.offsets) {
            SCOPED_TRACE(std::string(c.kind.what) + ", this machine's clock set by " + std::to_string(offset) + " s"
                         + (c.first ? ", after reading reports stamped ahead" : ""));
            setClock(offset);
            backend().clear();
            if (c.first)
                c.first();
            const size_t before = c.kind.count();
            ASSERT_EQ(c.kind.make(), Creation::Made);

            boards.carryOutUnreadably(c.kind.command);
            backend().queueReply(c.kind.look, fake::Reply::code(1));
            EXPECT_EQ(c.kind.make(), Creation::Unknown);
            boards.carryOutUnreadably(-1);
            EXPECT_EQ(c.kind.make(), Creation::Made);
            EXPECT_EQ(backend().requests(c.kind.command).size(), 2) << "made again";

            backend().setReply(c.kind.command, unreadable());
            EXPECT_EQ(c.kind.make(), Creation::Unknown) << "one made before was taken for it";
            backend().clearReply(c.kind.command);
            EXPECT_EQ(c.kind.make(), Creation::Made);

            EXPECT_EQ(backend().requests(c.kind.command).size(), 4);
            EXPECT_EQ(c.kind.count() - before, 3u);
        }
    }
}

// The backend runs a day ahead while the work flow reads the task's reports
// (the program learns a clock a day ahead from them), then its clock is set
// right. A report the backend carries out without a readable answer (the
// look right after fails as well), stamped a day before what the program
// read, is found when it is sent again, not made twice; an equal one the user
// made on purpose before, which the work flow read, is not taken for it.
TEST_F(CreationClockTest, AReportStampedBeforeWhatWasReadIsFoundAfterTheBackendsClockWasSetBack)
{
    pb_prj_t_task_details task;
    *task.mutable_f_task() = serverTask("T-back", "P-1");
    boards.tasks.addTask(task);
    const auto send = [] { return tasks()->addTaskReport(QStringLiteral("T-back"), usersReport(kReportText)); };
    const auto showFlow = [] {
        std::vector<pb_prj_t_task_report> flow;
        EXPECT_TRUE(tasks()->getTaskReports(QStringLiteral("T-back"), 1, 100, flow));
    };
    g_backendAhead = kDay;
    ASSERT_EQ(send(), Creation::Made);
    showFlow();
    g_backendAhead = 0;
    backend().clear();

    boards.carryOutUnreadably(CmdAddReport);
    backend().queueReply(CmdGetReports, fake::Reply::code(1));
    EXPECT_EQ(send(), Creation::Unknown);
    boards.carryOutUnreadably(-1);
    EXPECT_EQ(send(), Creation::Made);

    EXPECT_EQ(backend().requests(CmdAddReport).size(), 1) << "made again";
    const std::vector<pb_prj_t_task_report> stored = boards.tasks.reports(QStringLiteral("T-back"));
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_LT(stored.front().f_report_time(), stored.back().f_report_time() - kDay / 2);
}

// A report, task, project or cloud file, sent from its view (the work flow,
// the task list, the project list as synchronised, the file list), carried
// out without a readable answer (the look right after fails as well). Sent
// again before its view has shown it (the user presses again in the same
// dialog), it is found and not made again; so too where the user only
// scrolled the work flow down to its older reports, among them the user's
// own equal one of a month ago. Once its view has shown it, the user has seen
// it made, and an equal one sent afterwards is a new one, made too.
enum class Between { Nothing, ItsViewShown, AnOlderPageShown };
const char* const kBetween[] = {"nothing", "its view shown", "an older page of the work flow shown"};

TEST_F(CreationClockTest, WhatAViewShowedIsSettledAndAnEqualOneSentAfterIsMade)
{
    // The backend numbers the projects it makes after the highest it holds.
    addProject("9000");
    addProject("P-views");
    const auto olderReports = [] {
        std::vector<pb_prj_t_task_report> page;
        EXPECT_TRUE(tasks()->getTaskReports(QStringLiteral("T-9"), 101, 100, page));
        EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](const pb_prj_t_task_report& report) {
            return report.f_report_id() == "T-9-own";
        })) << "the second page does not show the user's own report of a month ago";
    };
    const struct
    {
        CreationKind kind;
        Between between;
        int made;
    } cases[] = {
        {report(), Between::Nothing, 1},           {report(), Between::ItsViewShown, 2},
        {report(), Between::AnOlderPageShown, 1},  {task("P-views"), Between::Nothing, 1},
        {task("P-views"), Between::ItsViewShown, 2}, {project(), Between::Nothing, 1},
        {project(), Between::ItsViewShown, 2},     {file("P-views"), Between::Nothing, 1},
        {file("P-views"), Between::ItsViewShown, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind.what) + ", between the sends: " + kBetween[int(c.between)]);
        c.kind.show();
        backend().clear();
        const size_t before = c.kind.count();
        boards.carryOutUnreadably(c.kind.command);
        backend().queueReply(c.kind.look, fake::Reply::code(1));
        EXPECT_EQ(c.kind.make(), Creation::Unknown);
        boards.carryOutUnreadably(-1);
        if (c.between == Between::ItsViewShown)
            c.kind.show();
        else if (c.between == Between::AnOlderPageShown)
            olderReports();
        EXPECT_EQ(c.kind.make(), Creation::Made);
        EXPECT_EQ(backend().requests(c.kind.command).size(), c.made);
        EXPECT_EQ(c.kind.count() - before, size_t(c.made));
    }
}

// The synchronisation brings the user's projects with one made without a
// readable answer, but they cannot be stored (the disk is full): the project
// list shows what is stored, so it never showed that one. Pressed again in
// the same dialog, it is found, not made twice.
TEST_F(CreationClockTest, AProjectListThatCouldNotBeStoredSettlesNothing)
{
    // The backend numbers the projects it makes after the highest it holds.
    addProject("9500");
    const CreationKind kind = project();
    kind.show();
    backend().clear();
    const size_t before = kind.count();
    boards.carryOutUnreadably(kind.command);
    backend().queueReply(kind.look, fake::Reply::code(1));
    EXPECT_EQ(kind.make(), Creation::Unknown);
    boards.carryOutUnreadably(-1);

    const QString database = ProjectTestEnvironment::database(QStringLiteral("10001"));
    ASSERT_EQ(sqliteRows(database, QStringLiteral("CREATE TRIGGER full_disk BEFORE INSERT ON tb_projects "
                                                  "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")),
              QStringList());
    kind.show();
    ASSERT_EQ(sqliteRows(database, QStringLiteral("DROP TRIGGER full_disk")), QStringList());

    EXPECT_EQ(kind.make(), Creation::Made);
    EXPECT_EQ(backend().requests(kind.command).size(), 1) << "made twice";
    EXPECT_EQ(kind.count() - before, 1u);
}

} // namespace
