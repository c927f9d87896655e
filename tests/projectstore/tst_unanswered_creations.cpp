// Requests that make something: answered, they are the one request sent; on
// a backend that carries them out but answers too late, or unreadably, the
// project data layer looks for what was made before it sends a request
// again, so nothing is made twice, and never takes what the client held
// already for it.
#include "CreationFixtures.h"
#include "ProjectTestEnvironment.h"
#include "TaskFixtures.h"

#include "IDVNPrjTaskStorager.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {

using namespace creationfixtures;
using namespace taskfixtures;

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

// The signed-in user.
const QString kUser = QStringLiteral("10001");

// Longer than the data layer waits for an answer.
constexpr int kLateMs = 8000;

class UnansweredCreationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ProjectManager::initialize(kUser, ProgramOnline));
        backend().clear();
        boards.install(backend());
        pb_prj_t_task_details seeded;
        *seeded.mutable_f_task() = serverTask("T-1", "P-1");
        boards.tasks.addTask(seeded);
    }
    void TearDown() override { backend().setHandler(nullptr); }

    // A new work report, task and project.
    std::vector<CreationKind> oneOfEach()
    {
        m_task.reset(createPrjTaskFromPb(serverTask("", "P-1")));
        m_project = placedProject(QStringLiteral("local"), QStringLiteral("新工程"));
        return {
            {"a work report", CmdAddReport, CmdGetReports,
             [this] { return tasks()->addTaskReport(QStringLiteral("T-1"), m_report); },
             [this] { return boards.tasks.reports(QStringLiteral("T-1")).size(); }},
            {"a task", CmdCreateTask, CmdListTasks, [this] { return tasks()->createTask(m_task.get()); },
             [this] { return boards.tasks.tasks(QStringLiteral("P-1")).size() - 1; }},
            {"a project", CmdCreateProject, CmdUserData,
             [this] { return projectStorager()->createProject(m_project.get()); },
             [this] { return size_t(boards.projects.project(m_project->projectId()).has_value()); }},
        };
    }

    CreationBoards boards;
    const pb_req_t_task_report m_report = usersReport("今日完成 80%");
    Owned<IDVNPrjTask> m_task;
    Owned<IProjectInfo> m_project;
};

// The answer comes too late: the data layer's own time-out ends the wait
// (the other tests here answer unreadably, which ends it at once).
TEST_F(UnansweredCreationTest, WhatWasMadeWithoutAnAnswerIsFoundNotMadeAgain)
{
    for (const CreationKind& c : oneOfEach()) {
        SCOPED_TRACE(c.what);
        backend().delayAnswers(c.command, kLateMs);
        // The look after the time-out fails as well: not known yet.
        backend().queueReply(c.look, fake::Reply::code(1));
        EXPECT_EQ(c.make(), Creation::Unknown);
        // Sent again, it is looked for first, found, and not sent.
        EXPECT_EQ(c.make(), Creation::Made);
        backend().delayAnswers(c.command, 0);
        EXPECT_EQ(backend().requests(c.command).size(), 1);
        EXPECT_EQ(c.count(), 1u);
    }
    EXPECT_FALSE(m_task->taskId().isEmpty()) << "the task takes the id the backend gave it";
    EXPECT_NE(m_project->projectId(), QStringLiteral("local")) << "the project takes the id the backend gave it";
}

