#pragma once

// What a benchmark that measures in fresh processes (itself started again
// with --child=...) shares between the measuring child and its parent: the
// child's figures, one line "result <name>=<value> ..." on its standard
// output, and a watch that ends a child holding more resident memory or
// running longer than its case may, so that no run of a costly case takes the
// machine down (its figures then name the limit that ended it). Header only,
// Qt Core; a program that includes it has tests/support among its include
// folders (ProcessMemory.h).

#include "ProcessMemory.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>

#include <chrono>
#include <functional>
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

// Starts a thread of the child's own that calls stop("memory") as soon as
// the process holds more than capKib resident, or stop("deadline") once
// deadlineMs have passed since this call. stop prints the child's figures and
// ends the process; it does not return. The thread looks every 10 ms.
inline void watchChild(long capKib, qint64 deadlineMs, std::function<void(const char* limit)> stop)
{
    QElapsedTimer clock;
    clock.start();
    std::thread([capKib, deadlineMs, clock, stop] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (kxtest::residentKib() > capKib)
                stop("memory");
            if (clock.elapsed() > deadlineMs)
                stop("deadline");
        }
    }).detach();
}

} // namespace kxbench
