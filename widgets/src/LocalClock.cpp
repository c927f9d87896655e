/*
 * Provides a clock that can be replaced. now() returns the installed source's time, or the
 * system's local time when no source is set, and relativeText turns a time into a translated "ago"
 * phrase measured against now().
 */
#include "LocalClock.h"

#include <QCoreApplication>

namespace {

std::function<QDateTime()>& source()
{
    // This stays empty until setSource is called; passing an empty function goes back to system
    // time.
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

QDateTime LocalClock::now()
{
    const auto& clock = source();
    return clock ? clock() : QDateTime::currentDateTime();
}

void LocalClock::setSource(std::function<QDateTime()> clock)
{
    source() = std::move(clock);
}

QString LocalClock::relativeText(const QDateTime& time, const char* context)
{
    if (!time.isValid())
        return QCoreApplication::translate(context, "Invalid time");
    const QDateTime current = now();
    // daysTo counts calendar dates, so 23:59 yesterday against 00:01 today gives 1 day. A time
    // later the same day gives 0, and 150 minutes earlier gives 9000 seconds, shown as "2 hours
    // ago".
    const qint64 days = time.daysTo(current);
    if (days > 0)
        return QCoreApplication::translate(context, "%1 days ago").arg(days);
    const qint64 seconds = time.secsTo(current);
    // A future time on the same date gives negative seconds and reads "Just now".
    if (seconds < 60)
        return QCoreApplication::translate(context, "Just now");
    if (seconds < 3600)
        return QCoreApplication::translate(context, "%1 minutes ago").arg(seconds / 60);
    return QCoreApplication::translate(context, "%1 hours ago").arg(seconds / 3600);
}
