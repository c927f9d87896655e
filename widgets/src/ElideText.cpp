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
    return text.left(int(keep)) + kDots;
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
