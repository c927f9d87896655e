// Creations on a backend whose clock differs from this machine's: a work
// report, a task, a project and a cloud file's registration, each carried out
// by the backend with an answer the client cannot read and sent again once it
// answers, are made once, and an equal one the user made just before on
// purpose is never taken for a new one the backend lost, also after the
// program read times from before the backend's clock was set back. This
// program reads the wall clock through WallClockShift; the fake backend, on
// 127.0.0.1 in this process, keeps the machine's own time.
#include "CreationFixtures.h"
#include "ProjectTestEnvironment.h"
#include "TaskFixtures.h"
#include "WallClockShift.h"

#include "ICloudDocService.h"
#include "IDVNPrjTaskStorager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <functional>

namespace {

using namespace creationfixtures;
using namespace taskfixtures;

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;
constexpr qint64 kYear = 365 * kDay;

// The text of the user's work report.
constexpr char kReportText[] = "已完成";

// How far this process's clock is set from the machine's.
std::atomic<qint64> g_shift{0};

void setClock(qint64 shift)
{
    g_shift = shift;
    WallClockShift::set(shift);
}

// The backend's clock: the machine's, however this process's is set.
QDateTime backendNow()
{
    return QDateTime::currentDateTime().addSecs(-g_shift.load());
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
        ASSERT_TRUE(ProjectManager::initialize(QStringLiteral("10001"), ProgramOnline));
        backend().clear();
        boards.install(backend());
        pb_prj_t_info project;
        project.set_f_prj_id("P-1");
        pb_prj_t_user user;
        user.set_f_uid(10001);
        boards.projects.addProject(project, {user});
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
                [this] { return boards.tasks.reports(QStringLiteral("T-9")).size(); }};
    }
    CreationKind task()
    {
        return {"a task", CmdCreateTask, CmdListTasks,
                [] {
                    Owned<IDVNPrjTask> task(createPrjTaskFromPb(serverTask("", "P-1")));
                    return tasks()->createTask(task.get());
                },
                [this] { return boards.tasks.tasks(QStringLiteral("P-1")).size(); }};
    }
    CreationKind project()
    {
        return {"a project", CmdCreateProject, CmdUserData,
                [] {
                    Owned<IProjectInfo> project = placedProject(QStringLiteral("local"), QStringLiteral("新工程"));
                    return projectStorager()->createProject(project.get());
                },
                [this] {
                    fake::Request listing;
                    listing.command = CmdUserData;
                    listing.uin = 10001;
                    const std::optional<fake::Reply> answer = boards.projects.answer(listing);
                    pb_clt_t_user reply;
                    EXPECT_TRUE(answer && reply.ParseFromString(answer->body.toStdString()));
                    return size_t(reply.f_prj_list().f_prjs_size());
                }};
    }
    CreationKind file()
    {
        return {"a cloud file", CmdRegisterFile, CmdFileList,
                [this] {
                    std::unique_ptr<ICloudDocService, IBaseReleaser> service(
                        createCloudFileService(QStringLiteral("10001"), QStringLiteral("P-1")));
                    const bool made = service->registerUpload([](DVNFileInfo*) {}, m_file, QStringLiteral("P-1"));
                    return made ? Creation::Made : Creation::Unknown;
                },
                [this] { return boards.projects.files(QStringLiteral("P-1")).size(); }};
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

} // namespace
