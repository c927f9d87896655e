/*
 * Numbers are turned into display text: a negative count shows "-", and an area shows two
 * decimals, for example 3 as "3.00", or empty text when it is negative, NaN or infinite.
 */
#include "ShownNumbers.h"

#include <cmath>

QString unknownNumberText()
{
    return QStringLiteral("-");
}

QString countText(qint64 count, const QString& format)
{
    if (count < 0)
        return unknownNumberText();
    return format.arg(count);
}

QString floorAreaNumber(double area)
{
    if (!std::isfinite(area) || area < 0)
        return QString();
    // Negative zero is zero.
    return QString::number(area == 0 ? 0.0 : area, 'f', 2);
}
