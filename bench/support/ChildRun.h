#pragma once

// What a benchmark that measures in fresh processes (itself started again
// with --child=...) shares between the measuring child and its parent: the
// child's figures, one line "result <name>=<value> ..." on its standard
// output; a watch that ends a child holding more resident memory or running
// longer than its case may, so that no run of a costly case takes the
// machine down (its figures then name the limit that ended it); and the
// parent's run of a child. Header only, Qt Core; a program that includes it
// has tests/support among its include folders (ProcessMemory.h).

#include "ProcessMemory.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace kxbench {

using ChildFigures = QMap<QByteArray, QByteArray>;

// The names and values of the last "result" line of a child's output; empty
// when it printed none.
inline ChildFigures childFigures(const QByteArray& output)
{
    ChildFigures figures;
    for (const QByteArray& line : output.split('\n')) {
        if (!line.startsWith("result "))
            continue;
        figures.clear();
        for (const QByteArray& pair : line.mid(7).split(' ')) {
            const int equals = pair.indexOf('=');
            if (equals > 0)
                figures.insert(pair.left(equals), pair.mid(equals + 1));
        }
    }
    return figures;
}

// Watches the child from a thread of its own, which looks every 10 ms: it
// calls stop("memory") as soon as the process holds more than capKib
// resident, or stop("deadline") once deadlineMs have passed since the watch
// began or last began again. stop prints the child's figures and ends the
// process; it does not return. The watch lasts as long as the process.
class ChildWatch
{
public:
    ChildWatch(long capKib, qint64 deadlineMs, std::function<void(const char* limit)> stop)
        : m_began(std::make_shared<std::atomic<qint64>>(nowMs()))
    {
        std::thread([capKib, deadlineMs, began = m_began, stop = std::move(stop)] {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (kxtest::residentKib() > capKib)
                    stop("memory");
                if (nowMs() - began->load() > deadlineMs)
                    stop("deadline");
            }
        }).detach();
    }

    // Gives what the child measures next deadlineMs of its own.
    void beginAgain() { m_began->store(nowMs()); }

private:
    static qint64 nowMs()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    std::shared_ptr<std::atomic<qint64>> m_began;
};

// How a child ended.
enum class ChildEnding { Exited, Died, Killed, NotStarted };

inline const char* childEndingName(ChildEnding ending)
{
    switch (ending) {
    case ChildEnding::Exited:
        return "exited";
    case ChildEnding::Died:
        return "died";
    case ChildEnding::Killed:
        return "killed";
    case ChildEnding::NotStarted:
        return "not started";
    }
    return "";
}

struct ChildRun
{
    // Empty when the child printed none.
    ChildFigures figures;
    ChildEnding ending = ChildEnding::Exited;
};

// How long a parent waits for a child beyond the child's own deadline (for
// its start, what it does before its watch begins, and its end).
constexpr qint64 kChildSlackMs = 60000;

// Runs this program again with arguments in environment, its standard error
// appended to the file logPath after a line naming the arguments, and waits
// for it to end: at most deadlineMs (the child's own deadline) and
// kChildSlackMs more, after which it is killed and waited for.
inline ChildRun runChild(const QStringList& arguments, const QProcessEnvironment& environment, qint64 deadlineMs,
                         const QString& logPath)
{
    QFile log(logPath);
    if (log.open(QIODevice::Append))
        log.write("== " + arguments.join(QLatin1Char(' ')).toUtf8() + '\n');
    log.close();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(logPath, QIODevice::Append);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    ChildRun run;
    if (!process.waitForStarted(-1)) {
        run.ending = ChildEnding::NotStarted;
        return run;
    }
    if (!process.waitForFinished(int(deadlineMs + kChildSlackMs))) {
        process.kill();
        process.waitForFinished(-1);
        run.ending = ChildEnding::Killed;
    } else if (process.exitStatus() == QProcess::CrashExit) {
        run.ending = ChildEnding::Died;
    }
    run.figures = childFigures(process.readAllStandardOutput());
    return run;
}

} // namespace kxbench
