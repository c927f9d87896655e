#pragma once

#include "CloudDocServiceGlobal.h"

#include <QtGlobal>

// How long one request to the object store may take. A request ends with a
// time-out when it has not connected within connectMs, when it moves fewer
// than one byte a second for stallSeconds, or when its whole time passes
// wholeMs() of the bytes it sends and expects back: a store that answers a
// byte now and then cannot hold an upload (and whoever waits for it) longer.
// One value for the process, read by each client when it is made; tests
// shorten it.
struct CLOUDDOC_TEST_EXPORT RequestTimeLimits
{
    int connectMs = 15000;
    int stallSeconds = 30;
    int wholeBaseMs = 20000;
    int minBytesPerSecond = 4096;

    qint64 wholeMs(qint64 bytes) const { return wholeBaseMs + bytes * 1000 / qMax(1, minBytesPerSecond); }

    static RequestTimeLimits current();
    static void setCurrent(const RequestTimeLimits& limits);
};
