// The demo backend's task board: the program's task storager against it over
// the wire (a created task comes back with the board's ids and begin time,
// changes and removals stick, reports come newest first from position 1), the
// records it adds to a project's message group and pushes, and the sample
// tasks as the demo serves them. The sample world over both boards: every
// sample project with its details, members, feed, tasks and files; what the
// program creates, leaves, edits, asks for and uploads, kept for the run; the
// records that concern the user; and the sample account service.
#include "AppDataEnvironment.h"

#include "CannedReplies.h"
#include "SampleAccounts.h"
#include "SampleBackend.h"
#include "TaskBoard.h"
#include "TaskBoardSeed.h"

#include "ContactRecords.h"
#include "DVNHttp.h"
#include "ICloudDocService.h"
#include "IDVNPrjTaskStorager.h"
#include "IPrjDataStorager.h"
#include "ProjectStoragers.h"
#include "PropertyConfig.h"
#include "RequestParams.h"
#include "Session/UserSession.h"

#include <google/protobuf/text_format.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

namespace {

// Registered while statics are initialised; gtest owns the environment and deletes it, and
// backend() below reaches the fake backend it provides for the whole run.
auto* const environment = ::testing::AddGlobalTestEnvironment(new AppDataEnvironment);

fake::FakeBackend& backend() { return AppDataEnvironment::backend(); }

const QString kUser = QStringLiteral("10001");
const QString kProject = QStringLiteral("1001");
// The message group the board holds for kProject; pushes and group pages are checked against this
// id.
const QString kGroup = QStringLiteral("1001_77");

// Deleter that hands tasks from createPrjTaskFromPb back through release().
struct TaskReleaser
{
    void operator()(IDVNPrjTask* task) const { task->release(); }
};
using TaskPtr = std::unique_ptr<IDVNPrjTask, TaskReleaser>;

// The program's task storager, registered under ST_PROJECT_TASK; its calls reach whatever handler
// the fixture has installed on the backend, the board or the whole sample world.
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
    // f_task_id stays unset, so the board assigns the id, "1001_t1" for the first task of project
    // 1001.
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
    // The board gives this attachment the id "1001_t1_a1"; only the stored copy carries it, not
    // the local task.
    file.set_f_attach_url("file/0f0e0d0c0b0a09080706050403020100.png");
    file.set_f_attach_size(1234);
    // The deadline goes out as seconds since the epoch, narrowed to int.
    task.set_f_task_end(int(end.toSecsSinceEpoch()));
    return TaskPtr(createPrjTaskFromPb(task));
}

// The request sets the sponsor's f_uin to 10002, the receiver newTask names; the board stores it
// as the report's f_uid, which the reports test reads back.
pb_req_t_task_report report(const char* text)
{
    pb_req_t_task_report report;
    report.mutable_f_sponsor()->set_f_uin(10002);
    report.mutable_f_sponsor()->set_f_name("李监理");
    report.set_f_content(text);
    report.set_f_content_type(1);
    return report;
}

// Keeps the reports' order, so comparing the lists checks order as well as text.
QStringList contents(const std::vector<pb_prj_t_task_report>& reports)
{
    QStringList texts;
    for (const pb_prj_t_task_report& report : reports)
        texts << QString::fromStdString(report.f_content());
    return texts;
}

// A group whose latest number is latest and whose first is 0; with 75 the next record added to it
// gets 76.
pb_clt_t_group_item group(int latest)
{
    pb_clt_t_group_item item;
    item.set_f_group_id(kGroup.toStdString());
    item.set_f_seq(latest);
    item.set_f_init_seqid(0);
    return item;
}

// Puts the command both in the request header and in the message, and the string arguments in
// f_s_args in the given order; uin stays 0 unless given, and integer arguments are added by the
// caller through f_i_args.
fake::Request request(int command, const QStringList& args = {}, std::uint32_t uin = 0)
{
    fake::Request request;
    request.command = std::uint16_t(command);
    request.uin = uin;
    request.message.set_f_cmd(command);
    for (const QString& arg : args)
        request.message.add_f_s_args(arg.toStdString());
    return request;
}

// A body that fails to parse is recorded as a test failure but still returns the partly filled
// message, so later checks run against default fields.
pb_clt_t_user parsed(const QByteArray& body)
{
    pb_clt_t_user message;
    EXPECT_TRUE(message.ParseFromArray(body.constData(), body.size()));
    return message;
}

// Each test gets a new board holding kGroup at number 75 and a session for kUser.
class SampleBackendTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fixed clock: the board reads m_now through the lambda on every call, so a test moves
        // time by changing m_now, as the reports test does between reports.
        m_now = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
        m_board = std::make_unique<fake::TaskBoard>([this] { return m_now; });
        m_board->addGroup(kProject, group(75));
        m_board->install(backend());
        ASSERT_TRUE(UserSession::instance().initialize(kUser));
    }
    void TearDown() override
    {
        // Teardown runs setup backwards: the session ends, then the backend drops its handler
        // before the board that handler answers with is destroyed.
        UserSession::instance().unInitialize();
        backend().setHandler(nullptr);
        m_board.reset();
    }

    QDateTime m_now;
    std::unique_ptr<fake::TaskBoard> m_board;
};

TEST_F(SampleBackendTest, ACreatedTaskTakesTheBoardsIdsAndChangesAndRemovalsStick)
{
    TaskPtr task = newTask(m_now.addDays(2));
    ASSERT_TRUE(storager()->create(task.get()));
    // The id is built from the project id, "_t" and a count, and the begin time is the board's
    // clock, not anything the task carried.
    EXPECT_EQ(task->taskId(), QStringLiteral("1001_t1"));
    EXPECT_EQ(task->beginTime(), m_now);
    ASSERT_TRUE(m_board->task(task->taskId()));
    EXPECT_EQ(m_board->task(task->taskId())->f_attach_list(0).f_baseinfo().f_attach_id(), "1001_t1_a1");

    task->setTaskStatus(1);
    ASSERT_TRUE(storager()->update(task.get()));
    EXPECT_EQ(m_board->task(task->taskId())->f_task_status(), 1);
    // The update carried a new status, and the stored receivers from creation survive it.
    EXPECT_EQ(m_board->task(task->taskId())->f_members(0).f_name(), "李监理") << "an update keeps what it does not carry";

    // enumTasks fills raw pointers that the caller owns; each has to be released.
    QList<IDVNPrjTask*> listed;
    ASSERT_TRUE(storager()->enumTasks(kProject, listed));
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first()->taskStatus(), 1);
    for (IDVNPrjTask* each : listed)
        each->release();

    IDVNPrjTask* fetched = nullptr;
    // 0 means found: fetched is then set and the caller releases it.
    ASSERT_EQ(storager()->getTask(task->taskId(), fetched), 0);
    EXPECT_EQ(fetched->taskDesc(), QStringLiteral("二号楼砌体验收"));
    fetched->release();

    ASSERT_TRUE(storager()->removeTask(task->taskId()));
    fetched = nullptr;
    EXPECT_EQ(storager()->getTask(task->taskId(), fetched), 2) << "a removed task reads as deleted";
    // After a removal getTask answers 2 and leaves fetched null.
    EXPECT_EQ(fetched, nullptr);
    listed.clear();
    ASSERT_TRUE(storager()->enumTasks(kProject, listed));
    EXPECT_TRUE(listed.isEmpty());
    // A second removal fails because the board no longer holds the task.
    EXPECT_FALSE(storager()->removeTask(task->taskId()));
}