// The user makes an equal thing again on purpose shortly after the first (the
// same short report, the same task or project), and the backend loses it
// without a readable answer: an equal one the client holds is not taken for
// it, and sent again it is made. The client holds what it made (the answer to a
// report does not name it: the task view reads its work flow again after each
// report), and an equal one made shortly before elsewhere (another of the
// user's computers sent the same request) once it has listed, synchronised or
// read it. What it held stays held when the user signs in again before
// sending it again.
TEST_F(UnansweredCreationTest, AnEqualThingMadeShortlyBeforeIsNotTakenForTheNewOne)
{
    const pb_req_t_task_report report = usersReport("ok");
    // Tasks to report on, of a project of their own: as the task sent, they
    // would be equal to it.
    for (const char* id : {"T-2", "T-3"}) {
        pb_prj_t_task_details more;
        *more.mutable_f_task() = serverTask(id, "P-reports");
        boards.tasks.addTask(more);
    }
    QStringList projectIds;

    const auto newTask = [](const char* projectId) {
        return [projectId] {
            Owned<IDVNPrjTask> task(createPrjTaskFromPb(serverTask("", projectId)));
            return tasks()->createTask(task.get());
        };
    };
    const auto tasksIn = [this](const char* projectId) {
        return [this, projectId] { return boards.tasks.tasks(QString::fromLatin1(projectId)).size(); };
    };
    const auto reportAndRead = [&report](const char* taskId) {
        return [&report, taskId] {
            const Creation made = tasks()->addTaskReport(QString::fromLatin1(taskId), report);
            std::vector<pb_prj_t_task_report> flow;
            if (made == Creation::Made)
                EXPECT_TRUE(tasks()->getTaskReports(QString::fromLatin1(taskId), 1, 100, flow));
            return made;
        };
    };
    const auto reportsOf = [this](const char* taskId) {
        return [this, taskId] { return boards.tasks.reports(QString::fromLatin1(taskId)).size(); };
    };
    const auto newProject = [&projectIds] {
        Owned<IProjectInfo> project = placedProject(QStringLiteral("local"), QStringLiteral("新工程"));
        const Creation made = projectStorager()->createProject(project.get());
        if (made == Creation::Made)
            projectIds << project->projectId();
        return made;
    };
    const auto projectsMade = [&] {
        size_t held = 0;
        for (const QString& id : QSet<QString>(projectIds.begin(), projectIds.end()))
            held += boards.projects.project(id).has_value();
        return held;
    };
    // The request the first creation sent, sent again from elsewhere.
    const auto madeElsewhere = [this](int command) {
        const fake::Request sent = backend().requests(command).first();
        const std::optional<fake::Reply> answer =
            command == CmdCreateProject ? boards.projects.answer(sent) : boards.tasks.answer(sent);
        pb_clt_t_user reply;
        EXPECT_TRUE(answer && reply.ParseFromString(answer->body.toStdString()));
        return reply;
    };
    using Hold = std::function<void(const pb_clt_t_user& elsewhere)>;
    // The user signs out and in again before sending it again, and the work
    // flow reads the task's reports once more.
    const auto signInAgainAndRead = [](const char* taskId) {
        return [taskId] {
            ProjectManager::unInitialize();
            ASSERT_TRUE(ProjectManager::initialize(kUser, ProgramOnline));
            std::vector<pb_prj_t_task_report> flow;
            EXPECT_TRUE(tasks()->getTaskReports(QString::fromLatin1(taskId), 1, 100, flow));
        };
    };

    const struct
    {
        const char* what;
        int command;
        std::function<Creation()> make;
        Hold hold; // none: nothing made elsewhere
        std::function<size_t()> held;
        std::function<void()> afterLoss = nullptr;
    } cases[] = {
        {"a work report", CmdAddReport, reportAndRead("T-1"), nullptr, reportsOf("T-1")},
        {"a task", CmdCreateTask, newTask("P-1"), nullptr, tasksIn("P-1")},
        {"a project", CmdCreateProject, newProject, nullptr, projectsMade},
        {"a report made elsewhere that the work flow read", CmdAddReport, reportAndRead("T-2"),
         [](const pb_clt_t_user&) {
             std::vector<pb_prj_t_task_report> flow;
             EXPECT_TRUE(tasks()->getTaskReports(QStringLiteral("T-2"), 1, 100, flow));
         },
         reportsOf("T-2")},
        {"a task made elsewhere that the task page listed", CmdCreateTask, newTask("P-2"),
         [](const pb_clt_t_user&) {
             QList<IDVNPrjTask*> listed;
             EXPECT_TRUE(tasks()->enumTasks(QStringLiteral("P-2"), listed));
             for (IDVNPrjTask* task : listed)
                 task->release();
         },
         tasksIn("P-2")},
        {"a task made elsewhere and synchronised", CmdCreateTask, newTask("P-3"),
         [](const pb_clt_t_user& elsewhere) {
             pb_prj_t_task_list list;
             *list.add_f_tasks() = elsewhere.f_task_details().f_task();
             tasks()->saveServerTasks(kUser, list.f_tasks());
         },
         tasksIn("P-3")},
        {"a project made elsewhere and synchronised", CmdCreateProject, newProject,
         [&projectIds](const pb_clt_t_user& elsewhere) {
             pb_prj_t_prj list;
             *list.add_f_prjs() = elsewhere.f_prj_details().f_info();
             projectIds << QString::fromStdString(elsewhere.f_prj_details().f_info().f_prj_id());
             projectStorager()->saveServerProjects(kUser, list.f_prjs());
         },
         projectsMade},
        {"a work report sent again after signing in again", CmdAddReport, reportAndRead("T-3"), nullptr,
         reportsOf("T-3"), signInAgainAndRead("T-3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend().clear();
        const size_t before = c.held();
        ASSERT_EQ(c.make(), Creation::Made);
        if (c.hold)
            c.hold(madeElsewhere(c.command));
        backend().setReply(c.command, unreadable());
        EXPECT_EQ(c.make(), Creation::Unknown) << "an equal one made before was taken for it";
        if (c.afterLoss)
            c.afterLoss();
        backend().clearReply(c.command);
        EXPECT_EQ(c.make(), Creation::Made);
        EXPECT_EQ(backend().requests(c.command).size(), 3);
        EXPECT_EQ(c.held() - before, c.hold ? 3u : 2u);
    }
}

} // namespace

namespace {

// Others report on the task before the user's report is carried out, which
// is answered unreadably: the newest page of reports the look reads is all
// theirs. The user's may lie further down: the look reads on, a page at a
// time, finds it, and it is not sent again. Beneath more pages than that it
// is not known, and the look gives up before it has read them all.
TEST_F(UnansweredCreationTest, AReportBelowTheNewestPageIsLookedForFurtherDown)
{
    constexpr int kPage = 100;
    const struct
    {
        const char* task;
        int laterReports;
        Creation made;
    } cases[] = {
        {"T-1", 150, Creation::Made},
        {"T-busy", 2000, Creation::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        pb_prj_t_task_details task;
        *task.mutable_f_task() = serverTask(c.task, "P-1");
        boards.tasks.addTask(task);
        backend().clear();
        backend().setHandler([this, &c](const fake::Request& request) {
            std::optional<fake::Reply> answer = boards.tasks.answer(request);
            if (request.command == CmdAddReport && request.uin == 10001) {
                fake::Request other = request;
                other.uin = 10002;
                pb_req_t_task_report& report = *other.message.mutable_f_task()->mutable_f_report_list(0);
                report.mutable_f_sponsor()->set_f_uin(10002);
                report.set_f_content("收到");
                for (int i = 0; i < c.laterReports; ++i)
                    boards.tasks.answer(other);
                return unreadable(*answer);
            }
            return answer.value_or(fake::Reply());
        });

        EXPECT_EQ(tasks()->addTaskReport(QString::fromLatin1(c.task), usersReport("钢筋已进场")), c.made);
        EXPECT_EQ(backend().requests(CmdAddReport).size(), 1);
        const int reports = c.laterReports + 1;
        EXPECT_EQ(boards.tasks.reports(QString::fromLatin1(c.task)).size(), size_t(reports));
        // Each read one page, the next one each time.
        const QList<fake::Request> reads = backend().requests(CmdGetReports);
        for (int i = 0; i < reads.size(); ++i)
            EXPECT_EQ(reads[i].args().mid(2), QStringList({QString::number(1 + i * kPage), QString::number(kPage)}));
        if (c.made == Creation::Made)
            EXPECT_EQ(reads.size(), reports / kPage + 1);
        else
            EXPECT_LT(reads.size(), reports / kPage) << "it read them all";
    }
}

// A backend may number reports within their task: a report held on one task
// is never taken for the report of the same id that a look finds on another.
TEST_F(UnansweredCreationTest, AReportIdHeldOnOneTaskIsNotHeldOnAnother)
{
    pb_prj_t_task_details second;
    *second.mutable_f_task() = serverTask("T-2", "P-1");
    boards.tasks.addTask(second);
    backend().setHandler([this](const fake::Request& request) {
        const fake::Reply answer = boards.tasks.answer(request).value_or(fake::Reply());
        if (request.command == CmdAddReport && request.message.f_task().f_task_id() == "T-2")
            return unreadable(answer);
        if (request.command != CmdGetReports)
            return answer;
        pb_clt_t_user reply;
        EXPECT_TRUE(reply.ParseFromString(answer.body.toStdString()));
        auto& reports = *reply.mutable_f_task_details()->mutable_f_report_list();
        for (int i = 0; i < reports.size(); ++i)
            reports[i].set_f_report_id("r" + std::to_string(reports.size() - i));
        return fake::Reply::message(reply);
    });
    const pb_req_t_task_report report = usersReport("ok");
    ASSERT_EQ(tasks()->addTaskReport(QStringLiteral("T-1"), report), Creation::Made);
    std::vector<pb_prj_t_task_report> flow;
    ASSERT_TRUE(tasks()->getTaskReports(QStringLiteral("T-1"), 1, 100, flow));
    ASSERT_EQ(flow.size(), 1u);
    ASSERT_EQ(flow.front().f_report_id(), "r1");

    EXPECT_EQ(tasks()->addTaskReport(QStringLiteral("T-2"), report), Creation::Made)
        << "the report held on the other task was taken for the one made here";
    EXPECT_EQ(backend().requests(CmdAddReport).size(), 2);
    EXPECT_EQ(boards.tasks.reports(QStringLiteral("T-2")).size(), 1u);
}

// The look for a task whose answer could not be read reads the project's first page of
// tasks; the whole list only when that page is full and does not hold the
// task, since the order of the list is the backend's (this one lists the
// oldest first).
TEST_F(UnansweredCreationTest, ATaskIsLookedForOnTheFirstPageAndBeyondOnlyWhenItIsNotThere)
{
    // Projects of their own: the board numbers the tasks it makes within
    // their project, and the client still holds those of other tests.
    for (int i = 0; i < 150; ++i) {
        pb_prj_t_task_details older;
        *older.mutable_f_task() = serverTask("T-big-" + std::to_string(i), "P-big");
        boards.tasks.addTask(older);
    }
    const QStringList page{QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("0")};
    const QStringList whole{QStringLiteral("0"), QStringLiteral("100000"), QStringLiteral("0")};
    const struct
    {
        const char* what;
        const char* project;
        QList<QStringList> reads;
    } cases[] = {
        {"a project of fewer tasks than a page", "P-few", {page}},
        {"the new task beyond the first page", "P-big", {page, whole}},
    };
    boards.carryOutUnreadably(CmdCreateTask);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend().clear();
        Owned<IDVNPrjTask> task(createPrjTaskFromPb(serverTask("", c.project)));
        EXPECT_EQ(tasks()->createTask(task.get()), Creation::Made);
        EXPECT_FALSE(task->taskId().isEmpty());
        EXPECT_EQ(backend().requests(CmdCreateTask).size(), 1);
        QList<QStringList> reads;
        for (const fake::Request& request : backend().requests(CmdListTasks))
            reads << request.args().mid(2);
        EXPECT_EQ(reads, c.reads);
    }
}

// The client holds all of a project's tasks only once it has read the whole
// list. A task a push brought, or the first page an earlier look read of a
// list the backend gives newest first, is not all of them: an equal task made
// years ago further down, which the client never read, is not taken for the
// one the backend then loses, which is made when it is sent again.
TEST_F(UnansweredCreationTest, PartOfAProjectsTasksIsNotHeldAsAllOfThem)
{
    std::atomic<bool> answerUnreadably{false};
    backend().setHandler([this, &answerUnreadably](const fake::Request& request) {
        if (request.command != CmdListTasks) {
            const fake::Reply answer = boards.tasks.answer(request).value_or(fake::Reply());
            return request.command == CmdCreateTask && answerUnreadably ? unreadable(answer) : answer;
        }
        // Newest first: the board's whole list, the other way round.
        fake::Request whole = request;
        whole.message.set_f_s_args(2, "0");
        whole.message.set_f_s_args(3, "100000");
        pb_clt_t_user reply;
        EXPECT_TRUE(reply.ParseFromString(boards.tasks.answer(whole)->body.toStdString()));
        auto& listed = *reply.mutable_f_task_list()->mutable_f_tasks();
        std::reverse(listed.begin(), listed.end());
        const int first = std::min(request.args().value(2).toInt(), listed.size());
        const int count = request.args().value(3).toInt();
        listed.DeleteSubrange(0, first);
        if (listed.size() > count)
            listed.DeleteSubrange(count, listed.size() - count);
        return fake::Reply::message(reply);
    });
    // The program has synchronised the user's projects: their times tell it
    // the backend's clock.
    google::protobuf::RepeatedPtrField<pb_prj_t_info> projects;
    pb_prj_t_info& project = *projects.Add();
    project.set_f_prj_id("P-pushed");
    project.set_f_creater_uin(10001);
    project.set_f_add_time(int(QDateTime::currentSecsSinceEpoch()));
    projectStorager()->saveServerProjects(kUser, projects);
    const auto create = [](const char* project) {
        Owned<IDVNPrjTask> task(createPrjTaskFromPb(serverTask("", project)));
        return tasks()->createTask(task.get());
    };
    const struct
    {
        const char* what;
        const char* project;
        std::function<void()> cameToHold;
    } cases[] = {
        {"a push of a task a colleague has just made", "P-pushed",
         [this] {
             pb_prj_t_task_details made;
             *made.mutable_f_task() = serverTask("P-pushed-new", "P-pushed");
             made.mutable_f_task()->set_f_task_desc("清理现场");
             made.mutable_f_task()->set_f_task_begin(int(QDateTime::currentSecsSinceEpoch()));
             boards.tasks.addTask(made);
             google::protobuf::RepeatedPtrField<pb_prj_t_task> pushed;
             *pushed.Add() = made.f_task();
             tasks()->saveServerTasks(kUser, pushed);
         }},
        {"an earlier look that found its task on the first page", "P-looked",
         [&] {
             answerUnreadably = true;
             EXPECT_EQ(create("P-looked"), Creation::Made);
             answerUnreadably = false;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Equal to the task the user makes, from 2016.
        for (int i = 0; i < 150; ++i) {
            pb_prj_t_task_details old;
            *old.mutable_f_task() = serverTask(std::string(c.project) + "-old-" + std::to_string(i), c.project);
            boards.tasks.addTask(old);
        }
        c.cameToHold();
        const size_t before = boards.tasks.tasks(QString::fromLatin1(c.project)).size();
        backend().clear();
        backend().setReply(CmdCreateTask, unreadable());
        EXPECT_EQ(create(c.project), Creation::Unknown) << "a task of 2016 was taken for the one lost";
        backend().clearReply(CmdCreateTask);
        EXPECT_EQ(create(c.project), Creation::Made);
        EXPECT_EQ(backend().requests(CmdCreateTask).size(), 2);
        EXPECT_EQ(boards.tasks.tasks(QString::fromLatin1(c.project)).size(), before + 1);
    }
}

// A creation that is answered is the one request: nothing is read before it
// or after it.
TEST_F(UnansweredCreationTest, AnAnsweredCreationIsTheOneRequest)
{
    for (const CreationKind& c : oneOfEach()) {
        SCOPED_TRACE(c.what);
        backend().clear();
        EXPECT_EQ(c.make(), Creation::Made);
        QList<int> sent;
        for (const fake::Request& request : backend().requests())
            if (!request.isHeartbeat())
                sent << request.command;
        EXPECT_EQ(sent, QList<int>{c.command});
    }
}

} // namespace
