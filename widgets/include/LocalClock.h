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

// How long ago time was, as entries show it: "Just now" (also for a time to
// come), "%1 minutes ago", "%1 hours ago", or "%1 days ago" counted in
// calendar days before anything else; "Invalid time" for an invalid one. The
// texts are translated in the caller's context.
KXUI_EXPORT QString relativeText(const QDateTime& time, const char* context);

} // namespace LocalClock
