#include "StopSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler only writes a byte; the event loop reads it.
int stopPipe[2] = {-1, -1};
std::atomic<bool> stopTaken{false};

void onStopSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    // The socket does not block: when it is full, a stop is on its way anyway.
    (void)::write(stopPipe[1], &byte, 1);
    errno = savedErrno;
}

void takeStop(QSocketNotifier* notifier)
{
    char bytes[16];
    while (::read(notifier->socket(), bytes, sizeof bytes) > 0) {
    }
    stopTaken = true;
    QCoreApplication::quit();
}

} // namespace

bool quitOnStopSignals(QCoreApplication& application)
{
    if (stopPipe[0] >= 0
        || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, stopPipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [notifier] { takeStop(notifier); });
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

bool stopSignalCame()
{
    return stopTaken;
}