TEST_F(SampleBackendTest, ReportsComeNewestFirstFromPositionOneAndReadersInTheirOrder)
{
    // Seeded straight onto the board with three readers and no reports, so positions count only
    // the reports added below.
    pb_prj_t_task_details seeded;
    seeded.mutable_f_task()->set_f_task_id("1001_t7");
    seeded.mutable_f_task()->set_f_prj_id("1001");
    for (const char* name : {"李监理", "张技术", "陈安全"}) {
        pb_prj_t_task_view& view = *seeded.add_f_view_list();
        view.set_f_name(name);
    }
    m_board->addTask(seeded);

    // The clock moves one minute after each report, so the three reports carry distinct, rising
    // times.
    for (const char* text : {"第一次", "第二次", "第三次"}) {
        ASSERT_EQ(storager()->addTaskReport(QStringLiteral("1001_t7"), report(text)), Creation::Made);
        m_now = m_now.addSecs(60);
    }
    std::vector<pb_prj_t_task_report> reports;
    // Positions count from 1 in newest-first order: position 1 with count 2 gives the third and
    // second reports, position 3 gives the first, and position 4 lies past the end and gives an
    // empty list while still succeeding. Each call replaces the vector's contents.
    ASSERT_TRUE(storager()->getTaskReports(QStringLiteral("1001_t7"), 1, 2, reports));
    EXPECT_EQ(contents(reports), QStringList({"第三次", "第二次"}));
    ASSERT_TRUE(storager()->getTaskReports(QStringLiteral("1001_t7"), 3, 100, reports));
    EXPECT_EQ(contents(reports), QStringList({"第一次"}));
    ASSERT_TRUE(storager()->getTaskReports(QStringLiteral("1001_t7"), 4, 100, reports));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(m_board->reports(QStringLiteral("1001_t7")).front().f_sponsor().f_uid(), 10002);

    std::vector<pb_prj_t_task_view> views;
    // Readers come back in the order they were seeded, so index 2 is the last name added.
    ASSERT_TRUE(storager()->getTaskViews(QStringLiteral("1001_t7"), 1, 100, views));
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[2].f_name(), "陈安全");
    // A report on a task the board does not hold is refused, not made.
    EXPECT_EQ(storager()->addTaskReport(QStringLiteral("no-such-task"), report("x")), Creation::Refused);
}

// A task and a report join the project's group under the next numbers, come
// pushed with the answer, and are served by the group's pages afterwards.
TEST_F(SampleBackendTest, CreatingAndReportingPushRecordsIntoTheProjectsGroup)
{
    // Asks the board directly, without the storager, so the pushes that come with the reply can be
    // read.
    fake::Request create = request(CmdCreateTask);
    pb_req_t_task& wanted = *create.message.mutable_f_task();
    wanted.set_f_prj_id("1001");
    wanted.set_f_task_desc("外墙保温抽检");
    wanted.mutable_f_sponsor()->set_f_uin(10001);
    wanted.mutable_f_sponsor()->set_f_name("王工");
    wanted.add_f_members()->set_f_name("李监理");
    // answer gives back an empty value for a command the board does not serve (CmdUserData below);
    // this one it serves, so the dereference is valid.
    const fake::Reply created = *m_board->answer(create);
    ASSERT_EQ(created.pushes.size(), 1);
    const pb_im_t_msg taskPush = parsed(created.pushes.first()).f_im_msg();
    EXPECT_EQ(taskPush.f_group_id(), kGroup.toStdString());
    ASSERT_EQ(taskPush.f_msg_size(), 1);
    // The test expects message type 6 for a created task's record and 7 for a report's.
    EXPECT_EQ(taskPush.f_msg(0).f_msg_type(), 6u);
    // The group's latest number was 75, so the task's record takes 76 and the report's takes 77.
    EXPECT_EQ(taskPush.f_msg(0).f_msg_seq_id(), 76);
    EXPECT_EQ(taskPush.f_msg(0).f_msg_task().f_task_id(), "1001_t1");
    // f_assign_desc carries the receivers' names, here the only one.
    EXPECT_EQ(taskPush.f_msg(0).f_msg_task().f_assign_desc(), "李监理");

    fake::Request reported = request(CmdAddReport);
    reported.message.mutable_f_task()->set_f_task_id("1001_t1");
    *reported.message.mutable_f_task()->add_f_report_list() = report("已完成抽检");
    const fake::Reply answered = *m_board->answer(reported);
    EXPECT_EQ(answered.result, 0);
    ASSERT_EQ(answered.pushes.size(), 1);
    const pb_im_t_msg_item reportItem = parsed(answered.pushes.first()).f_im_msg().f_msg(0);
    EXPECT_EQ(reportItem.f_msg_type(), 7u);
    EXPECT_EQ(reportItem.f_msg_seq_id(), 77);
    EXPECT_EQ(reportItem.f_sender_name(), "李监理");
    EXPECT_EQ(reportItem.f_msg_task().f_last_report().f_content(), "已完成抽检");
    EXPECT_EQ(reportItem.f_msg_task().f_task_desc(), "外墙保温抽检");

    // A page request: the group id as string argument, then the integer arguments start 76 and
    // count 5; only 76 and 77 exist, so two records come back, 77 second.
    fake::Request page = request(CmdGroupMessages, {kGroup});
    page.message.add_f_i_args(76);
    page.message.add_f_i_args(5);
    const pb_clt_t_user pageReply = parsed(m_board->answer(page)->body);
    ASSERT_EQ(pageReply.f_im_msg().f_msg_size(), 2);
    EXPECT_EQ(pageReply.f_im_msg().f_msg(1).f_msg_seq_id(), 77);

    // Of the two project ids, 9999 has no group and is left out rather than answered with an empty
    // one; 1001's group now reports 77 as its latest number.
    const pb_clt_t_user groups = parsed(m_board->answer(request(CmdProjectGroups, {"9999", kProject}))->body);
    ASSERT_EQ(groups.f_prj_record_group().f_im_group_size(), 1) << "a project without a group has none";
    EXPECT_EQ(groups.f_prj_record_group().f_im_group(0).f_seq(), 77);

    EXPECT_FALSE(m_board->answer(request(CmdUserData))) << "not the board's command";
    // An unknown task answers result 2, the same code as a removed one.
    EXPECT_EQ(m_board->answer(request(CmdGetTask, {kUser, "1001_t9"}))->result, 2);
}

