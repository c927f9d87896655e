// A work report sent without an answer is kept in the user's database until it
// is settled: sent again after the program started anew, it is looked for
// first and made once, until the work flow has shown it. Each start of the program is a process of its own
// (projectstore_creation_child) against the fake backend on 127.0.0.1 in this
// one, which never connects to it itself.
#include "CreationFixtures.h"
#include "ProjectTestEnvironment.h"
#include "TaskFixtures.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <csignal>
#include <string>
#include <vector>
#include <sys/types.h>

namespace {

using namespace creationfixtures;

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

// Starts the program (projectstore_creation_child) with those arguments.
void startProgram(QProcess& child, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX_PROGRAM_DIR"), ProjectTestEnvironment::folder().folder().path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/projectstore_creation_child"), arguments);
}

// Starts the program, shows the task's work flow, sends the user's report on
// the task (none: sends nothing) and ends: what became of it.
QString sendReport(const char* user, const char* task, const char* text)
{
    QProcess child;
    QStringList arguments{QString::fromLatin1(user), QString::fromLatin1(task)};
    if (text)
        arguments << QString::fromUtf8(text);
    startProgram(child, arguments);
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        return QStringLiteral("(did not end)");
    }
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return QStringLiteral("(ended with %1)").arg(child.exitCode());
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
}

QString unsettledIn(const char* user)
{
    return sqliteValue(ProjectTestEnvironment::database(QString::fromLatin1(user)),
                       QStringLiteral("SELECT count(*) FROM tb_unsettled_creations"));
}

// One start of the program and what the backend does meanwhile: the program
// shows the work flow and sends the report, which the backend makes and
// answers, makes but answers unreadably (its reads of the task's reports, the
// work flow's and the look's right after, fail as well), or loses without a
// readable word; or the work flow's read fails, so the report is sent before
// it is shown again; or the program only shows the work flow.
enum class Start { Answers, AnswersUnreadably, LosesIt, SentBeforeFlowShown, OnlyShowsFlow };

