#include "ElideText.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QWidget>

namespace {

const QString kDots = QStringLiteral("...");

int textWidth(const QString& text, const QWidget* widget)
{
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

} // namespace

QString elideText(const QString& text, const QWidget* widget, int width, int lines)
{
    // Measured once, in the font of the first widget that needs it.
    static int dotsWidth = -1;
    return elideText(text, widget, width, lines, dotsWidth);
}

QString elideText(const QString& text, const QWidget* widget, int width, int lines, int& dotsWidth)
{
    const int fullWidth = textWidth(text, widget);
    if (fullWidth == 0 || fullWidth < width * lines)
        return text;
    if (dotsWidth < 0)
        dotsWidth = textWidth(kDots, widget);
    const qint64 room = qint64(width) * lines - qint64(lines) * dotsWidth;
    const qint64 keep = qMax<qint64>(0, qint64(text.length()) * room / fullWidth);
    return leftWholeCharacters(text, int(keep)) + kDots;
}

QString elideFileName(const QString& text, const QWidget* widget, int width, int lines)
{
    const int fullWidth = textWidth(text, widget);
    if (fullWidth == 0 || fullWidth < width * lines)
        return text;
    const QString suffix = QFileInfo(text).suffix();
    const int suffixWidth = textWidth(QStringLiteral("...%1").arg(suffix), widget);
    return QStringLiteral("%1%2").arg(elideText(text, widget, width - suffixWidth, lines), suffix);
}

int characterCount(const QString& text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i, ++count) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    return count;
}

QString leftCharacters(const QString& text, int count)
{
    int units = 0;
    for (int taken = 0; taken < count && units < text.size(); ++taken) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size()
                          && text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

QString leftWholeCharacters(const QString& text, int units)
{
    if (units <= 0)
        return QString();
    if (units >= text.size())
        return text;
    // A cut just after the first half of a pair drops that half too.
    if (text.at(units - 1).isHighSurrogate() && text.at(units).isLowSurrogate())
        --units;
    return text.left(units);
}
