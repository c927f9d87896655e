#include "LocalClock.h"

namespace {

std::function<QDateTime()>& source()
{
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
