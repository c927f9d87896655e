#pragma once

#include "ProjectStoreGlobal.h"

#include <QDate>
#include <QDateTime>
#include <QtGlobal>

// A calendar date kept in one integer, in table columns and record columns:
// marker | day << 2 | month << 7 | year << 11. The marker (the low two bits)
// tells the part of the day: 3 for a whole calendar date (what every date made
// from a QDate carries), 1 or 2 for noon; the zero date (all fields 0, the
// integer 0) stands for "no date" and is not a valid calendar date.
struct PROJECTSTORE_EXPORT PackedDate
{
    quint8 day = 0;
    quint8 month = 0;
    quint8 marker = 0;
    qint16 year = 0;

    // The zero date.
    PackedDate() = default;
    // A whole date (marker 3) from the calendar date.
    static PackedDate fromDate(const QDate& date);
    // Any integer decodes: the year comes out between 0 and 4095.
    static PackedDate fromInt(int value);
    // The local calendar date of an instant as a whole date, as an integer;
    // 0 seconds gives the zero date (the integer 0).
    static int intFromSeconds(uint secondsSinceEpoch);

    int toInt() const;
    // QDate(year, month, day): invalid for the zero date.
    QDate toDate() const;
    // Local time on that day at 12:00 for markers 1 and 2, else at 00:00;
    // invalid for the zero date.
    QDateTime toDateTime() const;
    // toDateTime() as seconds since 1970-01-01 00:00 UTC (QDateTime::toTime_t).
    uint toSeconds() const;

    bool isZero() const { return toInt() == 0; }

    bool operator==(const PackedDate& other) const;
    bool operator!=(const PackedDate& other) const { return !(*this == other); }
};