// The sample tasks, seeded as the demo's backend seeds them on any weekday.
TEST(SampleTasks, EveryWeekAroundTheStartDayHoldsTasksOfEveryKind)
{
    // Seven start days in a row, one per weekday starting on a Monday, each seeding a new board
    // from the sample task files.
    for (int weekday = 1; weekday <= 7; ++weekday) {
        const QDate start = QDate(2026, 3, 2).addDays(weekday - 1);  // a Monday, then on
        fake::TaskBoard board;
        QString error;
        ASSERT_TRUE(fake::seed::loadTasks(QStringLiteral(KX_SAMPLE_DIR "/tasks"), start, board, &error))
            << error.toStdString();
        // Midnight of the Monday of the start day's week: dayOfWeek is 1 for Monday, so adding 1 -
        // dayOfWeek days steps back to it.
        const qint64 weekStart = start.addDays(1 - start.dayOfWeek()).startOfDay().toSecsSinceEpoch();
        // One week in seconds.
        const qint64 week = 7 * 24 * 3600;
        QSet<int> weeks, statuses;
        bool voice = false, attachments = false, readers = false, reportFiles = false;
        // Each task is walked hour by hour from begin to end and every hour mapped to a week index
        // relative to weekStart. The 10 weeks added before dividing keep the numerator positive so
        // integer division rounds down: an hour before weekStart gives (10w - 3600) / w = 9, minus
        // 10 = -1, where plain division would give 0.
        for (const pb_prj_t_task& task : board.tasks(kProject)) {
            // Every week the task touches, relative to the start day's.
            for (qint64 at = task.f_task_begin(); at <= task.f_task_end(); at += 3600)
                weeks.insert(int((at - weekStart + 10 * week) / week) - 10);
            statuses.insert(task.f_task_status());
            // Each flag needs only one task: |= keeps it set once any task has description type 3,
            // an attachment, a report with files, or four or more readers.
            voice |= task.f_task_desc_type() == 3;
            attachments |= task.f_attach_list_size() > 0;
            for (const pb_prj_t_task_report& report : board.reports(QString::fromStdString(task.f_task_id()))) {
                reportFiles |= report.f_attach_list_size() > 0;
                // EXPECT_LT against midnight plus one second allows a report at the start day's
                // midnight itself, but not a second later.
                EXPECT_LT(report.f_report_time(), start.startOfDay().toSecsSinceEpoch() + 1)
                    << "a report written after the start";
            }
            fake::Request views = request(CmdGetViews, {kUser, QString::fromStdString(task.f_task_id()), "1", "100"});
            // Readers are counted from the board's own CmdGetViews answer for positions 1 to 100.
            readers |= parsed(board.answer(views)->body).f_task_details().f_view_list_size() >= 4;
        }
        // Week -1 is the week before the start day's, 0 its own, 1 the one after.
        EXPECT_TRUE(weeks.contains(-1) && weeks.contains(0) && weeks.contains(1)) << "start day " << weekday;
        // The statuses must be exactly 0, 1 and 2, no others.
        EXPECT_EQ(statuses, QSet<int>({0, 1, 2}));
        EXPECT_TRUE(voice && attachments && readers && reportFiles);
    }
}

TEST(SampleTasks, TheGroupsOfTheCannedRepliesMoveToTheBoard)
{
    // Both folders load into one set, so the feed's group replies sit beside the backend's
    // replies.
    fake::CannedReplies canned;
    QString error;
    ASSERT_TRUE(canned.load(QStringLiteral(KX_SAMPLE_DIR "/backend"), &error)) << error.toStdString();
    ASSERT_TRUE(canned.load(QStringLiteral(KX_SAMPLE_DIR "/feed"), &error)) << error.toStdString();
    fake::TaskBoard board;
    // moveGroups takes the group list and group page replies out of the canned set and gives their
    // records to the board; other replies, such as the CmdUserData one, stay canned.
    fake::seed::moveGroups(canned, QDate(2026, 3, 4), board);
    EXPECT_EQ(canned.find(CmdGroupMessages), nullptr) << "the board answers the groups and their pages now";
    EXPECT_TRUE(canned.keys(CmdGroupMessages).empty());
    EXPECT_EQ(canned.find(CmdProjectGroups), nullptr);
    EXPECT_NE(canned.find(CmdUserData), nullptr);
    EXPECT_EQ(board.messages(kGroup).size(), 12u);
    EXPECT_EQ(board.messages(QStringLiteral("1002_78")).size(), 4u) << "a group's own page";
    const pb_clt_t_user groups = parsed(board.answer(request(CmdProjectGroups, {kProject, "1003"}))->body);
    ASSERT_EQ(groups.f_prj_record_group().f_im_group_size(), 2);
    // The moved 1001 group reports 75 as its latest number, the same number the board fixture
    // starts kGroup at.
    EXPECT_EQ(groups.f_prj_record_group().f_im_group(0).f_seq(), 75);
    EXPECT_EQ(groups.f_prj_record_group().f_im_group(1).f_group_id(), "1003_79");
    // A group claims the records it holds, so the feed offers no empty pages.
    for (const pb_clt_t_group_item& group : groups.f_prj_record_group().f_im_group()) {
        // The latest number minus the first counts the numbers a group claims; kGroup, with latest
        // 75 and 12 records, must start at 63.
        EXPECT_EQ(std::size_t(group.f_seq() - group.f_init_seqid()),
                  board.messages(QString::fromStdString(group.f_group_id())).size())
            << group.f_group_id();
    }
}

// The feeds are dated from the start day as the tasks are: whatever the day,
// each group's records were sent in the days just before it, in the order of
// their numbers, and a task they name ends after the record that names it.
TEST(SampleTasks, TheFeedsAreDatedFromTheStartDay)
{
    // Two start days on different weekdays and years apart: if any record kept a fixed time, one
    // of the two would fail the window checks.
    for (const QDate& start : {QDate(2026, 3, 4), QDate(2031, 7, 19)}) {
        SCOPED_TRACE(start.toString(Qt::ISODate).toStdString());
        fake::CannedReplies canned;
        QString error;
        ASSERT_TRUE(canned.load(QStringLiteral(KX_SAMPLE_DIR "/backend"), &error)) << error.toStdString();
        ASSERT_TRUE(canned.load(QStringLiteral(KX_SAMPLE_DIR "/feed"), &error)) << error.toStdString();
        fake::TaskBoard board;
        fake::seed::moveGroups(canned, start, board);
        const qint64 startOfDay = start.startOfDay().toSecsSinceEpoch();
        for (const char* group : {"1001_77", "1002_78", "1003_79"}) {
            const std::vector<pb_im_t_msg_item> records = board.messages(QString::fromLatin1(group));
            ASSERT_FALSE(records.empty()) << group;
            // previous starts at 0, so the first record always passes the order check.
            qint64 previous = 0;
            for (const pb_im_t_msg_item& record : records) {
                EXPECT_LT(record.f_send_time(), startOfDay) << record.f_msg_id() << " of " << group;
                EXPECT_GE(record.f_send_time(), previous) << record.f_msg_id() << " of " << group;
                previous = record.f_send_time();
                // A record shows its task either directly or as the project record's task info;
                // one that shows neither reads a default message with no end and no report time,
                // and both checks are skipped.
                const pb_im_t_msg_task& task = record.has_f_msg_task() ? record.f_msg_task()
                                                                        : record.f_msg_prj_record().f_task_info();
                if (task.has_f_task_end())
                    EXPECT_GT(task.f_task_end(), record.f_send_time()) << record.f_msg_id();
                if (task.f_last_report().has_f_report_time())
                    EXPECT_EQ(task.f_last_report().f_report_time(), record.f_send_time()) << record.f_msg_id();
            }
            // After the loop previous is the newest send time, which must fall within the three
            // days before the start day's midnight.
            EXPECT_GT(previous, startOfDay - 3 * 24 * 3600) << "the newest record of " << group;
        }
    }
}

