// The demo backend's task board: the program's task storager against it over
// the wire (a created task comes back with the board's ids and begin time,
// changes and removals stick, reports come newest first from position 1), the
// records it adds to a project's message group and pushes, and the sample
// tasks as the demo serves them.
#include "AppDataEnvironment.h"

#include "TaskBoard.h"
#include "TaskBoardSeed.h"

#include "IDVNPrjTaskStorager.h"
#include "Session/UserSession.h"

#include <google/protobuf/text_format.h>

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

// Registering at namespace scope hands the environment to gtest before any test runs; the board is
// installed on its backend.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

// User, project and group ids that SetUp and the helpers share; kGroup is the project id plus
// "_77", the group SetUp gives the board.
const QString kUser = QStringLiteral("10001");
const QString kProject = QStringLiteral("1001");
const QString kGroup = QStringLiteral("1001_77");

// Deleter for unique_ptr that releases a task through release() instead of deleting it.
struct TaskReleaser
{
    void operator()(IDVNPrjTask* task) const { task->release(); }
};
using TaskPtr = std::unique_ptr<IDVNPrjTask, TaskReleaser>;

// The program's task storager, taken from ProjectManager under ST_PROJECT_TASK; every call on it
// travels to the board over the fake backend.
IDVNPrjTaskStorager* storager()
{
    return ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);
}

void setUser(pb_prj_t_user& user, int uid, const char* name)
{
    user.set_f_uid(uid);
    user.set_f_name(name);
}

// A task as the create dialog sends it: no id the backend keeps, a receiver,
// an attachment and a deadline.
TaskPtr newTask(const QDateTime& end)
{
    // No task id is set, so the board has to assign one on create; the deadline goes over as whole
    // seconds since the epoch in an int.
    pb_prj_t_task task;
    task.set_f_prj_id(kProject.toStdString());
    task.set_f_task_type(1);
    task.set_f_task_desc("二号楼砌体验收");
    task.set_f_task_desc_type(1);
    setUser(*task.mutable_f_sponsor(), 10001, "王工");
    setUser(*task.add_f_members(), 10002, "李监理");
    pb_im_t_msg_attach& file = *task.add_f_attach_list()->mutable_f_baseinfo();
    file.set_f_attach_name("砌体.png");
    file.set_f_attach_type(2);
    file.set_f_attach_url("file/0f0e0d0c0b0a09080706050403020100.png");
    file.set_f_attach_size(1234);
    task.set_f_task_end(int(end.toSecsSinceEpoch()));
    return TaskPtr(createPrjTaskFromPb(task));
}

// A report from member 10002, the same member newTask names as the receiver.
pb_req_t_task_report report(const char* text)
{
    pb_req_t_task_report report;
    report.mutable_f_sponsor()->set_f_uin(10002);
    report.mutable_f_sponsor()->set_f_name("李监理");
    report.set_f_content(text);
    report.set_f_content_type(1);
    return report;
}

// Keeps the reports' order, so comparisons check both the texts and their positions.
QStringList contents(const std::vector<pb_prj_t_task_report>& reports)
{
    QStringList texts;
    for (const pb_prj_t_task_report& report : reports)
        texts << QString::fromStdString(report.f_content());
    return texts;
}

// Sequence number of the group's latest record; with 75 from SetUp, the next records the board
// adds get 76 and then 77.
pb_clt_t_group_item group(int latest)
{
    pb_clt_t_group_item item;
    item.set_f_group_id(kGroup.toStdString());
    item.set_f_seq(latest);
    item.set_f_init_seqid(0);
    return item;
}

// The command is set both in the request header and in the message, and each string argument goes
// to f_s_args in the order given.
fake::Request request(int command, const QStringList& args = {})
{
    fake::Request request;
    request.command = std::uint16_t(command);
    request.message.set_f_cmd(command);
    for (const QString& arg : args)
        request.message.add_f_s_args(arg.toStdString());
    return request;
}

// A body that does not parse records a non-fatal failure and returns whatever was parsed, so the
// test goes on to its own checks.
pb_clt_t_user parsed(const QByteArray& body)
{
    pb_clt_t_user message;
    EXPECT_TRUE(message.ParseFromArray(body.constData(), body.size()));
    return message;
}

