#include "CloseActivity.h"

#include "RunningInstance.h"
#include "SingleInstanceNames.h"
#include "AppLog.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// How long the quit waits for the updater to end. Its window closes at once
// unless it is installing, and then it refuses to close anyway.
constexpr int kUpdaterEndWaitMs = 2000;
constexpr int kPollMs = 20;

bool processIsGone(qint64 pid)
{
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Waits on a process descriptor, which also tells of an end that nobody has
// reaped yet. False when the kernel has none to give (the caller polls then).
bool waitOnDescriptor(qint64 pid, bool& ended)
{
#ifdef SYS_pidfd_open
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd < 0) {
        if (errno != ESRCH)
            return false;
        ended = true;
        return true;
    }
    pollfd watched{fd, POLLIN, 0};
    int ready = -1;
    do {
        ready = ::poll(&watched, 1, kUpdaterEndWaitMs);
    } while (ready < 0 && errno == EINTR);
    ::close(fd);
    ended = ready > 0;
    return true;
#else
    Q_UNUSED(pid);
    Q_UNUSED(ended);
    return false;
#endif
}

} // namespace

void closeUpdaterWindow()
{
    const qint64 pid = RunningInstance(SingleInstanceNames::updater()).requestClose();
    if (pid <= 0)
        return;
    // Blocks like a synchronous window message would: no events are handled
    // in between, so nothing of the quitting program runs again meanwhile.
    bool ended = false;
    if (waitOnDescriptor(pid, ended)) {
        if (!ended)
            qCDebug(lcApp) << "the updater did not end within" << kUpdaterEndWaitMs << "ms";
        return;
    }
    QElapsedTimer waited;
    waited.start();
    while (!processIsGone(pid)) {
        if (waited.elapsed() >= kUpdaterEndWaitMs) {
            qCDebug(lcApp) << "the updater did not end within" << kUpdaterEndWaitMs << "ms";
            return;
        }
        QThread::msleep(kPollMs);
    }
}
