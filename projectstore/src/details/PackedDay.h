#pragma once

#include <QtGlobal>

class LocalClock;

// PackedDate::intFromSeconds() on a clock made beforehand, for many instants
// in a row: the local calendar day of the instant, packed; 0 seconds gives 0.
int packedDayOf(uint secondsSinceEpoch, const LocalClock& clock);
