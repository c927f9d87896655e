#pragma once

#include <QDateTime>
#include <QString>

namespace ostrel {
namespace details {

// Reads a date-time written as text: year, month, day and optionally hour,
// minute, second and milliseconds, separated by any of '-', ' ', ':', '.', 'T'
// ("2016-03-05 08:04:09", "2016-03-05T08:04:09.007"). Missing time parts read
// as 0, a part that is no number as 0. False (result untouched) when the text
// has fewer than the three parts of a date.
bool parseDateTimeText(const QString& text, QDateTime& result);

} // namespace details
} // namespace ostrel
