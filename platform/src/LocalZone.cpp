#include "LocalZone.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <ctime>

void loadLocalZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // The C library's own default zone, named.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

namespace {

// Up to here QDateTime takes local times from the C library; later ones it
// maps onto an earlier year with the same calendar, which is left to it.
constexpr quint32 kLastLibraryTime = 2145916799;  // 2037-12-31T23:59:59Z

} // namespace

LocalClock::LocalClock()
{
    tzset();
}

LocalClock::Fields LocalClock::at(quint32 secondsSinceEpoch) const
{
    if (secondsSinceEpoch <= kLastLibraryTime) {
        const std::time_t seconds = std::time_t(secondsSinceEpoch);
        std::tm local{};
        // A leap second (a zone with them) is Qt's to place.
        if (localtime_r(&seconds, &local) && local.tm_sec < 60)
            return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
    }
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(secondsSinceEpoch));
    const QDate date = local.date();
    const QTime time = local.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}
