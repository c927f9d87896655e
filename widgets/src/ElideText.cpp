#include "ElideText.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QList>
#include <QTextBoundaryFinder>
#include <QWidget>

namespace {

const QString kDots = QStringLiteral("...");
const QChar kZeroWidthSpace(0x200B);

int textWidth(const QString& text, const QWidget* widget)
{
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

// Characters as the reader sees them (a letter with its accents, an emoji of
// two units): a break never falls inside one.
QList<int> graphemeEnds(const QString& run)
{
    QList<int> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, run);
    while (finder.toNextBoundary() > 0)
        ends << finder.position();
    return ends;
}

// run with a break opportunity after each of its characters but the last,
// when it has more than longestRun of them.
QString breakableRun(const QString& run, int longestRun)
{
    const QList<int> ends = graphemeEnds(run);
    if (ends.size() <= longestRun)
        return run;
    QString out;
    out.reserve(run.size() * 2);
    int start = 0;
    for (const int end : ends) {
        // The space that ends a run is a break point of its own.
        if (start > 0 && !run.at(start).isSpace())
            out += kZeroWidthSpace;
        out += run.midRef(start, end - start);
        start = end;
    }
    return out;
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
    qint64 keep = qMax<qint64>(0, qint64(text.length()) * room / fullWidth);
    QString kept = leftWholeCharacters(text, int(keep));
    // The share is an estimate: a beginning of wider characters than the
    // rest still overflows, and shrinks until it fits.
    for (int keptWidth = textWidth(kept, widget); !kept.isEmpty() && keptWidth > room;
         keptWidth = textWidth(kept, widget)) {
        keep = qMin<qint64>(kept.size() - 1, qint64(kept.size()) * room / keptWidth);
        kept = leftWholeCharacters(kept, int(keep));
    }
    return kept + kDots;
}

QString elideLine(const QString& line, const QWidget* widget, int room, int& dotsWidth, LineAtItsRoom atItsRoom)
{
    const int width = textWidth(line, widget);
    if (width < room || (width == room && atItsRoom == LineAtItsRoom::Whole))
        return line;
    QString shown = elideText(line, widget, room, 1, dotsWidth);
    while (shown != line && shown.size() > kDots.size() && textWidth(shown, widget) > room)
        shown = leftWholeCharacters(shown, shown.size() - kDots.size() - 1) + kDots;
    return shown;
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

QString cutText(const QString& text, int maxCharacters)
{
    return characterCount(text) > maxCharacters ? leftCharacters(text, maxCharacters) + kDots : text;
}

QString wrappableText(const QString& text, int maxCharacters, int longestRun)
{
    const bool cut = characterCount(text) > maxCharacters;
    const QString kept = cut ? leftCharacters(text, maxCharacters) : text;
    // Between two line-break opportunities lies what a label cannot break.
    QString out;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, kept);
    int start = 0;
    while (lines.toNextBoundary() > 0) {
        const int end = lines.position();
        out += breakableRun(kept.mid(start, end - start), longestRun);
        start = end;
    }
    return cut ? out + kDots : out;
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
