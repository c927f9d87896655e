// Creations on a backend whose clock differs from this machine's: a work
// report, a task, a project and a cloud file's registration, each carried out
// by the backend without an answer in time and sent again once it answers,
// are made once, and an equal one the user made just before on purpose is
// never taken for a new one the backend lost. This program reads the wall clock through
// WallClockShift; the fake backend, on 127.0.0.1 in this process, keeps the
// machine's own time.
#include "ProjectTestEnvironment.h"
#include "TaskFixtures.h"
#include "WallClockShift.h"

#include "ICloudDocService.h"
#include "IDVNPrjTaskStorager.h"
#include "ProjectBoard.h"
#include "TaskBoard.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <atomic>
#include <functional>

namespace {

using namespace taskfixtures;

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

fake::FakeBackend& backend() { return ProjectTestEnvironment::backend(); }

IDVNPrjTaskStorager* tasks()
{
    return ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
}

constexpr qint64 kMinute = 60;
constexpr qint64 kDay = 24 * 60 * kMinute;

// Longer than the data layer waits for an answer.
constexpr int kLateMs = 8000;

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

const char* const kCreationNames[] = {"Made", "Refused", "Unknown"};

} // namespace

void PrintTo(Creation creation, std::ostream* out)
{
    *out << kCreationNames[int(creation)];
}

namespace {

class CreationClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ProjectManager::initialize(QStringLiteral("10001"), ProgramOnline));
        backend().clear();
        backend().setHandler([this](const fake::Request& request) {
            if (std::optional<fake::Reply> answer = projects.answer(request))
                return *answer;
            return taskBoard.answer(request).value_or(fake::Reply());
        });
        pb_prj_t_info project;
        project.set_f_prj_id("P-1");
        pb_prj_t_user user;
        user.set_f_uid(10001);
        projects.addProject(project, {user});
        pb_prj_t_task_details task;
        *task.mutable_f_task() = serverTask("T-1", "P-1");
        taskBoard.addTask(task);

        QDir().mkpath(QDir::temp().filePath(QStringLiteral("creations")));
        m_file = QDir::temp().filePath(QStringLiteral("creations/日报.pdf"));
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4 report") > 0);
    }
    void TearDown() override
    {
        setClock(0);
        backend().delayAnswers(CmdAddReport, 0);
        backend().delayAnswers(CmdCreateTask, 0);
        backend().delayAnswers(CmdCreateProject, 0);
        backend().delayAnswers(CmdRegisterFile, 0);
        backend().setHandler(nullptr);
    }

    // A creation: the command that makes it, the read that looks for it,
    // how to make it (as the user does, and as what the program reads after
    // it) and how many of its kind the backend holds.
    struct Kind
    {
        const char* what;
        int command;
        int look;
        std::function<Creation()> make;
        std::function<size_t()> count;
    };

    Kind report()
    {
        return {"a work report", CmdAddReport, CmdGetReports,
                [] {
                    pb_req_t_task_report report;
                    report.set_f_content("今日完成 80%");
                    report.set_f_content_type(1);
                    report.mutable_f_sponsor()->set_f_uin(10001);
                    const Creation made = tasks()->addTaskReport(QStringLiteral("T-1"), report);
                    // The task view reads its work flow again after a report.
                    std::vector<pb_prj_t_task_report> flow;
                    if (made == Creation::Made)
                        EXPECT_TRUE(tasks()->getTaskReports(QStringLiteral("T-1"), 1, 100, flow));
                    return made;
                },
                [this] { return taskBoard.reports(QStringLiteral("T-1")).size(); }};
    }
    Kind task()
    {
        return {"a task", CmdCreateTask, CmdListTasks,
                [] {
                    Owned<IDVNPrjTask> task(createPrjTaskFromPb(serverTask("", "P-1")));
                    return tasks()->createTask(task.get());
                },
                [this] { return taskBoard.tasks(QStringLiteral("P-1")).size(); }};
    }
    Kind project()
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
                    const std::optional<fake::Reply> answer = projects.answer(listing);
                    pb_clt_t_user reply;
                    EXPECT_TRUE(answer && reply.ParseFromString(answer->body.toStdString()));
                    return size_t(reply.f_prj_list().f_prjs_size());
                }};
    }
    Kind file()
    {
        return {"a cloud file", CmdRegisterFile, CmdFileList,
                [this] {
                    std::unique_ptr<ICloudDocService, IBaseReleaser> service(
                        createCloudFileService(QStringLiteral("10001"), QStringLiteral("P-1")));
                    const bool made = service->registerUpload([](DVNFileInfo*) {}, m_file, QStringLiteral("P-1"));
                    return made ? Creation::Made : Creation::Unknown;
                },
                [this] { return projects.files(QStringLiteral("P-1")).size(); }};
    }

    fake::ProjectBoard projects{&backendNow};
    fake::TaskBoard taskBoard{&backendNow};
    QString m_file;
};

// The user makes one on purpose; then an equal one that the backend makes
// but answers too late (the look right after fails as well), sent again once
// the backend answers: it is found, not made again. Then another that the
// backend loses without a word: neither made before is taken for it, and sent
// again it is made. Three are made, whatever this machine's clock says. The
// work report, the one the issue was about, with every offset; the others
// with this machine's clock a day ahead.
TEST_F(CreationClockTest, ACreationSentAgainIsMadeOnceWhereverThisMachinesClockIsSet)
{
    const std::vector<qint64> everyOffset = {-kDay, -5 * kMinute, 0, 11 * kMinute, kDay};
    const std::vector<qint64> aDayAhead = {kDay};
    const struct
    {
        Kind kind;
        std::vector<qint64> offsets;
    } cases[] = {
        {report(), everyOffset},
        {task(), aDayAhead},
        {project(), aDayAhead},
        {file(), aDayAhead},
    };
    for (const auto& c : cases) {
        for (const qint64 offset : c.offsets) {
            SCOPED_TRACE(std::string(c.kind.what) + ", this machine's clock set by " + std::to_string(offset) + " s");
            setClock(offset);
            backend().clear();
            const size_t before = c.kind.count();
            ASSERT_EQ(c.kind.make(), Creation::Made);

            backend().delayAnswers(c.kind.command, kLateMs);
            backend().queueReply(c.kind.look, fake::Reply::code(1));
            EXPECT_EQ(c.kind.make(), Creation::Unknown);
            backend().delayAnswers(c.kind.command, 0);
            EXPECT_EQ(c.kind.make(), Creation::Made);
            EXPECT_EQ(backend().requests(c.kind.command).size(), 2) << "made again";

            backend().setReply(c.kind.command, fake::Reply::of(fake::Reply::Kind::Silence));
            EXPECT_EQ(c.kind.make(), Creation::Unknown) << "one made before was taken for it";
            backend().clearReply(c.kind.command);
            EXPECT_EQ(c.kind.make(), Creation::Made);

            EXPECT_EQ(backend().requests(c.kind.command).size(), 4);
            EXPECT_EQ(c.kind.count() - before, 3u);
        }
    }
}

} // namespace
