#pragma once

#include <QString>
#include <QtGlobal>

class QMessageLogContext;

// The program's log files: every Qt message of the process (all libraries log
// through Qt's message logger) goes into glog's files below the program
// folder's "log", named after the program "Kexon". Failures are written as
// debug messages and notable events as critical ones, so the levels map:
// debug -> ERROR, warning -> WARNING, critical -> INFO, fatal -> FATAL.

// Makes "log" when it is missing, starts glog there and installs
// qtMessageToLog() as the message handler (once; the handler stays).
void initLogging();

// Flushes and closes the log files. Messages after this go to the standard
// error stream, as they do before initLogging().
void shutdownLogging();

// The message handler. Safe on any thread, also before glog starts and after
// it has been shut down. Text is written in UTF-8, after "[<file> <line>]"
// when the message names its source file.
void qtMessageToLog(QtMsgType type, const QMessageLogContext& context, const QString& text);

// Shuts the log down when it leaves the scope of main(), after everything
// declared after it is gone.
class LogShutdownGuard
{
public:
    LogShutdownGuard() = default;
    ~LogShutdownGuard()
    {
        if (!m_dismissed)
            shutdownLogging();
    }

    LogShutdownGuard(const LogShutdownGuard&) = delete;
    LogShutdownGuard& operator=(const LogShutdownGuard&) = delete;

private:
    bool m_dismissed = false;
};