TEST(SampleTasks, AFileThatIsNoTaskRecordIsNamed)
{
    QTemporaryDir folder;
    QFile bad(folder.filePath(QStringLiteral("01.txt")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // f_task_begin holds a quoted string where the task field is numeric, so the text parse fails.
    bad.write("f_task { f_task_begin: \"tomorrow\" }");
    bad.close();
    fake::TaskBoard board;
    QString error;
    EXPECT_FALSE(fake::seed::loadTasks(folder.path(), QDate(2026, 3, 4), board, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("01.txt")));
    // For a folder that does not exist only the result is checked, not the error text.
    EXPECT_FALSE(fake::seed::loadTasks(folder.filePath(QStringLiteral("missing")), QDate(2026, 3, 4), board, &error));
}

// ---------------------------------------------------------------- the sample world

const QString kSampleDir = QStringLiteral(KX_SAMPLE_DIR);
// kUser as a number, sent as the asking uin where the sample world answers by who asks.
constexpr std::uint32_t kUserNumber = 10001;

// Every object that the sample replies, feeds, pushes and tasks name lies in
// the object store's sample folder at its key. (The hostile push's path
// tricks are no key of the store's form, and name nothing.)
TEST(SampleObjects, EveryObjectTheSampleWorldNamesIsThere)
{
    // Matches a quoted "file/..." string with no further slash; captured(1) is the key without its
    // quotes. Keys with more path segments do not match and are not checked.
    static const QRegularExpression quotedKey(QStringLiteral("\"(file/[^\"/]+)\""));
    QStringList named;
    // Every .txt under the three sample folders, subfolders included.
    for (const char* folder : {"backend", "feed", "tasks"}) {
        QDirIterator files(kSampleDir + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.txt")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            QRegularExpressionMatchIterator keys = quotedKey.globalMatch(QString::fromUtf8(file.readAll()));
            while (keys.hasNext())
                named << keys.next().captured(1);
        }
    }
    // Duplicates are dropped so each absent object is reported once.
    named.removeDuplicates();
    // Guards the pattern itself: if it stopped matching, the loop below would check nothing and
    // pass.
    EXPECT_TRUE(named.contains(QStringLiteral("file/aa11bb22cc33dd44ee55ff6677889900.amr"))) << "the feed's voice";
    for (const QString& key : named)
        EXPECT_TRUE(QFileInfo(kSampleDir + QStringLiteral("/objects/") + key).isFile()) << key.toStdString();
}

struct ProjectReleaser
{
    void operator()(IProjectInfo* project) const { project->release(); }
};
using ProjectPtr = std::unique_ptr<IProjectInfo, ProjectReleaser>;

bool isMember(const QList<ProjectMember>& members, const QString& uin)
{
    return std::any_of(members.begin(), members.end(), [&uin](const ProjectMember& m) { return m.uin == uin; });
}

// The user's projects in the sign-in synchronisation, by id.
QStringList listedProjects(fake::SampleBackend& world)
{
    QStringList ids;
    // The sign-in reply to CmdUserData, asked as kUserNumber, lists the user's projects in
    // f_prj_list in the backend's order.
    const pb_clt_t_user signIn = parsed(world.answer(request(CmdUserData, {}, kUserNumber)).body);
    for (const pb_prj_t_info& project : signIn.f_prj_list().f_prjs())
        ids << QString::fromStdString(project.f_prj_id());
    return ids;
}

// Like the board fixture, but over the whole sample world loaded from the sample folder and dated
// from m_now's date.
class SampleWorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_now = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
        m_world = std::make_unique<fake::SampleBackend>([this] { return m_now; });
        QString error;
        // The world is dated from the same day as m_now, so its feeds end just before that day.
        ASSERT_TRUE(m_world->load(kSampleDir, m_now.date(), &error)) << error.toStdString();
        m_world->install(backend());
        ASSERT_TRUE(UserSession::instance().initialize(kUser));
    }
    void TearDown() override
    {
        UserSession::instance().unInitialize();
        backend().setHandler(nullptr);
        m_world.reset();
    }

    QDateTime m_now;
    std::unique_ptr<fake::SampleBackend> m_world;
};

// The object keys of the files a feed record offers to open (a removed
// file's record offers none).
QStringList fileKeys(const pb_im_t_msg_item& record)
{
    // Records of type kFileRemoved still name their files, but the project record's files are not
    // offered for them.
    constexpr int kFileRemoved = 8;
    QStringList keys;
    const auto add = [&keys](const pb_im_t_msg_attach& file) { keys << QString::fromStdString(file.f_attach_url()); };
    // Files come from four places: the record's own attachments, the project record's files, the
    // last report in the project record's task info, and the last report of the record's task.
    // Unset fields read as empty lists.
    for (const pb_im_t_msg_attach& file : record.f_attch())
        add(file);
    const pb_im_t_msg_prj_record& about = record.f_msg_prj_record();
    if (about.record_type() != kFileRemoved) {
        for (const pb_prj_t_base_file& file : about.f_files())
            add(file.f_baseinfo());
    }
    for (const pb_prj_t_base_file& file : about.f_task_info().f_last_report().f_attach_list())
        add(file.f_baseinfo());
    for (const pb_prj_t_base_file& file : record.f_msg_task().f_last_report().f_attach_list())
        add(file.f_baseinfo());
    return keys;
}

// Each sample project opens as the program opens one, and the user's own
// show their feed, tasks and files, every file they offer lying in the
// object store's sample folder at its key.
TEST_F(SampleWorldTest, EverySampleProjectHasItsDetailsMembersFeedTasksAndFiles)
{
    // Three projects the user belongs to and two the user does not; only the own ones are also
    // checked for feed, tasks and files.
    const struct
    {
        const char* id;
        const char* name;
        bool own;
    } projects[] = {{"1001", "滨江花园二期", true},
                    {"1002", "城西综合体", true},
                    {"1003", "钱塘大桥维修", true},
                    {"3001", "滨江中学新校区", false},
                    {"2001", "示例项目：阳光小区", false}};
    // The sign-in lists only the own projects, in this order.
    EXPECT_EQ(listedProjects(*m_world), QStringList({"1001", "1002", "1003"}));
    for (const auto& p : projects) {
        SCOPED_TRACE(p.id);
        const QString id = QString::fromLatin1(p.id);
        // Goes through the program's project storager, which reaches the world over the installed
        // handler; the unknown id at the end returns null.
        ProjectPtr project(prjDataStorager().getProject(id));
        ASSERT_NE(project, nullptr);
        EXPECT_EQ(project->name(), QString::fromUtf8(p.name));
        QList<ProjectMember> members;
        ASSERT_TRUE(prjDataStorager().getMembers(id, members));
        EXPECT_GE(members.size(), 2);
        EXPECT_EQ(isMember(members, kUser), p.own);
        // For a project the user is not in, only details and members are checked.
        if (!p.own)
            continue;
        // Each own project has exactly one group, whose records are then read from the world's
        // board directly.
        const pb_clt_t_user groups = parsed(m_world->answer(request(CmdProjectGroups, {id})).body);
        ASSERT_EQ(groups.f_prj_record_group().f_im_group_size(), 1);
        const std::vector<pb_im_t_msg_item> feed =
            m_world->tasks().messages(QString::fromStdString(groups.f_prj_record_group().f_im_group(0).f_group_id()));
        EXPECT_FALSE(feed.empty());
        QStringList keys;
        for (const pb_im_t_msg_item& record : feed)
            keys << fileKeys(record);
        // Tasks are also listed through the program's storager; the raw pointers are released
        // straight away.
        QList<IDVNPrjTask*> tasks;
        ASSERT_TRUE(storager()->enumTasks(id, tasks));
        EXPECT_FALSE(tasks.isEmpty());
        for (IDVNPrjTask* task : tasks)
            task->release();
        // The board's copies are used for the key check, since they hold every attachment and
        // every report's files.
        for (const pb_prj_t_task& task : m_world->tasks().tasks(id)) {
            for (const pb_prj_t_base_file& file : task.f_attach_list())
                keys << QString::fromStdString(file.f_baseinfo().f_attach_url());
            for (const pb_prj_t_task_report& report : m_world->tasks().reports(QString::fromStdString(task.f_task_id())))
                for (const pb_prj_t_base_file& file : report.f_attach_list())
                    keys << QString::fromStdString(file.f_baseinfo().f_attach_url());
        }
        for (const QString& key : keys)
            EXPECT_TRUE(QFileInfo(kSampleDir + QStringLiteral("/objects/") + key).isFile()) << key.toStdString();
        const std::vector<pb_prj_t_base_file> files = m_world->projects().files(id);
        EXPECT_FALSE(files.empty());
        // A project file must exist at its key and have exactly the stated size.
        for (const pb_prj_t_base_file& file : files) {
            const QFileInfo object(kSampleDir + QStringLiteral("/objects/")
                                   + QString::fromStdString(file.f_baseinfo().f_attach_url()));
            EXPECT_TRUE(object.isFile()) << file.f_baseinfo().f_attach_url();
            EXPECT_EQ(object.size(), file.f_baseinfo().f_attach_size()) << file.f_baseinfo().f_attach_url();
        }
    }
    EXPECT_EQ(prjDataStorager().getProject(QStringLiteral("9999")), nullptr) << "an unknown project";
}

