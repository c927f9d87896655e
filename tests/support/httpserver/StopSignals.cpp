/*
 * Turns SIGINT and SIGTERM into a quit of the Qt event loop through a self-pipe. The signal
 * handler only writes one byte to a socket pair, and a QSocketNotifier watching the other end
 * calls quit on the application's thread, outside the handler.
 */
#include "StopSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler only writes a byte; the event loop reads it.
int stopPipe[2] = {-1, -1};

void onStopSignal(int)
{
    // write is async-signal-safe. Its result is dropped because a handler can do nothing useful
    // with a failure.
    const char byte = 1;
    (void)::write(stopPipe[1], &byte, 1);
}

} // namespace

bool quitOnStopSignals(QCoreApplication& application)
{
    // A second call returns false because the pair already exists. The notifier is a child of the
    // application and goes with it.
    if (stopPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, stopPipe) != 0)
        return false;
    auto* notifier = new QSocketNotifier(stopPipe[0], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}