class SampleBackendTest : public ::testing::Test
{
protected:
    // The board's clock reads m_now through the lambda, so a test moves time by changing m_now.
    // The board starts with the project's group at sequence 75.
    void SetUp() override
    {
        m_now = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
        m_board = std::make_unique<fake::TaskBoard>([this] { return m_now; });
        m_board->addGroup(kProject, group(75));
        m_board->install(backend());
        ASSERT_TRUE(UserSession::instance().initialize(kUser));
    }
    void TearDown() override
    {
        UserSession::instance().unInitialize();
        backend().setHandler(nullptr);
        m_board.reset();
    }

    QDateTime m_now;
    std::unique_ptr<fake::TaskBoard> m_board;
};

// The board gives the first task of project 1001 the id 1001_t1, its attachment 1001_t1_a1 and a
// begin time of the board's clock. A removed task reads as code 2, leaves the out pointer null and
// cannot be removed again.
TEST_F(SampleBackendTest, ACreatedTaskTakesTheBoardsIdsAndChangesAndRemovalsStick)
{
    TaskPtr task = newTask(m_now.addDays(2));
    ASSERT_TRUE(storager()->create(task.get()));
    EXPECT_EQ(task->taskId(), QStringLiteral("1001_t1"));
    EXPECT_EQ(task->beginTime(), m_now);
    ASSERT_TRUE(m_board->task(task->taskId()));
    EXPECT_EQ(m_board->task(task->taskId())->f_attach_list(0).f_baseinfo().f_attach_id(), "1001_t1_a1");

    task->setTaskStatus(1);
    ASSERT_TRUE(storager()->update(task.get()));
    EXPECT_EQ(m_board->task(task->taskId())->f_task_status(), 1);
    EXPECT_EQ(m_board->task(task->taskId())->f_members(0).f_name(), "李监理") << "an update keeps what it does not carry";

    QList<IDVNPrjTask*> listed;
    ASSERT_TRUE(storager()->enumTasks(kProject, listed));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first()->taskStatus(), 1);
    // enumTasks hands over tasks the caller must release.
    for (IDVNPrjTask* each : listed)
        each->release();

    IDVNPrjTask* fetched = nullptr;
    ASSERT_EQ(storager()->getTask(task->taskId(), fetched), 0);
    EXPECT_EQ(fetched->taskDesc(), QStringLiteral("二号楼砌体验收"));
    fetched->release();

    ASSERT_TRUE(storager()->removeTask(task->taskId()));
    fetched = nullptr;
    EXPECT_EQ(storager()->getTask(task->taskId(), fetched), 2) << "a removed task reads as deleted";
    EXPECT_EQ(fetched, nullptr);
    listed.clear();
    ASSERT_TRUE(storager()->enumTasks(kProject, listed));
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_FALSE(storager()->removeTask(task->taskId()));
}

// Reports are numbered from position 1, newest first. With three reports, position 1 is 第三次, 2 is
// 第二次 and 3 is 第一次, so (1, 2) gives the first two, (3, 100) gives only 第一次, and a start of 4 gives
// none. Readers keep the order they were added in.
TEST_F(SampleBackendTest, ReportsComeNewestFirstFromPositionOneAndReadersInTheirOrder)
{
    pb_prj_t_task_details seeded;
    seeded.mutable_f_task()->set_f_task_id("1001_t7");
    seeded.mutable_f_task()->set_f_prj_id("1001");
    for (const char* name : {"李监理", "张技术", "陈安全"}) {
        pb_prj_t_task_view& view = *seeded.add_f_view_list();
        view.set_f_name(name);
    }
    m_board->addTask(seeded);

    for (const char* text : {"第一次", "第二次", "第三次"}) {
        ASSERT_TRUE(storager()->addTaskReport(QStringLiteral("1001_t7"), report(text)));
        // One minute between reports, so each has a later time than the one before it.
        m_now = m_now.addSecs(60);
    }
    std::vector<pb_prj_t_task_report> reports;
    ASSERT_TRUE(storager()->getTaskReports(QStringLiteral("1001_t7"), 1, 2, reports));
    EXPECT_EQ(contents(reports), QStringList({"第三次", "第二次"}));
    ASSERT_TRUE(storager()->getTaskReports(QStringLiteral("1001_t7"), 3, 100, reports));
    EXPECT_EQ(contents(reports), QStringList({"第一次"}));
    ASSERT_TRUE(storager()->getTaskReports(QStringLiteral("1001_t7"), 4, 100, reports));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(m_board->reports(QStringLiteral("1001_t7")).front().f_sponsor().f_uid(), 10002);

    std::vector<pb_prj_t_task_view> views;
    ASSERT_TRUE(storager()->getTaskViews(QStringLiteral("1001_t7"), 1, 100, views));
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[2].f_name(), "陈安全");
    EXPECT_FALSE(storager()->addTaskReport(QStringLiteral("no-such-task"), report("x")));
}