// The people, tasks, cloud files and files of the sample world, as a record
// names them. A person is a member of the record's project under the same
// name, and the backend hands out a card with that name; a task or report is
// one of the project's own on the board, with the text the record shows; a
// cloud file is in the project's files; a file lies in the object store's
// sample folder at its key with the size the record states.
class WorldCheck
{
public:
    // Keeps a reference, so the world must outlive the check.
    explicit WorldCheck(fake::SampleBackend& world) : m_world(world) {}

    // Asks for the card as kUserNumber by "uin" and the number; a nonzero result gives an empty
    // card, so a later name comparison fails instead of reading a bad body.
    pb_user_t_info card(int uid) const
    {
        const fake::Reply reply = m_world.answer(request(CmdFriendCard, {"uin", QString::number(uid)}, kUserNumber));
        return reply.result == 0 ? parsed(reply.body).f_friend_info() : pb_user_t_info();
    }

    // The person is looked up by uid among the project's members; the name must match both the
    // member entry and the card.
    void person(const QString& project, int uid, const std::string& name) const
    {
        SCOPED_TRACE(name);
        const std::vector<pb_prj_t_user> members = m_world.projects().members(project);
        const auto member = std::find_if(members.begin(), members.end(),
                                         [uid](const pb_prj_t_user& m) { return m.f_uid() == uid; });
        // An ASSERT in this void helper returns from the helper only; the caller goes on with its
        // next check.
        ASSERT_NE(member, members.end()) << uid << " is no member of " << project.toStdString();
        EXPECT_EQ(member->f_name(), name);
        EXPECT_EQ(card(uid).f_name(), name) << "the card of " << uid;
    }

    // Static: an object's check needs only the sample folder, not the world.
    static void object(const pb_im_t_msg_attach& file)
    {
        const QFileInfo stored(kSampleDir + QStringLiteral("/objects/") + QString::fromStdString(file.f_attach_url()));
        EXPECT_TRUE(stored.isFile()) << file.f_attach_url();
        EXPECT_EQ(stored.size(), file.f_attach_size()) << file.f_attach_url();
    }

    // A cloud file is matched by the project file's fid equal to the record's attach id, then name
    // and key must match too.
    void cloudFile(const QString& project, const pb_im_t_msg_attach& file) const
    {
        const std::vector<pb_prj_t_base_file> files = m_world.projects().files(project);
        const auto found = std::find_if(files.begin(), files.end(), [&file](const pb_prj_t_base_file& f) {
            return f.f_fid() == file.f_attach_id();
        });
        ASSERT_NE(found, files.end()) << file.f_attach_id() << " is no cloud file of " << project.toStdString();
        EXPECT_EQ(found->f_baseinfo().f_attach_name(), file.f_attach_name());
        EXPECT_EQ(found->f_baseinfo().f_attach_url(), file.f_attach_url());
    }

    // Checks the sponsor, the person replied to when one is set, and every attachment's object.
    void report(const QString& project, const pb_prj_t_task_report& report) const
    {
        person(project, report.f_sponsor().f_uid(), report.f_sponsor().f_name());
        if (report.has_f_reply_to())
            person(project, report.f_reply_to().f_uid(), report.f_reply_to().f_name());
        for (const pb_prj_t_base_file& file : report.f_attach_list())
            object(file.f_baseinfo());
    }

    // A task as a feed record shows it, with its last report.
    void task(const QString& project, const pb_im_t_msg_task& shown) const
    {
        SCOPED_TRACE(shown.f_task_id());
        const std::vector<pb_prj_t_task> tasks = m_world.tasks().tasks(project);
        const auto found = std::find_if(tasks.begin(), tasks.end(), [&shown](const pb_prj_t_task& t) {
            return t.f_task_id() == shown.f_task_id();
        });
        ASSERT_NE(found, tasks.end()) << "no task of " << project.toStdString();
        EXPECT_EQ(found->f_task_desc(), shown.f_task_desc());
        if (!shown.has_f_last_report())
            return;
        const std::vector<pb_prj_t_task_report> reports = m_world.tasks().reports(QString::fromStdString(shown.f_task_id()));
        const auto reported = std::find_if(reports.begin(), reports.end(), [&shown](const pb_prj_t_task_report& r) {
            return r.f_report_id() == shown.f_last_report().f_report_id();
        });
        ASSERT_NE(reported, reports.end()) << "no report " << shown.f_last_report().f_report_id();
        EXPECT_EQ(reported->f_content(), shown.f_last_report().f_content());
        report(project, shown.f_last_report());
    }

    void record(const QString& project, const pb_im_t_msg_item& item) const
    {
        constexpr int kFileRemoved = 8;
        SCOPED_TRACE(item.f_msg_id());
        // The sender must be a member of the project with the same name.
        person(project, item.f_sender_id(), item.f_sender_name());
        for (const pb_im_t_msg_attach& file : item.f_attch())
            object(file);
        const pb_im_t_msg_prj_record& about = item.f_msg_prj_record();
        // The sender is optional and the receiver list may be empty.
        if (about.has_sender())
            person(project, about.sender().f_uid(), about.sender().f_name());
        for (const pb_im_t_msg_prj_record_base_user& receiver : about.receivers())
            person(project, receiver.f_uid(), receiver.f_name());
        // Every file must lie in the object folder; files of a kFileRemoved record are not looked
        // up among the project's cloud files.
        for (const pb_prj_t_base_file& file : about.f_files()) {
            object(file.f_baseinfo());
            if (about.record_type() != kFileRemoved)
                cloudFile(project, file.f_baseinfo());
        }
        // Both places a task can appear are checked; a place without a task id is skipped.
        for (const pb_im_t_msg_task* shown : {&about.f_task_info(), &item.f_msg_task()}) {
            if (shown->has_f_task_id())
                task(project, *shown);
        }
    }

private:
    fake::SampleBackend& m_world;
};

