#pragma once

#include <QtTest/qtestsystem.h>

#include <functional>

// Runs the calling thread's event loop until condition() holds or timeoutMs
// has passed, and says whether it holds. The condition is checked after each
// round of events and at least every 10 ms, so a wait ends as soon as what it
// waits for has happened; the timeout only bounds a failing test.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}
