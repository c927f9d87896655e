#pragma once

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
void loadLocalZoneOnce();
