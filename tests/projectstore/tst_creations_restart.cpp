// A work report sent without an answer is kept in the user's database until a
// look settles it: sent again after the program started anew, it is looked
// for first and made once. Each start of the program is a process of its own
// (projectstore_creation_child) against the fake backend on 127.0.0.1 in this
// one, which never connects to it itself.
#include "CreationFixtures.h"
#include "ProjectTestEnvironment.h"
#include "TaskFixtures.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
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

// Starts the program, sends the user's report on the task and ends: what
// became of it.
QString sendReport(const char* user, const char* task, const char* text)
{
    QProcess child;
    startProgram(child, {QString::fromLatin1(user), QString::fromLatin1(task), QString::fromUtf8(text)});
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

// What happens to the report the program sends as it starts: the backend
// makes it and answers, makes it but answers unreadably (its reads of the
// task's reports, the work flow's and the look's right after, fail as well),
// or loses it without a readable word.
enum class Backend { Answers, AnswersUnreadably, LosesIt };

// A work report the program sent without an answer is found or not found
// after it started anew, and made once: carried out, it is found and not sent
// again; lost, it is sent again, and the equal one the user had made on
// purpose before (which the work flow showed) is not taken for it. The look
// that settles it leaves nothing kept.
TEST(CreationRestart, AReportSentAgainAfterARestartIsLookedForFirst)
{
    CreationBoards boards;
    boards.install(backend());
    const struct
    {
        const char* what;
        const char* task;
        std::vector<Backend> starts; // one start of the program each
        size_t made;
        int sent;
    } cases[] = {
        {"carried out without a readable answer", "T-1", {Backend::AnswersUnreadably, Backend::Answers}, 1, 1},
        {"lost after an equal one was made", "T-2", {Backend::Answers, Backend::LosesIt, Backend::Answers}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pb_prj_t_task_details task;
        *task.mutable_f_task() = taskfixtures::serverTask(c.task, "P-1");
        boards.tasks.addTask(task);
        backend().clear();
        for (const Backend start : c.starts) {
            if (start == Backend::AnswersUnreadably) {
                boards.carryOutUnreadably(CmdAddReport);
                for (int read = 0; read < 2; ++read)
                    backend().queueReply(CmdGetReports, fake::Reply::code(1));
            } else if (start == Backend::LosesIt) {
                backend().setReply(CmdAddReport, unreadable());
            }
            const bool answers = start == Backend::Answers;
            EXPECT_EQ(sendReport("10001", c.task, "今日完成 80%"), QString::fromLatin1(answers ? "Made" : "Unknown"));
            EXPECT_EQ(unsettledIn("10001"), QString::fromLatin1(answers ? "0" : "1"));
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
// before it sends it again, and the backend makes it once.
TEST(CreationRestart, WhatASettlementLeavesIsInTheFileAtOnce)
{
    CreationBoards boards;
    boards.install(backend());
    const QString first = QStringLiteral("今日完成 80%");
    const QString second = QStringLiteral("今日完成 90%");
    const QStringList texts{first, second};
    // The backend carries the report out but its answer, and its reads of the
    // task's reports (the work flow's and the look's right after), cannot be
    // read.
    const auto answerUnreadably = [&boards] {
        boards.carryOutUnreadably(CmdAddReport);
        for (int read = 0; read < 2; ++read)
            backend().queueReply(CmdGetReports, fake::Reply::code(1));
    };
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
            answerUnreadably();
            SteppedProgram program("10001", c.task, {first});
            EXPECT_EQ(program.outcome(), QStringLiteral("Unknown"));
            EXPECT_EQ(unsettledTextsIn("10001", texts), QStringList{first});
            EXPECT_TRUE(program.stop(SIGTERM));
            boards.carryOutUnreadably(-1);
            EXPECT_EQ(unsettledTextsIn("10001", texts), QStringList{first});
        }
        // The second: the first is sent again and found, then the second goes
        // unanswered; the program is stopped where it stands.
        {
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
        // The third: the second is sent again, found, not made twice.
        EXPECT_EQ(sendReport("10001", c.task, second.toUtf8().constData()), QStringLiteral("Made"));
        EXPECT_EQ(unsettledTextsIn("10001", texts), QStringList());
        EXPECT_EQ(stored(first), 1u);
        EXPECT_EQ(stored(second), 1u);
        EXPECT_EQ(backend().requests(CmdAddReport).size(), 2);
    }
    backend().setHandler(nullptr);
}

} // namespace