// Every record of the sample world leads to what it names: the feeds' records
// and the pushes (but the hostile one, which names nothing on purpose), the
// tasks with their reports and readers, the cloud files, the members and the
// user's friends. A member's card is what the program's personal information
// shows.
TEST_F(SampleWorldTest, EveryRecordLeadsToWhatItNames)
{
    const WorldCheck check(*m_world);
    const QStringList own = listedProjects(*m_world);
    for (const QString& project : own) {
        SCOPED_TRACE(project.toStdString());
        // The records of each own project's first group.
        const pb_clt_t_user groups = parsed(m_world->answer(request(CmdProjectGroups, {project})).body);
        for (const pb_im_t_msg_item& item :
             m_world->tasks().messages(QString::fromStdString(groups.f_prj_record_group().f_im_group(0).f_group_id())))
            check.record(project, item);
    }
    // Only the top level of feed/pushes; each push is parsed from protobuf text format and its
    // records are checked against kProject.
    QDirIterator pushes(kSampleDir + QStringLiteral("/feed/pushes"), {QStringLiteral("*.txt")}, QDir::Files);
    while (pushes.hasNext()) {
        QFile file(pushes.next());
        if (QFileInfo(file).fileName() == QLatin1String("hostile.txt"))
            continue;
        SCOPED_TRACE(file.fileName().toStdString());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        pb_clt_t_user push;
        ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(file.readAll().toStdString(), &push));
        for (const pb_im_t_msg_item& item : push.f_im_msg().f_msg())
            check.record(kProject, item);
    }

    // All five projects, including those the user is not in.
    for (const char* id : {"1001", "1002", "1003", "2001", "3001"}) {
        const QString project = QString::fromLatin1(id);
        SCOPED_TRACE(id);
        for (const pb_prj_t_task& task : m_world->tasks().tasks(project)) {
            SCOPED_TRACE(task.f_task_id());
            check.person(project, task.f_sponsor().f_uid(), task.f_sponsor().f_name());
            for (const pb_prj_t_user& receiver : task.f_members())
                check.person(project, receiver.f_uid(), receiver.f_name());
            for (const pb_prj_t_base_file& file : task.f_attach_list())
                check.object(file.f_baseinfo());
            for (const pb_prj_t_task_report& report : m_world->tasks().reports(QString::fromStdString(task.f_task_id())))
                check.report(project, report);
            // Readers are asked for as kUserNumber over positions 1 to 100.
            const fake::Request views =
                request(CmdGetViews, {kUser, QString::fromStdString(task.f_task_id()), "1", "100"}, kUserNumber);
            const pb_clt_t_user readers = parsed(m_world->answer(views).body);
            for (const pb_prj_t_task_view& reader : readers.f_task_details().f_view_list())
                check.person(project, reader.f_uin(), reader.f_name());
        }
        // Whoever created a project file must be a member of that project under the same name.
        for (const pb_prj_t_base_file& file : m_world->projects().files(project))
            check.person(project, file.f_cre_uin(), file.f_cre_name());
        // A member's card must carry the name and phone of the member list.
        for (const pb_prj_t_user& member : m_world->projects().members(project)) {
            const pb_user_t_info card = check.card(member.f_uid());
            EXPECT_EQ(card.f_name(), member.f_name()) << member.f_uid();
            EXPECT_EQ(card.f_phone(), member.f_phone()) << member.f_uid();
        }
    }
    const pb_clt_t_user signIn = parsed(m_world->answer(request(CmdUserData, {}, kUserNumber)).body);
    for (const pb_user_t_friend& friendEntry : signIn.f_friend_list().f_friends())
        EXPECT_EQ(check.card(int(friendEntry.f_uin())).f_name(), friendEntry.f_name()) << friendEntry.f_uin();

    // The card as the program asks for it, and a number nobody has.
    std::unique_ptr<IBusinessCard, void (*)(IBusinessCard*)> card(ContactBook::getFriendCard(QStringLiteral("10006")),
                                                                  [](IBusinessCard* c) {
                                                                      // The deleter accepts null, so the ASSERT_NE below
                                                                      // can fail without releasing a null card.
                                                                      if (c)
                                                                          c->release();
                                                                  });
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), QStringLiteral("李经理"));
    EXPECT_EQ(card->company(), QStringLiteral("滨江置业"));
    // A number no card exists for answers result 1.
    EXPECT_EQ(m_world->answer(request(CmdFriendCard, {"uin", "99999"}, kUserNumber)).result, 1);
}

// A card holds the values of its option lists, as the program stores them,
// not their texts: the company type a value of "f_company_type", and the job
// a value of the list that company type names (the job list the personal
// information card offers for it). A display text in their place showed the
// company type's placeholder and an empty job on the demo's cards.
TEST_F(SampleWorldTest, EveryCardHoldsTheValuesOfItsOptionLists)
{
    // Starts with the user's own card from the sign-in, then adds one card per canned
    // CmdFriendCard reply.
    std::vector<pb_user_t_info> cards{parsed(m_world->answer(request(CmdUserData, {}, kUserNumber)).body).f_info()};
    const WorldCheck check(*m_world);
    QDirIterator handedOut(kSampleDir + QStringLiteral("/backend"), {QStringLiteral("%1-*.txt").arg(CmdFriendCard)},
                           QDir::Files);
    while (handedOut.hasNext()) {
        // The files are named "<command>-<uin>.txt", so the part of the base name after the first
        // '-' is the uin.
        const QString uin = QFileInfo(handedOut.next()).completeBaseName().section(QLatin1Char('-'), 1);
        cards.push_back(check.card(uin.toInt()));
        // An empty card, returned for a nonzero result, has uin 0 and fails this comparison.
        EXPECT_EQ(cards.back().f_uin(), uin.toUInt()) << "no card for " << uin.toStdString();
    }
    // At least twelve cards in all.
    ASSERT_GE(cards.size(), 12u) << "the user's and everyone else's";

    const PropertyConfig companyTypes(QStringLiteral("f_company_type"));
    for (const pb_user_t_info& card : cards) {
        SCOPED_TRACE(card.f_name());
        const QString companyType = QString::fromStdString(card.f_company_type());
        // getByValue gives the text for a value; an empty text means the card's company type is no
        // value of the list.
        EXPECT_FALSE(companyTypes.getByValue(companyType, QVariant()).isEmpty())
            << card.f_company_type() << " is no value of f_company_type";
        const QString job = QString::fromStdString(card.f_job_type());
        // The company type's value names the job list, so the job is looked up in a PropertyConfig
        // built from that value.
        EXPECT_FALSE(PropertyConfig(companyType).getByValue(job, QVariant()).isEmpty())
            << card.f_job_type() << " is no value of the job list " << card.f_company_type();
    }
}

