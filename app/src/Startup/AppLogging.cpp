#include "Startup/AppLogging.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QMessageLogContext>

#include <glog/logging.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <shared_mutex>

namespace {

// Writers hold it shared while they write; shutting glog down holds it alone,
// so no record is half-written into files being closed. Never destroyed:
// messages can still come from static destructors at exit.
std::shared_mutex& logGate()
{
    static auto* gate = new std::shared_mutex;
    return *gate;
}

bool g_glogRunning = false; // guarded by logGate()

// glog severity of a Qt message type; -1 for types that are not written.
// The mapping is turned round on purpose: every library of this program
// reports a failure as a debug message and a notable event as a critical one,
// so failures are filed as ERROR records, where people reading the logs look
// for trouble, and notable events as INFO. Keep it so; a library that logged
// a failure as a warning or a critical message would hide it.
int severityOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return google::GLOG_ERROR;
    case QtWarningMsg: return google::GLOG_WARNING;
    case QtCriticalMsg: return google::GLOG_INFO;
    case QtFatalMsg: return google::GLOG_FATAL;
    default: return -1;
    }
}

QByteArray recordText(const QMessageLogContext& context, const QString& text)
{
    if (!context.file || !*context.file)
        return text.toUtf8();
    return "[" + QByteArray(context.file) + ' ' + QByteArray::number(context.line) + ']' + text.toUtf8();
}

} // namespace

void initLogging()
{
    {
        std::unique_lock<std::shared_mutex> lock(logGate());
        if (g_glogRunning)
            return;
        const QString folder = ProgramFolder::path() + QStringLiteral("/log");
        QDir().mkpath(folder);
        FLAGS_log_dir = QFile::encodeName(folder).toStdString();
        // The records name the user's projects, contacts and files.
        FLAGS_logfile_mode = 0600;
        google::InitGoogleLogging("Kexon");
        g_glogRunning = true;
    }
    qInstallMessageHandler(qtMessageToLog);
}

void shutdownLogging()
{
    std::unique_lock<std::shared_mutex> lock(logGate());
    if (!g_glogRunning)
        return;
    g_glogRunning = false;
    google::ShutdownGoogleLogging();
}

void qtMessageToLog(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const int severity = severityOf(type);
    if (severity < 0)
        return;
    const QByteArray record = recordText(context, text);
    std::shared_lock<std::shared_mutex> lock(logGate());
    if (!g_glogRunning) {
        static const char kLetters[] = "IWEF";
        std::fprintf(stderr, "%c %s\n", kLetters[severity], record.constData());
        std::fflush(stderr);
        if (severity == google::GLOG_FATAL)
            std::abort();
        return;
    }
    // A FATAL record ends the process inside glog.
    google::LogMessage(__FILE__, __LINE__, severity).stream() << record.constData();
}
