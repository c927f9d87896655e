#pragma once

#include "SqlKitTypes.h"

#include <QDateTime>
#include <QVariant>

namespace ostrel {

class IWriteVarValue;

namespace details {

// The calendar fields of a date-time (dayOfWeek is not filled).
DateTime toDBDateTime(const QDateTime& value);

// Writes a column map value into an insert's value slot by its variant type:
// bool and int as int, unsigned int, 64-bit integers (an unsigned one only up
// to the largest signed value), double, float, text in the locale's code page
// (every byte, an embedded NUL included), date-time as DateTime. Any other
// type (null, lists, maps ...) sets nothing, which the statement writes as
// NULL.
void bindColumn(IWriteVarValue& slot, const QVariant& value);

} // namespace details
} // namespace ostrel
