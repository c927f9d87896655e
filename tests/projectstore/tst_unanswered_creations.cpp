// Requests that make something on a backend that carries them out but
// answers too late: the project data layer looks for what was made before it
// sends a request again, so nothing is made twice.
#include "ProjectTestEnvironment.h"
#include "TaskFixtures.h"

#include "IDVNPrjTaskStorager.h"
#include "ProjectBoard.h"
#include "TaskBoard.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

namespace {

using namespace taskfixtures;

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

fake::FakeBackend& backend() { return ProjectTestEnvironment::backend(); }

IDVNPrjTaskStorager* tasks()
{
    return ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
}

// Longer than the data layer waits for an answer.
constexpr int kLateMs = 8000;

const char* const kCreationNames[] = {"Made", "Refused", "Unknown"};

} // namespace

void PrintTo(Creation creation, std::ostream* out)
{
    *out << kCreationNames[int(creation)];
}

namespace {

class UnansweredCreationTest : public ::testing::Test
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
        pb_prj_t_task_details seeded;
        *seeded.mutable_f_task() = serverTask("T-1", "P-1");
        taskBoard.addTask(seeded);
    }
    void TearDown() override { backend().setHandler(nullptr); }

    fake::ProjectBoard projects;
    fake::TaskBoard taskBoard;
};

TEST_F(UnansweredCreationTest, WhatWasMadeWithoutAnAnswerIsFoundNotMadeAgain)
{
    pb_req_t_task_report report;
    report.set_f_content("今日完成 80%");
    report.set_f_content_type(1);
    report.mutable_f_sponsor()->set_f_uin(10001);
    Owned<IDVNPrjTask> task(createPrjTaskFromPb(serverTask("", "P-1")));
    Owned<IProjectInfo> project = placedProject(QStringLiteral("local"), QStringLiteral("新工程"));

    const struct
    {
        const char* what;
        int command;
        int look; // the read that tells whether it was made
        std::function<Creation()> make;
        std::function<size_t()> held;
    } cases[] = {
        {"a work report", CmdAddReport, CmdGetReports,
         [&] { return tasks()->addTaskReport(QStringLiteral("T-1"), report); },
         [&] { return taskBoard.reports(QStringLiteral("T-1")).size(); }},
        {"a task", CmdCreateTask, CmdListTasks, [&] { return tasks()->createTask(task.get()); },
         [&] { return taskBoard.tasks(QStringLiteral("P-1")).size() - 1; }},
        {"a project", CmdCreateProject, CmdUserData, [&] { return projectStorager()->createProject(project.get()); },
         [&] { return size_t(projects.project(project->projectId()).has_value()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend().delayAnswers(c.command, kLateMs);
        // The look after the time-out fails as well: not known yet.
        backend().queueReply(c.look, fake::Reply::of(fake::Reply::Kind::AsUsual)); // the look before sending
        backend().queueReply(c.look, fake::Reply::code(1));
        EXPECT_EQ(c.make(), Creation::Unknown);
        // Sent again, it is looked for first, found, and not sent.
        EXPECT_EQ(c.make(), Creation::Made);
        backend().delayAnswers(c.command, 0);
        EXPECT_EQ(backend().requests(c.command).size(), 1);
        EXPECT_EQ(c.held(), 1u);
    }
    EXPECT_FALSE(task->taskId().isEmpty()) << "the task takes the id the backend gave it";
    EXPECT_NE(project->projectId(), QStringLiteral("local")) << "the project takes the id the backend gave it";
}

// The user makes an equal thing again on purpose shortly after the first (the
// same short report, the same task or project), and the backend loses it
// without an answer: the first one is not taken for it, and sent again it is
// made.
TEST_F(UnansweredCreationTest, AnEqualThingMadeShortlyBeforeIsNotTakenForTheNewOne)
{
    pb_req_t_task_report report;
    report.set_f_content("ok");
    report.set_f_content_type(1);
    report.mutable_f_sponsor()->set_f_uin(10001);
    QStringList projectIds;

    const struct
    {
        const char* what;
        int command;
        std::function<Creation()> make;
        std::function<size_t()> held;
    } cases[] = {
        {"a work report", CmdAddReport, [&] { return tasks()->addTaskReport(QStringLiteral("T-1"), report); },
         [&] { return taskBoard.reports(QStringLiteral("T-1")).size(); }},
        {"a task", CmdCreateTask,
         [&] {
             Owned<IDVNPrjTask> task(createPrjTaskFromPb(serverTask("", "P-1")));
             return tasks()->createTask(task.get());
         },
         [&] { return taskBoard.tasks(QStringLiteral("P-1")).size() - 1; }},
        {"a project", CmdCreateProject,
         [&] {
             Owned<IProjectInfo> project = placedProject(QStringLiteral("local"), QStringLiteral("新工程"));
             const Creation made = projectStorager()->createProject(project.get());
             if (made == Creation::Made)
                 projectIds << project->projectId();
             return made;
         },
         [&] {
             size_t held = 0;
             for (const QString& id : QSet<QString>(projectIds.begin(), projectIds.end()))
                 held += projects.project(id).has_value();
             return held;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.make(), Creation::Made);
        backend().setReply(c.command, fake::Reply::of(fake::Reply::Kind::Silence));
        EXPECT_EQ(c.make(), Creation::Unknown) << "the earlier one was taken for it";
        backend().clearReply(c.command);
        EXPECT_EQ(c.make(), Creation::Made);
        EXPECT_EQ(backend().requests(c.command).size(), 3);
        EXPECT_EQ(c.held(), 2u);
    }
}

} // namespace

namespace {

// Others report on the task while the answer to the user's report is on its
// way: the newest reports the look reads first are all theirs, and the user's
// lies further down the task's list.
TEST_F(UnansweredCreationTest, AReportBelowTheFirstPageOfLaterOnesIsFound)
{
    constexpr int kLaterReports = 150;
    backend().setHandler([this](const fake::Request& request) {
        std::optional<fake::Reply> answer = taskBoard.answer(request);
        if (request.command == CmdAddReport && request.uin == 10001) {
            fake::Request other = request;
            other.uin = 10002;
            pb_req_t_task_report& report = *other.message.mutable_f_task()->mutable_f_report_list(0);
            report.mutable_f_sponsor()->set_f_uin(10002);
            report.set_f_content("收到");
            for (int i = 0; i < kLaterReports; ++i)
                taskBoard.answer(other);
        }
        return answer.value_or(fake::Reply());
    });
    pb_req_t_task_report report;
    report.set_f_content("钢筋已进场");
    report.set_f_content_type(1);
    report.mutable_f_sponsor()->set_f_uin(10001);

    backend().delayAnswers(CmdAddReport, kLateMs);
    EXPECT_EQ(tasks()->addTaskReport(QStringLiteral("T-1"), report), Creation::Made);
    backend().delayAnswers(CmdAddReport, 0);
    EXPECT_EQ(backend().requests(CmdAddReport).size(), 1);
    EXPECT_EQ(taskBoard.reports(QStringLiteral("T-1")).size(), size_t(kLaterReports + 1));
}

} // namespace
