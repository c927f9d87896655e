// The bridge from Qt's messages to the log files: levels, the source prefix,
// and messages before the log starts and after it has been shut down.
#include "Startup/AppLogging.h"

#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMessageLogContext>

#include <glog/logging.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

// Every record glog writes while it is attached.
class RecordSink : public google::LogSink
{
public:
    struct Record
    {
        google::LogSeverity severity;
        std::string text;
    };

    RecordSink() { google::AddLogSink(this); }
    ~RecordSink() override { google::RemoveLogSink(this); }

    void send(google::LogSeverity severity, const char*, const char*, int, const google::LogMessageTime&,
              const char* message, size_t length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back({severity, std::string(message, length)});
    }

    std::vector<Record> records()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_records;
    }

private:
    std::mutex m_mutex;
    std::vector<Record> m_records;
};

// The contents of the log folder's files whose names contain part.
QByteArray logFiles(const QString& folder, const QString& part)
{
    QByteArray all;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        if (!file.fileName().contains(part) || file.isSymLink())
            continue;
        QFile log(file.filePath());
        if (log.open(QIODevice::ReadOnly))
            all += log.readAll();
    }
    return all;
}

TEST(AppLogging, RoutesEveryQtMessageIntoTheLogFiles)
{
    TempProgramFolder folder;
    QDir(folder.filePath("log")).removeRecursively();

    // Before the log starts nothing is written to files, and nothing breaks.
    qtMessageToLog(QtWarningMsg, QMessageLogContext("early.cpp", 1, "f", "kx"), QStringLiteral("said before the log began"));

    initLogging();
    ASSERT_TRUE(QDir(folder.filePath("log")).exists()) << "the log folder is made";
    {
        RecordSink sink;
        struct Case
        {
            QtMsgType type;
            const char* file;
            int severity;
            const char* text;
        };
        const Case cases[] = {
            {QtWarningMsg, "page", google::GLOG_WARNING, "[page 12]x"},
            {QtDebugMsg, "page", google::GLOG_ERROR, "[page 12]x"},
            {QtCriticalMsg, "page", google::GLOG_INFO, "[page 12]x"},
            {QtWarningMsg, nullptr, google::GLOG_WARNING, "x"},
            {QtWarningMsg, "", google::GLOG_WARNING, "x"},
        };
        for (const Case& c : cases)
            qtMessageToLog(c.type, QMessageLogContext(c.file, 12, "function", "kx.test"), QStringLiteral("x"));
        // Info messages are not written.
        qtMessageToLog(QtInfoMsg, QMessageLogContext("page", 12, "function", "kx.test"), QStringLiteral("info"));

        const std::vector<RecordSink::Record> records = sink.records();
        ASSERT_EQ(records.size(), std::size(cases));
        for (size_t i = 0; i < records.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(records[i].severity, cases[i].severity);
            EXPECT_EQ(records[i].text, cases[i].text);
        }
    }

    // A real message, with its real source position, in UTF-8.
    const int line = __LINE__ + 1;
    qWarning("日志 %d", 42);
    google::FlushLogFiles(google::GLOG_INFO);
    const QByteArray expected = "[" + QByteArray(__FILE__) + " " + QByteArray::number(line) + "]" + QStringLiteral("日志 42").toUtf8();
    const QByteArray written = logFiles(folder.filePath("log"), QStringLiteral("Kexon."));
    EXPECT_TRUE(written.contains(expected)) << written.toStdString();
    EXPECT_FALSE(written.contains("said before the log began"));
    // The records name the user's projects and contacts: no other user reads them.
    for (const QFileInfo& file : QDir(folder.filePath("log")).entryInfoList(QDir::Files)) {
        if (!file.isSymLink())
            EXPECT_EQ(file.permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)
                << file.fileName().toStdString();
    }

    shutdownLogging();
    // After the shutdown messages go to the standard error stream only.
    qWarning("said after the log ended");
    qtMessageToLog(QtDebugMsg, QMessageLogContext("late.cpp", 3, "f", "kx"), QStringLiteral("also said after the log ended"));
    EXPECT_FALSE(logFiles(folder.filePath("log"), QStringLiteral("Kexon.")).contains("after the log ended"));
}

} // namespace
