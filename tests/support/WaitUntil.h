#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QtTest/qtestsystem.h>

#include <functional>
#include <memory>

// The two ways a test waits. Both run the calling thread's event loop (posted
// events, timers, deferred deletes) and sleep between rounds instead of
// spinning.

// Runs the event loop until condition() holds or timeoutMs has passed, and
// says whether it holds. The condition is checked after each round of events
// and at least every 10 ms, so a wait ends as soon as what it waits for has
// happened; the timeout only bounds a failing test.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// A condition for waitUntil: true once the events posted to the application's
// thread (the tests' own) before this call have been delivered. Posted events are delivered in
// order, so this is how a test waits for the queued calls, layout requests and
// repaints that what it just did has posted (a click's queued slot, the
// layout of a window just shown before it is grabbed).
inline std::function<bool()> queuedEventsHaveRun()
{
    auto ran = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(QCoreApplication::instance(), [ran] { *ran = true; }, Qt::QueuedConnection);
    return [ran] { return *ran; };
}

// Runs the event loop for windowMs and says whether happened() stayed false
// all that time: for a test that something must not happen (a request not
// sent, a sound not played, a window not shown), or not happen again. It
// takes the whole window when the test passes, so keep the window short:
// long enough for what would go wrong (a queued call, a timer that must not
// fire), no longer.
inline bool nothingHappens(const std::function<bool()>& happened, int windowMs)
{
    return !QTest::qWaitFor(happened, windowMs);
}