// What the user creates, leaves, changes on the card and asks to join is what
// the next sign-in finds.
TEST_F(SampleWorldTest, CreationExitsCardEditsAndJoinRequestsLastForTheRun)
{
    // A project with no id; the world assigns the next number on creation.
    pb_prj_t_info wanted;
    wanted.set_f_prj_name("城南安置房");
    wanted.set_f_prj_type(1);
    wanted.set_f_province("浙江");
    wanted.set_f_city("杭州");
    wanted.set_f_prj_address("滨江区闻涛路 2 号");
    ProjectPtr created(createProjectFromPb(wanted));
    ASSERT_TRUE(prjDataStorager().create(created.get()));
    const QString createdId = created->projectId();
    // The highest sample project id is 3001, so the created one becomes 3002.
    EXPECT_EQ(createdId, QStringLiteral("3002")) << "the next number";
    // The creator and first member is the asking user.
    EXPECT_EQ(m_world->projects().project(createdId)->f_creater_uin(), int(kUserNumber));
    EXPECT_EQ(m_world->projects().members(createdId).front().f_uid(), int(kUserNumber));
    EXPECT_TRUE(listedProjects(*m_world).contains(createdId));
    EXPECT_EQ(
        parsed(m_world->answer(request(CmdProjectGroups, {createdId})).body).f_prj_record_group().f_im_group_size(), 1)
        << "a new project has a feed";

    // Leaving without naming a successor succeeds for a project the user did not create.
    ASSERT_TRUE(prjDataStorager().exitProject(QStringLiteral("1002"), QString()));
    EXPECT_FALSE(listedProjects(*m_world).contains(QStringLiteral("1002")));
    QList<ProjectMember> members;
    ASSERT_TRUE(prjDataStorager().getMembers(QStringLiteral("1002"), members));
    EXPECT_FALSE(isMember(members, kUser));
    EXPECT_FALSE(prjDataStorager().exitProject(QStringLiteral("1002"), QString())) << "left already";

    // Leaving 1001 without a successor fails; naming 10002 succeeds and makes 10002 the creator.
    EXPECT_FALSE(prjDataStorager().exitProject(QStringLiteral("1001"), QString())) << "a creator names the next";
    ASSERT_TRUE(prjDataStorager().exitProject(QStringLiteral("1001"), QStringLiteral("10002")));
    EXPECT_EQ(m_world->projects().project(QStringLiteral("1001"))->f_creater_uin(), 10002);

    std::unique_ptr<IBusinessCard, void (*)(IBusinessCard*)> card(createBusinessCard(),
                                                                  [](IBusinessCard* c) { c->release(); });
    card->setUin(kUser);
    card->setName(QStringLiteral("王建工"));
    card->setPhone(QStringLiteral("13800010001"));
    card->setCompany(QStringLiteral("滨江建设集团"));
    card->setJobType(QStringLiteral("项目经理"));
    // Saving the card goes to the world: the sign-in shows the new name, and so does 1003's member
    // list, whose last entry is the user.
    ASSERT_TRUE(ContactBook::save(card.get()));
    EXPECT_EQ(parsed(m_world->answer(request(CmdUserData, {}, kUserNumber)).body).f_info().f_name(), "王建工");
    EXPECT_EQ(m_world->projects().members(QStringLiteral("1003")).back().f_name(), "王建工");

    // The join request needs the user's record, which the address book reads when it starts.
    UserSession::instance().unInitialize();
    ASSERT_TRUE(UserSession::instance().initialize(kUser));
    // The user is no member of 3001, so the application waits among the project's join requests
    // with its text.
    ASSERT_TRUE(prjDataStorager().applyJoinProject(QStringLiteral("3001"), QStringLiteral("负责监理")));
    const std::vector<pb_prj_t_user> waiting = m_world->projects().joinRequests(QStringLiteral("3001"));
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting.front().f_uid(), int(kUserNumber));
    EXPECT_EQ(waiting.front().f_join_content(), "负责监理");
    // The same details request shows the waiting applicant to the creator 10009 and none to the
    // applicant.
    EXPECT_EQ(
        parsed(m_world->answer(request(CmdProjectDetails, {"3001"}, 10009)).body).f_prj_details().f_app_users_size(), 1)
        << "the creator sees the request";
    const pb_clt_t_user ownDetails = parsed(m_world->answer(request(CmdProjectDetails, {"3001"}, kUserNumber)).body);
    EXPECT_EQ(ownDetails.f_prj_details().f_app_users_size(), 0);
    // Applying to a project the user already belongs to fails.
    EXPECT_FALSE(prjDataStorager().applyJoinProject(QStringLiteral("1003"), QStringLiteral("已是成员")));
    EXPECT_FALSE(listedProjects(*m_world).contains(QStringLiteral("3001"))) << "until the creator takes the user";
}

// An upload is registered under its object key, listed first, and deleted by
// its uploader; another's file is refused with 2.
TEST_F(SampleWorldTest, UploadsAreRegisteredListedAndDeletedByTheirUploaderAlone)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("塔吊基础验收.png"));
    QFile picture(path);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    // "\x89PNG sample bytes" is 17 bytes, repeated 40 times for 680, the size the stored file must
    // show.
    picture.write(QByteArray("\x89PNG sample bytes").repeated(40));
    picture.close();

    // A cloud file service for kUser in kProject, released through its own release().
    std::unique_ptr<ICloudDocService, void (*)(ICloudDocService*)> service(
        createCloudFileService(kUser, kProject), [](ICloudDocService* s) { s->release(); });
    DVNFileInfo registered;
    // registerUpload calls back with the registered file's details, copied out here.
    ASSERT_TRUE(service->registerUpload([&registered](DVNFileInfo* file) { registered = *file; }, path, kProject));
    EXPECT_EQ(registered.name, QStringLiteral("塔吊基础验收.png"));
    EXPECT_TRUE(registered.url.startsWith(QStringLiteral("file/")) && registered.url.endsWith(QStringLiteral(".png")))
        << registered.url.toStdString();
    // The creator name is the user's name in the sample world, not anything the upload sent.
    EXPECT_EQ(registered.creatorName, QStringLiteral("王工"));

    const std::vector<pb_prj_t_base_file> files = m_world->projects().files(kProject);
    // The sample's four files plus the upload, which comes first.
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(QString::fromStdString(files.front().f_fid()), registered.fileId);
    EXPECT_EQ(files.front().f_baseinfo().f_attach_type(), 2) << "a picture";
    EXPECT_EQ(files.front().f_baseinfo().f_attach_size(), 40 * 17);
    const pb_clt_t_user listed = parsed(m_world->answer(request(CmdFileList, {kProject}, kUserNumber)).body);
    EXPECT_EQ(listed.f_prj_files().f_files_cnt(), 5);
    EXPECT_EQ(listed.f_prj_files().f_files(0).f_baseinfo().f_attach_url(), registered.url.toStdString());

    // A file uploaded by another member answers 2; the user's own upload deletes with 0 and leaves
    // four files.
    EXPECT_EQ(service->deleteFiles(QStringLiteral("f-1001-1")), 2) << "张技术's file";
    EXPECT_EQ(service->deleteFiles(registered.fileId), 0);
    EXPECT_EQ(m_world->projects().files(kProject).size(), 4u);
    // User 10004 registering a file in 1002 answers result 1.
    EXPECT_EQ(
        m_world->answer(request(CmdRegisterFile, {"1002", "x.pdf", "4", "file/x.pdf", "1", "0", "0"}, 10004)).result, 1)
        << "not a member of that project";
}

