#include "PackedDate.h"
#include "details/PackedDay.h"

#include "LocalZone.h"

PackedDate PackedDate::fromDate(const QDate& date)
{
    PackedDate packed;
    packed.day = quint8(date.day());
    packed.month = quint8(date.month());
    packed.year = qint16(date.year());
    packed.marker = 3;
    return packed;
}

PackedDate PackedDate::fromInt(int value)
{
    PackedDate packed;
    packed.marker = quint8(value & 3);
    packed.day = quint8((value >> 2) & 31);
    packed.month = quint8((value >> 7) & 15);
    packed.year = qint16((value >> 11) & 4095);
    return packed;
}

int PackedDate::intFromSeconds(uint secondsSinceEpoch)
{
    return packedDayOf(secondsSinceEpoch, LocalClock());
}

int packedDayOf(uint secondsSinceEpoch, const LocalClock& clock)
{
    if (secondsSinceEpoch == 0)
        return 0;
    const LocalClock::Fields local = clock.at(secondsSinceEpoch);
    return PackedDate::fromDate(QDate(local.year, local.month, local.day)).toInt();
}

int PackedDate::toInt() const
{
    // The year keeps its sign before the shift and no field is masked, so an
    // out-of-range field spills into its neighbours as it always has; the
    // arithmetic is unsigned only to keep a negative year's shift defined.
    const quint32 bits = quint32(marker) | quint32(day) << 2 | quint32(month) << 7
                         | quint32(qint32(year)) << 11;
    return int(bits);
}

QDate PackedDate::toDate() const
{
    return QDate(year, month, day);
}

QDateTime PackedDate::toDateTime() const
{
    const bool noon = marker == 1 || marker == 2;
    return QDateTime(toDate(), noon ? QTime(12, 0) : QTime(0, 0), Qt::LocalTime);
}

uint PackedDate::toSeconds() const
{
    return toDateTime().toTime_t();
}

bool PackedDate::operator==(const PackedDate& other) const
{
    return year == other.year && month == other.month && day == other.day && marker == other.marker;
}