// A work report the program sent without an answer is kept until it is
// settled, across restarts. Sent again after the program started anew before
// the work flow showed it, it is looked for first: carried out, it is found
// and not sent again; lost, it is sent again, and the equal one the user had
// made on purpose before (which the work flow showed) is not taken for it.
// Once the work flow has shown it, it is settled (its row goes), and the same
// text sent after is a new report. The database is read from outside after
// each start.
TEST(CreationRestart, AReportSentAgainAfterARestartIsLookedForFirstUntilTheWorkFlowShowsIt)
{
    CreationBoards boards;
    boards.install(backend());
    const struct
    {
        const char* what;
        const char* task;
        std::vector<Start> starts;
        size_t made;
        int sent;
    } cases[] = {
        {"carried out without a readable answer, sent again before it was shown", "T-1",
         {Start::AnswersUnreadably, Start::SentBeforeFlowShown}, 1, 1},
        {"carried out without a readable answer, shown, then the same text sent", "T-3",
         {Start::AnswersUnreadably, Start::OnlyShowsFlow, Start::Answers}, 2, 2},
        {"lost after an equal one was made", "T-2", {Start::Answers, Start::LosesIt, Start::Answers}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pb_prj_t_task_details task;
        *task.mutable_f_task() = taskfixtures::serverTask(c.task, "P-1");
        boards.tasks.addTask(task);
        backend().clear();
        for (const Start start : c.starts) {
            const char* outcome = "Made";
            const char* text = "今日完成 80%";
            switch (start) {
            case Start::Answers:
                break;
            case Start::AnswersUnreadably:
                boards.carryOutUnreadably(CmdAddReport);
                for (int read = 0; read < 2; ++read)
                    backend().queueReply(CmdGetReports, fake::Reply::code(1));
                outcome = "Unknown";
                break;
            case Start::LosesIt:
                backend().setReply(CmdAddReport, unreadable());
                outcome = "Unknown";
                break;
            case Start::SentBeforeFlowShown:
                backend().queueReply(CmdGetReports, fake::Reply::code(1));
                break;
            case Start::OnlyShowsFlow:
                text = nullptr;
                outcome = "Shown";
                break;
            }
            EXPECT_EQ(sendReport("10001", c.task, text), QString::fromLatin1(outcome));
            EXPECT_EQ(unsettledIn("10001"), QString::fromLatin1(std::string(outcome) == "Unknown" ? "1" : "0"));
            boards.carryOutUnreadably(-1);
            backend().clearReply(CmdAddReport);
        }
        EXPECT_EQ(boards.tasks.reports(QString::fromLatin1(c.task)).size(), c.made);
        EXPECT_EQ(backend().requests(CmdAddReport).size(), c.sent);
    }
    backend().setHandler(nullptr);
}

// One start of the program that sends its reports one at a time, each when
// the test says so, and stays until it is stopped: its database can be read
// from outside between the steps, and the program killed where it stands.
class SteppedProgram
{
public:
    SteppedProgram(const char* user, const char* task, const QStringList& texts)
    {
        startProgram(m_child, QStringList{QStringLiteral("--wait"), QString::fromLatin1(user), QString::fromLatin1(task)}
                                  + texts);
    }
    ~SteppedProgram()
    {
        if (m_child.state() != QProcess::NotRunning) {
            m_child.kill();
            m_child.waitForFinished();
        }
    }

    // What became of the report it sent last ("" when it said nothing in time).
    QString outcome()
    {
        while (!m_child.canReadLine()) {
            if (!m_child.waitForReadyRead(60000))
                return QString();
        }
        return QString::fromUtf8(m_child.readLine()).trimmed();
    }
    // Sends the next report (signs out after the last one).
    void next() { m_child.write("\n"); }
    // Ends it with the signal; whether it ended normally.
    bool stop(int signal)
    {
        ::kill(pid_t(m_child.processId()), signal);
        if (!m_child.waitForFinished(60000))
            return false;
        return signal == SIGKILL || (m_child.exitStatus() == QProcess::NormalExit && m_child.exitCode() == 0);
    }

private:
    QProcess m_child;
};

// The texts of the reports the user's database keeps unsettled, each request
// read back from the file by the reports' texts it holds.
QStringList unsettledTextsIn(const char* user, const QStringList& texts)
{
    QStringList kept;
    for (const QString& row : sqliteRows(ProjectTestEnvironment::database(QString::fromLatin1(user)),
                                         QStringLiteral("SELECT request FROM tb_unsettled_creations"))) {
        const QByteArray request = QByteArray::fromBase64(row.toLatin1());
        for (const QString& text : texts) {
            if (request.contains(text.toUtf8()))
                kept << text;
        }
    }
    return kept;
}

// A settlement and the unanswered report after it reach the database file as
// the program makes them: read from outside right away, the settled report is
// gone and the unanswered one is there, and so they stay after the program is
// killed or ended. Started anew, the program looks for the unanswered report
// before it sends it again (the work flow could not show it first), and the
// backend makes it once.
TEST(CreationRestart, WhatASettlementLeavesIsInTheFileAtOnce)
{
    CreationBoards boards;
    boards.install(backend());
    const QString first = QStringLiteral("今日完成 80%");
    const QString second = QStringLiteral("今日完成 90%");
    const QStringList texts{first, second};
    // The backend carries the report out but answers it unreadably, and the
    // look right after cannot be read either.
    const auto answerUnreadably = [&boards] {
        boards.carryOutUnreadably(CmdAddReport);
        backend().queueReply(CmdGetReports, fake::Reply::code(1));
    };
    // The work flow a start shows first cannot be read: a report it sends
    // again is sent before the user could see what became of it.
    const auto flowUnread = [] { backend().queueReply(CmdGetReports, fake::Reply::code(1)); };
    const struct
    {
        const char* what;
        const char* task;
        int signal;
    } cases[] = {
        {"killed", "T-killed", SIGKILL},
        {"ended", "T-ended", SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pb_prj_t_task_details task;
        *task.mutable_f_task() = taskfixtures::serverTask(c.task, "P-1");
        boards.tasks.addTask(task);
        backend().clear();
        const auto stored = [&](const QString& text) {
            size_t count = 0;
            for (const pb_prj_t_task_report& report : boards.tasks.reports(QString::fromLatin1(c.task)))
                count += QString::fromStdString(report.f_content()) == text;
            return count;
        };

        // The first start: the first report goes unanswered.
        {
            flowUnread();
            answerUnreadably();
            SteppedProgram program("10001", c.task, {first});
            EXPECT_EQ(program.outcome(), QStringLiteral("Unknown"));
            EXPECT_EQ(unsettledTextsIn("10001", texts), QStringList{first});
            EXPECT_TRUE(program.stop(SIGTERM));
            boards.carryOutUnreadably(-1);
            EXPECT_EQ(unsettledTextsIn("10001", texts), QStringList{first});
        }
        // The second: the first is sent again before the work flow shows it
        // and found, then the second goes unanswered; the program is stopped
        // where it stands.
        {
            flowUnread();
            SteppedProgram program("10001", c.task, {first, second});
            EXPECT_EQ(program.outcome(), QStringLiteral("Made"));
            EXPECT_EQ(unsettledTextsIn("10001", texts), QStringList()) << "the settled report is still kept";
            answerUnreadably();
            program.next();
            EXPECT_EQ(program.outcome(), QStringLiteral("Unknown"));
            EXPECT_EQ(unsettledTextsIn("10001", texts), QStringList{second}) << "the unanswered report is not kept";
            EXPECT_TRUE(program.stop(c.signal));
            boards.carryOutUnreadably(-1);
            EXPECT_EQ(unsettledTextsIn("10001", texts), QStringList{second});
        }
        // The third: the second is sent again before the work flow shows it,
        // found, not made twice.
        flowUnread();
        EXPECT_EQ(sendReport("10001", c.task, second.toUtf8().constData()), QStringLiteral("Made"));
        EXPECT_EQ(unsettledTextsIn("10001", texts), QStringList());
        EXPECT_EQ(stored(first), 1u);
        EXPECT_EQ(stored(second), 1u);
        EXPECT_EQ(backend().requests(CmdAddReport).size(), 2);
    }
    backend().setHandler(nullptr);
}

// The program is killed while it waits for the answer to a report (the window
// stays frozen that long, and the user ends it): the backend has carried it
// out and its answer is late, or the request never reached it (lost on the
// way, or the program died before it went out). Started anew, the program
// looks for the report before it sends it again (the work flow could not show
// it first): made once, neither twice nor dropped.
TEST(CreationRestart, AReportWhoseAnswerTheProgramDidNotLiveToSeeIsLookedForFirst)
{
    CreationBoards boards;
    boards.install(backend());
    const struct
    {
        const char* what;
        const char* task;
        bool carriedOut;
        int sent;
    } cases[] = {
        {"carried out, its answer late", "T-waited", true, 1},
        {"lost on the way", "T-lost", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pb_prj_t_task_details task;
        *task.mutable_f_task() = taskfixtures::serverTask(c.task, "P-1");
        boards.tasks.addTask(task);
        backend().clear();
        const char* const text = "今日完成 70%";
        {
            if (c.carriedOut)
                backend().delayAnswers(CmdAddReport, 60000);
            else
                backend().setReply(CmdAddReport, fake::Reply::of(fake::Reply::Kind::Silence));
            SteppedProgram program("10001", c.task, {QString::fromUtf8(text)});
            ASSERT_TRUE(waitUntil([] { return backend().requests(CmdAddReport).size() == 1; }, 30000));
            EXPECT_EQ(unsettledIn("10001"), QStringLiteral("1"));
            EXPECT_TRUE(program.stop(SIGKILL));
            backend().delayAnswers(CmdAddReport, 0);
            backend().clearReply(CmdAddReport);
        }
        EXPECT_EQ(unsettledIn("10001"), QStringLiteral("1"));
        backend().queueReply(CmdGetReports, fake::Reply::code(1));
        EXPECT_EQ(sendReport("10001", c.task, text), QStringLiteral("Made"));
        EXPECT_EQ(unsettledIn("10001"), QStringLiteral("0"));
        EXPECT_EQ(boards.tasks.reports(QString::fromLatin1(c.task)).size(), 1u);
        EXPECT_EQ(backend().requests(CmdAddReport).size(), c.sent);
    }
    backend().setHandler(nullptr);
}

} // namespace