// The user's own group holds the history of the tasks that concern the user,
// in every project; a new task adds a record for its sponsor (pushed to the
// sponsor asking) and one for each receiver.
TEST_F(SampleWorldTest, RecordsThatConcernTheUserAreServedAndPushed)
{
    // The user's own group is asked for by its id; it has group type 4 and a positive latest
    // number.
    const pb_clt_t_user group = parsed(
        m_world->answer(request(CmdRelatedGroup, {kUser, "10000_10001"}, kUserNumber)).body);
    const pb_clt_t_group_item& info = group.f_im_group_details().f_group_info();
    EXPECT_EQ(info.f_group_type(), 4);
    ASSERT_GT(info.f_seq(), 0);

    // A page from 0 with the latest number as count returns every record of the group.
    fake::Request page = request(CmdGroupMessages, {"10000_10001"}, kUserNumber);
    page.message.add_f_i_args(0);
    page.message.add_f_i_args(info.f_seq());
    const pb_im_t_msg records = parsed(m_world->answer(page).body).f_im_msg();
    ASSERT_EQ(records.f_msg_size(), info.f_seq());
    QSet<QString> projects;
    QSet<int> operations;
    int previousTime = 0;
    for (const pb_im_t_msg_item& record : records.f_msg()) {
        projects << QString::fromStdString(record.f_msg_task().f_prj_id());
        if (record.f_msg_task().has_f_operate_type())
            operations << record.f_msg_task().f_operate_type();
        EXPECT_GE(record.f_send_time(), previousTime) << "in time order";
        previousTime = record.f_send_time();
        // None of the records carries a last report sent by the user.
        EXPECT_NE(record.f_msg_task().f_last_report().f_sponsor().f_uid(), int(kUserNumber)) << "not the user's own report";
    }
    EXPECT_EQ(projects, QSet<QString>({"1001", "1002", "1003"}));
    EXPECT_EQ(operations, QSet<int>({1, 2})) << "reminders of own tasks, acknowledgements of received ones";

    // The same kind of create request as the board test, but asked as the user and sent to the
    // whole world.
    fake::Request create = request(CmdCreateTask, {}, kUserNumber);
    pb_req_t_task& wanted = *create.message.mutable_f_task();
    wanted.set_f_prj_id("1002");
    wanted.set_f_task_desc("管廊东段放线");
    wanted.mutable_f_sponsor()->set_f_uin(kUserNumber);
    wanted.mutable_f_sponsor()->set_f_name("王工");
    wanted.add_f_members()->set_f_uin(10005);
    const fake::Reply created = m_world->answer(create);
    // The project's record is pushed first and the user's own record second.
    ASSERT_EQ(created.pushes.size(), 2) << "the project's record and the user's own";
    const pb_im_t_msg own = parsed(created.pushes.at(1)).f_im_msg();
    EXPECT_EQ(own.f_group_id(), "10000_10001");
    // The user's record takes the number after the group's latest.
    EXPECT_EQ(own.f_msg(0).f_msg_seq_id(), info.f_seq() + 1);
    EXPECT_EQ(own.f_msg(0).f_msg_task().f_operate_type(), 1);
    EXPECT_EQ(own.f_msg(0).f_msg_task().f_receiver_uin(0), 10005);
    // The receiver's group gets a record of operate type 2 that is not pushed to the one asking;
    // it is read from the board.
    const std::vector<pb_im_t_msg_item> receiver = m_world->tasks().messages(QStringLiteral("10000_10005"));
    ASSERT_FALSE(receiver.empty());
    EXPECT_EQ(receiver.back().f_msg_task().f_operate_type(), 2);
    EXPECT_EQ(receiver.back().f_msg_task().f_task_desc(), "管廊东段放线");
}

// The sample account service: registered numbers, the demo SMS code, and
// numbers registered during the run.
TEST(SampleAccountService, RegistersAndResetsWithTheDemoCode)
{
    // The service knows one registered number; the handler answers 404 for any request it does not
    // serve.
    SampleAccounts accounts({QStringLiteral("13800010001")});
    TestHttpServer server;
    server.setHandler([&accounts](const TestHttpServer::Request& request) {
        return accounts.answer(request).value_or(TestHttpServer::Reply::withStatus(404));
    });
    DVNHttp http;
    const auto registered = [&](const char* number) {
        return http.get(server.url(QStringLiteral("/account/checkPhone/")), {QString::fromLatin1(number)})
            .value(QStringLiteral("success"))
            .toBool();
    };
    // For sendSms the sequence and code stay empty.
    const auto sms = [&](const char* act, const char* number, const QString& sequence = QString(),
                         const QString& code = QString()) {
        RequestParams params;
        params.put(QStringLiteral("phone"), QString::fromLatin1(number));
        params.put(QStringLiteral("act"), QString::fromLatin1(act));
        params.put(QStringLiteral("seq_id"), sequence);
        params.put(QStringLiteral("verifycode"), code);
        return http.getAsJson(server.url(QStringLiteral("/sms/api/sms/verify_smscode.php")), params);
    };
    // Every account request uses the same password and varies only route, number and code.
    const auto account = [&](const char* route, const char* number, const QString& code) {
        RequestParams params;
        params.put(QStringLiteral("loginname"), QString::fromLatin1(number));
        params.put(QStringLiteral("password"), QStringLiteral("demo2026"));
        params.put(QStringLiteral("verifycode"), code);
        return http.postAsJson(server.url(QStringLiteral("/account/") + QLatin1String(route)), params)
            .value(QStringLiteral("success"))
            .toBool();
    };

    EXPECT_TRUE(registered("13800010001"));
    EXPECT_FALSE(registered("13900020002"));
    // Sign-up fails before any code was sent, even with the demo code.
    EXPECT_FALSE(account("signup.do", "13900020002", SampleAccounts::demoCode())) << "no code sent yet";
    const QJsonObject sent = sms("sendSms", "13900020002");
    EXPECT_EQ(sent.value(QStringLiteral("error")).toInt(-1), 0);
    // sendSms hands back a sequence id in content.seq_id, which every later verification has to
    // send with the code.
    const QString sequence = sent.value(QStringLiteral("content")).toObject().value(QStringLiteral("seq_id")).toString();
    ASSERT_FALSE(sequence.isEmpty());
    // A wrong code with the right sequence fails, and so does the right code with a wrong
    // sequence; only both together pass.
    EXPECT_NE(sms("verifySms", "13900020002", sequence, QStringLiteral("654321")).value(QStringLiteral("error")).toInt(), 0);
    EXPECT_NE(sms("verifySms", "13900020002", sequence + QLatin1Char('9'), SampleAccounts::demoCode())
                  .value(QStringLiteral("error")).toInt(), 0);
    EXPECT_EQ(sms("verifySms", "13900020002", sequence, SampleAccounts::demoCode()).value(QStringLiteral("error")).toInt(-1), 0);
    EXPECT_TRUE(account("signup.do", "13900020002", SampleAccounts::demoCode()));
    EXPECT_TRUE(registered("13900020002"));
    // Signing up a number a second time fails.
    EXPECT_FALSE(account("signup.do", "13900020002", SampleAccounts::demoCode())) << "registered already";

    EXPECT_FALSE(account("modifyPassword.do", "13700030003", SampleAccounts::demoCode())) << "not registered";
    EXPECT_FALSE(account("modifyPassword.do", "13800010001", SampleAccounts::demoCode())) << "no code sent";
    // A password change needs a sent code as well: the number is known, but it fails until sendSms
    // has run.
    sms("sendSms", "13800010001");
    // With a code sent, only the demo code changes the password.
    EXPECT_FALSE(account("modifyPassword.do", "13800010001", QStringLiteral("000000")));
    EXPECT_TRUE(account("modifyPassword.do", "13800010001", SampleAccounts::demoCode()));
}

} // namespace
