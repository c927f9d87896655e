#pragma once

#include <QFontMetrics>
#include <QLabel>
#include <QString>

// The least width a word-wrapping label needs to show text on one line, up to
// widest: given it as its minimum width, the label breaks the text only where
// it is wider than that. The label is polished first, so that the style
// sheet's font counts.
inline int oneLineWidth(QLabel* label, const QString& text, int widest)
{
    label->ensurePolished();
    const QFontMetrics metrics = label->fontMetrics();
    int needed = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        needed = qMax(needed, metrics.horizontalAdvance(line));
    // Two pixels more: fractional advances must not push the last character
    // onto a line of its own.
    return qMin(needed + 2, widest);
}
