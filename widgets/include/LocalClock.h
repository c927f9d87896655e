#pragma once

#include "KXUIUtilityGlobal.h"

#include <QDateTime>

#include <functional>

// The current local date-time as the date editors and the deadline rule see
// it. Tests put a fixed moment in place of the system clock.
namespace LocalClock {

KXUI_EXPORT QDateTime now();

// Replaces the system clock; an empty function returns to it.
KXUI_EXPORT void setSource(std::function<QDateTime()> source);

} // namespace LocalClock
