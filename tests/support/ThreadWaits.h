#pragma once

#include <QByteArray>
#include <QFile>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

// Whether another thread of this process has reached a wait: a test that must
// know a thread is blocked on a lock, a wait condition or a semaphore before
// it goes on asks this (through waitUntil), instead of sleeping until the
// thread is probably there.

// The kernel's id of the calling thread, for threadWaitsOnLock().
inline pid_t currentThreadId()
{
    return static_cast<pid_t>(::syscall(SYS_gettid));
}

// True while the thread sleeps in a futex wait, the kernel call under every
// mutex, wait condition and semaphore that has to block; false while it runs
// or is in any other call.
inline bool threadWaitsOnLock(pid_t thread)
{
    const QByteArray task = "/proc/self/task/" + QByteArray::number(thread);
    QFile stat(QString::fromLatin1(task + "/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // "<tid> (<name>) <state> ...": the name may hold spaces and parentheses.
    const QByteArray fields = stat.readAll();
    const int nameEnd = fields.lastIndexOf(')');
    if (nameEnd < 0 || nameEnd + 2 >= fields.size() || fields.at(nameEnd + 2) != 'S')
        return false;
    QFile call(QString::fromLatin1(task + "/syscall"));
    if (!call.open(QIODevice::ReadOnly))
        return false;
    // "<number> <arguments...>" while in a call, "running" otherwise.
    const QByteArray number = call.readAll().split(' ').value(0).trimmed();
    bool isNumber = false;
    return number.toLong(&isNumber) == SYS_futex && isNumber;
}
