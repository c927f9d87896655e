#include "details/FeedText.h"

#include "ElideText.h"
#include "NeutralisedText.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace {

const QChar kZeroWidthSpace(0x200B);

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
// when it has more than kLongestWord of them.
QString breakable(const QString& run)
{
    const QList<int> ends = graphemeEnds(run);
    if (ends.size() <= FeedText::kLongestWord)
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

namespace FeedText {

QString shown(const QString& serverText)
{
    const QString neutral = neutralisedText(serverText);
    const bool cut = characterCount(neutral) > kMaxCharacters;
    const QString text = cut ? leftCharacters(neutral, kMaxCharacters) : neutral;
    // Between two line-break opportunities lies what a label cannot break.
    QString out;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    int start = 0;
    while (lines.toNextBoundary() > 0) {
        const int end = lines.position();
        out += breakable(text.mid(start, end - start));
        start = end;
    }
    return cut ? out + QStringLiteral("...") : out;
}

} // namespace FeedText
