// A work report sent without an answer is kept in the user's database until a
// look settles it: sent again after the program started anew, it is looked
// for first and made once. Each start of the program is a process of its own
// (projectstore_creation_child) against the fake backend on 127.0.0.1 in this
// one, which never connects to it itself.
#include "CreationFixtures.h"
#include "ProjectTestEnvironment.h"
#include "TaskFixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

using namespace creationfixtures;

auto* const environment = ::testing::AddGlobalTestEnvironment(new ProjectTestEnvironment);

// Starts the program, sends the user's report on the task and ends: what
// became of it.
QString sendReport(const char* user, const char* task, const char* text)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KX_PROGRAM_DIR"), ProjectTestEnvironment::folder().folder().path());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/projectstore_creation_child"),
                {QString::fromLatin1(user), QString::fromLatin1(task), QString::fromUtf8(text)});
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

} // namespace