// A task and a report join the project's group under the next numbers, come
// pushed with the answer, and are served by the group's pages afterwards.
TEST_F(SampleBackendTest, CreatingAndReportingPushRecordsIntoTheProjectsGroup)
{
    // Creating a task pushes one record into group 1001_77 under sequence 76, one past the seeded
    // 75, and the record carries the new task's id and the receiver's name.
    fake::Request create = request(849);
    pb_req_t_task& wanted = *create.message.mutable_f_task();
    wanted.set_f_prj_id("1001");
    wanted.set_f_task_desc("外墙保温抽检");
    wanted.mutable_f_sponsor()->set_f_uin(10001);
    wanted.mutable_f_sponsor()->set_f_name("王工");
    wanted.add_f_members()->set_f_name("李监理");
    const fake::Reply created = *m_board->answer(create);
    ASSERT_EQ(created.pushes.size(), 1);
    const pb_im_t_msg taskPush = parsed(created.pushes.first()).f_im_msg();
    EXPECT_EQ(taskPush.f_group_id(), kGroup.toStdString());
    ASSERT_EQ(taskPush.f_msg_size(), 1);
    EXPECT_EQ(taskPush.f_msg(0).f_msg_type(), 6u);
    EXPECT_EQ(taskPush.f_msg(0).f_msg_seq_id(), 76);
    EXPECT_EQ(taskPush.f_msg(0).f_msg_task().f_task_id(), "1001_t1");
    EXPECT_EQ(taskPush.f_msg(0).f_msg_task().f_assign_desc(), "李监理");

    fake::Request reported = request(853);
    reported.message.mutable_f_task()->set_f_task_id("1001_t1");
    *reported.message.mutable_f_task()->add_f_report_list() = report("已完成抽检");
    // Reporting on that task pushes the next record, sequence 77, with the sender and the task's
    // description.
    const fake::Reply answered = *m_board->answer(reported);
    EXPECT_EQ(answered.result, 0);
    ASSERT_EQ(answered.pushes.size(), 1);
    const pb_im_t_msg_item reportItem = parsed(answered.pushes.first()).f_im_msg().f_msg(0);
    EXPECT_EQ(reportItem.f_msg_type(), 7u);
    EXPECT_EQ(reportItem.f_msg_seq_id(), 77);
    EXPECT_EQ(reportItem.f_sender_name(), "李监理");
    EXPECT_EQ(reportItem.f_msg_task().f_last_report().f_content(), "已完成抽检");
    EXPECT_EQ(reportItem.f_msg_task().f_task_desc(), "外墙保温抽检");

    // A page starting at 76 that asks for up to 5 records returns the two records added, the
    // second being 77.
    fake::Request page = request(514, {kGroup});
    page.message.add_f_i_args(76);
    page.message.add_f_i_args(5);
    const pb_clt_t_user pageReply = parsed(m_board->answer(page)->body);
    ASSERT_EQ(pageReply.f_im_msg().f_msg_size(), 2);
    EXPECT_EQ(pageReply.f_im_msg().f_msg(1).f_msg_seq_id(), 77);

    // The groups reply lists only project 1001's group, now at sequence 77; the id 9999 adds
    // nothing.
    const pb_clt_t_user groups = parsed(m_board->answer(request(805, {"9999", kProject}))->body);
    ASSERT_EQ(groups.f_prj_record_group().f_im_group_size(), 1) << "a project without a group has none";
    EXPECT_EQ(groups.f_prj_record_group().f_im_group(0).f_seq(), 77);

    // A command the board does not handle gets no answer at all, so the backend can pass it on.
    EXPECT_FALSE(m_board->answer(request(257))) << "not the board's command";
    // A task id the board does not hold answers with code 2.
    EXPECT_EQ(m_board->answer(request(852, {kUser, "1001_t9"}))->result, 2);
}

