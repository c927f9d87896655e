/*
 * Reads date-time text by turning every separator into a comma and taking the pieces, in order, as
 * numbers.
 */
#include "details/DateTimeText.h"

#include <QStringList>

namespace ostrel {
namespace details {

bool parseDateTimeText(const QString& text, QDateTime& result)
{
    // Every separator ('-', ' ', ':', '.', 'T') counts as a ','.
    QString normalized = text.trimmed();
    for (QChar& c : normalized) {
        if (c == QLatin1Char('-') || c == QLatin1Char(' ') || c == QLatin1Char(':') || c == QLatin1Char('.')
            || c == QLatin1Char('T'))
            c = QLatin1Char(',');
    }
    // Adjacent separators leave an empty part, which reads as 0 and shifts every later part; an
    // empty text splits into a single part and fails.
    const QStringList parts = normalized.split(QLatin1Char(','));
    if (parts.size() < 3)
        return false;
    const auto part = [&parts](int index) { return index < parts.size() ? parts.at(index).toInt() : 0; };
    const QDate date(part(0), part(1), part(2));
    const QTime time(part(3), part(4), part(5), parts.size() > 6 ? part(6) : 0);
    result = QDateTime(date, time);
    return true;
}

} // namespace details
} // namespace ostrel
