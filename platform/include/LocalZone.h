#pragma once

#include "KXPlatformGlobal.h"

#include <QtGlobal>

// The machine's local time zone, read once.
//
// Without TZ in the environment the C library checks /etc/localtime for a
// change at each conversion of a local time to seconds (one file status per
// conversion; Qt makes one for every local date-time it builds, thousands in
// a task list). loadLocalZoneOnce() names that same file in TZ, so the zone is
// read once and kept: local times stay the same, but a change of the
// machine's zone while the program runs is seen from its next start only. A
// TZ that is set (even empty) is left alone. Called first thing, before any
// thread starts; the environment is the process's.
KXPLATFORM_EXPORT void loadLocalZoneOnce();

// Local calendar fields of times given in seconds since 1970 (UTC): the date
// and time QDateTime::fromSecsSinceEpoch gives in local time, without building
// the date-time (Qt converts each result back to UTC to check it). The zone
// is the one TZ names when the clock is made; it does not follow a later
// change. Any thread.
class KXPLATFORM_EXPORT LocalClock
{
public:
    struct Fields
    {
        int year = 1970;
        int month = 1;
        int day = 1;
        int hour = 0;
        int minute = 0;
        int second = 0;
    };

    LocalClock();

    Fields at(quint32 secondsSinceEpoch) const;
};