// The sample tasks, seeded as the demo's backend seeds them on any weekday.
TEST(SampleTasks, EveryWeekAroundTheStartDayHoldsTasksOfEveryKind)
{
    // Starts on each of the seven days from Monday 2026-03-02, so the seeding is checked whatever
    // weekday the demo starts on.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const QDate start = QDate(2026, 3, 2).addDays(weekday - 1);  // a Monday, then on
        fake::TaskBoard board;
        QString error;
        ASSERT_TRUE(fake::seed::loadTasks(QStringLiteral(KX_SAMPLE_DIR "/tasks"), start, board, &error))
            << error.toStdString();
        // Midnight of the Monday of the start's week: for a start on Wednesday 2026-03-04,
        // dayOfWeek is 3 and addDays(-2) gives Monday 2026-03-02.
        const qint64 weekStart = start.addDays(1 - start.dayOfWeek()).startOfDay().toSecsSinceEpoch();
        const qint64 week = 7 * 24 * 3600;
        QSet<int> weeks, statuses;
        bool voice = false, attachments = false, readers = false, reportFiles = false;
        for (const pb_prj_t_task& task : board.tasks(kProject)) {
            // Every week the task touches, relative to the start day's.
            for (qint64 at = task.f_task_begin(); at <= task.f_task_end(); at += 3600)
                weeks.insert(int((at - weekStart + 10 * week) / week) - 10);
            statuses.insert(task.f_task_status());
            voice |= task.f_task_desc_type() == 3;
            attachments |= task.f_attach_list_size() > 0;
            for (const pb_prj_t_task_report& report : board.reports(QString::fromStdString(task.f_task_id()))) {
                reportFiles |= report.f_attach_list_size() > 0;
                // Every seeded report must be timed no later than midnight of the start day.
                EXPECT_LT(report.f_report_time(), start.startOfDay().toSecsSinceEpoch() + 1)
                    << "a report written after the start";
            }
            fake::Request views = request(856, {kUser, QString::fromStdString(task.f_task_id()), "1", "100"});
            // A task counts as having readers when its view list, fetched from position 1 with up
            // to 100 entries, holds at least 4 names.
            readers |= parsed(board.answer(views)->body).f_task_details().f_view_list_size() >= 4;
        }
        EXPECT_TRUE(weeks.contains(-1) && weeks.contains(0) && weeks.contains(1)) << "start day " << weekday;
        EXPECT_EQ(statuses, QSet<int>({0, 1, 2}));
        EXPECT_TRUE(voice && attachments && readers && reportFiles);
    }
}

// After the group and page replies move to the board, only one canned reply is left. The board
// holds the 12 records of group 1001_77 and reports the group at sequence 75.
TEST(SampleTasks, TheGroupsOfTheCannedRepliesMoveToTheBoard)
{
    fake::CannedReplies canned;
    for (const auto& [command, file] : {std::pair<int, const char*>{257, "/backend/257.txt"},
                                        {805, "/feed/805.txt"}, {514, "/feed/514.txt"}}) {
        QFile input(QStringLiteral(KX_SAMPLE_DIR) + QLatin1String(file));
        ASSERT_TRUE(input.open(QIODevice::ReadOnly));
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(input.readAll().toStdString(),
                                                                  &canned[command].message));
    }
    fake::TaskBoard board;
    fake::seed::moveGroups(canned, board);
    EXPECT_EQ(canned.size(), 1u) << "the board answers the groups and their pages now";
    EXPECT_EQ(board.messages(kGroup).size(), 12u);
    const pb_clt_t_user groups = parsed(board.answer(request(805, {kProject}))->body);
    ASSERT_EQ(groups.f_prj_record_group().f_im_group_size(), 1);
    EXPECT_EQ(groups.f_prj_record_group().f_im_group(0).f_seq(), 75);
}

// A begin time that is not a number makes loading fail with an error that names the file; a folder
// that does not exist also fails.
TEST(SampleTasks, AFileThatIsNoTaskRecordIsNamed)
{
    QTemporaryDir folder;
    QFile bad(folder.filePath(QStringLiteral("01.txt")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("f_task { f_task_begin: \"tomorrow\" }");
    bad.close();
    fake::TaskBoard board;
    QString error;
    EXPECT_FALSE(fake::seed::loadTasks(folder.path(), QDate(2026, 3, 4), board, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("01.txt")));
    EXPECT_FALSE(fake::seed::loadTasks(folder.filePath(QStringLiteral("missing")), QDate(2026, 3, 4), board, &error));
}

} // namespace
