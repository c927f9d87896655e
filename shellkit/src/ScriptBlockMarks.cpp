#include "details/ScriptBlockMarks.h"

#include <QSet>
#include <QVector>

namespace {

const QString kMark = QStringLiteral("void 0;");

bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Keywords after which an expression starts (so "/" begins a regular
// expression and "{" an object literal).
bool expectsExpressionAfterWord(const QString& word)
{
    static const QSet<QString> words{QStringLiteral("return"), QStringLiteral("typeof"), QStringLiteral("instanceof"),
                                     QStringLiteral("in"),     QStringLiteral("new"),    QStringLiteral("delete"),
                                     QStringLiteral("void"),   QStringLiteral("throw"),  QStringLiteral("case")};
    return words.contains(word);
}

// Keywords after which "{" opens a block.
bool opensBlockAfterWord(const QString& word)
{
    static const QSet<QString> words{QStringLiteral("else"), QStringLiteral("do"), QStringLiteral("try"),
                                     QStringLiteral("finally")};
    return words.contains(word);
}

} // namespace

QString markScriptBlocks(const QString& source)
{
    QString out;
    out.reserve(source.size() + source.size() / 8);
    // The last significant token: a punctuator character, or a word (when
    // lastWord is not empty), or a value (string, number, regular expression).
    enum class Last { Start, Punctuator, Word, Value };
    Last last = Last::Start;
    QChar lastPunctuator;
    QString lastWord;
    // For each open "(": whether it starts a switch statement's head. A "{"
    // right after such a head opens the case list, where no statement may
    // stand before the first case.
    QVector<bool> openParens;
    bool closedSwitchHead = false;

    const int n = source.size();
    int i = 0;
    while (i < n) {
        const QChar c = source.at(i);
        const QChar next = i + 1 < n ? source.at(i + 1) : QChar();

        if (c.isSpace()) {
            out += c;
            ++i;
            continue;
        }
        // Comments are copied as they are.
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            const int end = source.indexOf(QLatin1Char('\n'), i);
            const int stop = end < 0 ? n : end;
            out += source.midRef(i, stop - i);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = source.indexOf(QStringLiteral("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out += source.midRef(i, stop - i);
            i = stop;
            continue;
        }
        // Strings, and regular expressions where an operand is expected.
        const bool operandExpected = last == Last::Start
            || (last == Last::Punctuator && lastPunctuator != QLatin1Char(')') && lastPunctuator != QLatin1Char(']'))
            || (last == Last::Word && expectsExpressionAfterWord(lastWord));
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || (c == QLatin1Char('/') && operandExpected)) {
            const bool regex = c == QLatin1Char('/');
            bool inClass = false;
            int j = i + 1;
            for (; j < n; ++j) {
                const QChar d = source.at(j);
                if (d == QLatin1Char('\\')) {
                    ++j;
                    continue;
                }
                if (d == QLatin1Char('\n') && !regex)
                    break;
                if (regex && d == QLatin1Char('['))
                    inClass = true;
                else if (regex && d == QLatin1Char(']'))
                    inClass = false;
                else if (d == c && !inClass)
                    break;
            }
            const int stop = qMin(j + 1, n);
            out += source.midRef(i, stop - i);
            i = stop;
            if (regex) {
                while (i < n && isIdentifierChar(source.at(i)))
                    out += source.at(i++); // flags
            }
            last = Last::Value;
            continue;
        }
        if (isIdentifierChar(c)) {
            int j = i;
            while (j < n && isIdentifierChar(source.at(j)))
                ++j;
            const QString word = source.mid(i, j - i);
            out += word;
            i = j;
            if (c.isDigit()) {
                last = Last::Value;
            } else {
                last = Last::Word;
                lastWord = word;
            }
            continue;
        }

        out += c;
        ++i;
        if (c == QLatin1Char('(')) {
            openParens.append(last == Last::Word && lastWord == QLatin1String("switch"));
        } else if (c == QLatin1Char(')')) {
            closedSwitchHead = !openParens.isEmpty() && openParens.takeLast();
        } else if (c == QLatin1Char('{')) {
            // A block: at the start, after ")" (a statement's or a function's
            // head), after "{", "}" or ";" (a statement of its own), or after
            // else, do, try, finally. Anything else opens an object literal.
            const bool block = last == Last::Start
                || (last == Last::Punctuator
                    && ((lastPunctuator == QLatin1Char(')') && !closedSwitchHead) || lastPunctuator == QLatin1Char('{')
                        || lastPunctuator == QLatin1Char('}') || lastPunctuator == QLatin1Char(';')))
                || (last == Last::Word && opensBlockAfterWord(lastWord));
            if (block)
                out += kMark;
        }
        last = Last::Punctuator;
        lastPunctuator = c;
    }
    return out;
}
