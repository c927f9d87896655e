/*
 * Waits for a process to end, or for a deadline, and emits finished exactly once per watch: true
 * when the process is gone, false on timeout. watch() prefers a Linux process descriptor watched
 * by a QSocketNotifier, and falls back to polling kill(pid, 0) every 25 ms when the kernel gives
 * none. A generation counter keeps a queued report from an earlier watch() from ending a later
 * one. stop() frees the timers, notifier and descriptor before each new watch, after the report
 * and on destruction.
 */
#include "ProcessEndWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kPollIntervalMs = 25;

// A descriptor that becomes readable when the process ends; -1 with errno set
// when there is none.
int openProcessDescriptor(qint64 pid)
{
#ifdef SYS_pidfd_open
    return int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#else
    errno = ENOSYS;
    return -1;
#endif
}

} // namespace

ProcessEndWatch::ProcessEndWatch(QObject* parent)
    : QObject(parent)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { report(false); });
    m_poll.setInterval(kPollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (processIsGone())
            report(true);
    });
}

ProcessEndWatch::~ProcessEndWatch()
{
    stop();
}

void ProcessEndWatch::watch(qint64 pid, int timeoutMs)
{
    stop();
    m_pid = pid;
    m_active = true;
    // Each watch gets a fresh number; a zero-delay report queued by an earlier watch sees a newer
    // m_generation and does nothing.
    const quint64 generation = ++m_generation;
    const auto reportGone = [this, generation] {
        if (generation == m_generation)
            report(true);
    };
    // No real process to watch: reported as ended on the next event loop turn, so finished always
    // comes after watch() has returned.
    if (pid <= 0) {
        QTimer::singleShot(0, this, reportGone);
        return;
    }
    m_processFd = openProcessDescriptor(pid);
    if (m_processFd >= 0) {
        m_notifier = new QSocketNotifier(m_processFd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, reportGone);
    } else if (errno == ESRCH) {
        QTimer::singleShot(0, this, reportGone);
        return;
    } else {
        m_poll.start();
    }
    m_deadline.start(timeoutMs);
}

bool ProcessEndWatch::processIsGone() const
{
    // Signal 0 only checks existence; EPERM means the process exists under another user, so only
    // ESRCH counts as gone.
    return ::kill(pid_t(m_pid), 0) != 0 && errno == ESRCH;
}

void ProcessEndWatch::report(bool ended)
{
    // The deadline, the poll and the notifier can all fire; only the first one reports.
    if (!m_active)
        return; // already reported
    stop();
    emit finished(ended);
}

void ProcessEndWatch::stop()
{
    m_active = false;
    m_deadline.stop();
    m_poll.stop();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_processFd >= 0) {
        ::close(m_processFd);
        m_processFd = -1;
    }
}
