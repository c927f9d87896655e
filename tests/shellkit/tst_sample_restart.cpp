// The demo's backend started again, as scripts/run starts it: a new process
// of fakebackend_server --sample, at the address of the one before, with the
// client of this process connecting to each in turn. A new work report's id
// is one no report has had: not a sample report's, and not one the backend
// gave out in its run before (the program keeps what earlier runs made).
#include "BackendCommands.h"
#include "HXRClient.h"
#include "TempProgramFolder.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <set>
#include <string>

namespace {

const QString kUser = QStringLiteral("10001");
// A sample task with sample reports.
const QString kTask = QStringLiteral("1001_t101");

// One run of the stand-in, ended (SIGTERM) when it goes.
class StandIn
{
public:
    // Starts it on port (0: a free one) and writes the client's configuration
    // into the program folder; the port it listens on, or 0.
    int start(const TempProgramFolder& folder, int port)
    {
        m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/fakebackend_server"));
        m_process.setArguments({QStringLiteral("--sample"), QStringLiteral(KX_SAMPLE_DIR), QStringLiteral("--port"),
                                QString::number(port), QStringLiteral("--program-folder"), folder.path()});
        m_process.start();
        if (!m_process.waitForStarted(5000) || !m_process.waitForReadyRead(10000))
            return 0;
        const QRegularExpressionMatch banner = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"))
                                                   .match(QString::fromUtf8(m_process.readLine()));
        return banner.hasMatch() ? banner.captured(1).toInt() : 0;
    }
    ~StandIn()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
};

// The ids of the task's reports, newest first; none when the read fails.
std::vector<std::string> reportIds(HXRClient& client)
{
    pb_hxr_req_helper request(CmdGetReports);
    request.addArgs_s(kUser);
    request.addArgs_s(kTask);
    request.addArgs_s(1);
    request.addArgs_s(100);
    NetResponse reply;
    std::vector<std::string> ids;
    if (client.send(request, reply, 3000)) {
        for (const pb_prj_t_task_report& report : reply->f_task_details().f_report_list())
            ids.push_back(report.f_report_id());
    }
    return ids;
}

bool addReport(HXRClient& client)
{
    pb_hxr_req_helper request(CmdAddReport);
    pb_req_t_task& task = *request->mutable_f_task();
    task.set_f_task_id(kTask.toStdString());
    pb_req_t_task_report& report = *task.add_f_report_list();
    report.mutable_f_sponsor()->set_f_uin(kUser.toUInt());
    report.set_f_content("ok");
    report.set_f_content_type(1);
    NetResponse reply;
    return client.send(request, reply, 3000);
}

TEST(SampleBackendRestart, ANewReportsIdIsOneNoReportHasHad)
{
    TempProgramFolder folder;
    HXRClient client;
    std::set<std::string> sample, made;
    int port = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        StandIn standIn;
        port = standIn.start(folder, port);
        ASSERT_NE(port, 0) << "the stand-in did not start";
        if (run == 0)
            ASSERT_TRUE(client.open(kUser));
        // The client connects, or connects again, to the new run.
        std::vector<std::string> before;
        ASSERT_TRUE(waitUntil([&] { return !(before = reportIds(client)).empty(); }, 15000));
        sample.insert(before.begin(), before.end());
        ASSERT_TRUE(addReport(client));
        const std::vector<std::string> after = reportIds(client);
        ASSERT_EQ(after.size(), before.size() + 1);
        made.insert(after.front());
    }
    client.close();
    EXPECT_EQ(made.size(), 2u) << "both runs gave out the same id";
    for (const std::string& id : made)
        EXPECT_FALSE(sample.count(id)) << id << " is a sample report's";
}

} // namespace
