#include "details/ScriptBlockMarks.h"

#include <QSet>
#include <QVector>

namespace {

const QString kBlockMark = QStringLiteral("void 0;");

bool isScriptWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool isScriptLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029);
}

// Keywords after which an operand starts (so "/" begins a regular expression).
bool operandFollowsWord(const QString& word)
{
    static const QSet<QString> words{
        QStringLiteral("return"), QStringLiteral("typeof"), QStringLiteral("instanceof"), QStringLiteral("in"),
        QStringLiteral("new"),    QStringLiteral("delete"), QStringLiteral("void"),       QStringLiteral("throw"),
        QStringLiteral("case"),   QStringLiteral("else"),   QStringLiteral("do")};
    return words.contains(word);
}

// Keywords after which "{" opens a block.
bool blockFollowsWord(const QString& word)
{
    static const QSet<QString> words{QStringLiteral("else"), QStringLiteral("do"), QStringLiteral("try"),
                                     QStringLiteral("finally")};
    return words.contains(word);
}

// Keywords whose "(...)" is the head of a statement: what follows its ")" is
// the statement's body.
bool statementHeadWord(const QString& word)
{
    static const QSet<QString> words{QStringLiteral("if"), QStringLiteral("while"), QStringLiteral("for"),
                                     QStringLiteral("with")};
    return words.contains(word);
}

// Reads a script token by token, as far as it matters for the marks: where
// comments, strings and regular expressions are, and whether each "{" opens
// a block. A "/" starts a regular expression where an operand is expected,
// and a regular expression never reaches past the end of its line, so one
// wrong guess cannot carry the reading into the strings of later lines.
class BlockMarker
{
public:
    explicit BlockMarker(const QString& source) : m_source(source), m_size(source.size())
    {
        m_out.reserve(m_size + m_size / 8);
    }

    QString run()
    {
        while (m_at < m_size) {
            const QChar c = m_source.at(m_at);
            const QChar next = m_at + 1 < m_size ? m_source.at(m_at + 1) : QChar();
            if (c.isSpace()) {
                m_lineSinceToken = m_lineSinceToken || isScriptLineEnd(c);
                copy(1);
            } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                copyLineComment();
            } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                copyBlockComment();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                copyString(c);
            } else if (c == QLatin1Char('/') && m_operandExpected) {
                if (!copyRegularExpression())
                    readPunctuator(c);
            } else if (isScriptWordChar(c)) {
                readWord();
            } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && next == c) {
                readStep();
            } else {
                readPunctuator(c);
            }
        }
        return m_out;
    }

private:
    // What a "(" opened.
    enum class Paren { Other, SwitchHead, StatementHead, DeclarationParameters, ExpressionParameters };
    // What a "{" opened: a statement block (or a switch's case list), a
    // function's body, or an object literal.
    enum class Brace { Block, DeclarationBody, ExpressionBody, Object };
    // The last token: a punctuator (m_lastChar), a word (m_lastWord) or a value.
    enum class Last { Start, Punctuator, Word, Value };
    // The keyword "function" read, up to its "(": whether it stands where a
    // statement starts (a declaration) or in an expression.
    enum class Function { None, Declaration, Expression };

    void copy(int count)
    {
        m_out += m_source.midRef(m_at, count);
        m_at += count;
    }

    void copyLineComment()
    {
        int end = m_at + 2;
        while (end < m_size && !isScriptLineEnd(m_source.at(end)))
            ++end;
        copy(end - m_at);
    }

    void copyBlockComment()
    {
        const int close = m_source.indexOf(QStringLiteral("*/"), m_at + 2);
        const int end = close < 0 ? m_size : close + 2;
        for (int i = m_at; i < end; ++i)
            m_lineSinceToken = m_lineSinceToken || isScriptLineEnd(m_source.at(i));
        copy(end - m_at);
    }

    // Up to the closing quote, or the end of the line (a "\" before a line
    // break continues the string).
    void copyString(QChar quote)
    {
        int end = m_at + 1;
        while (end < m_size) {
            const QChar d = m_source.at(end);
            if (d == QLatin1Char('\\')) {
                end += m_source.midRef(end + 1, 2) == QLatin1String("\r\n") ? 3 : 2;
                continue;
            }
            if (isScriptLineEnd(d))
                break;
            ++end;
            if (d == quote)
                break;
        }
        copy(qMin(end, m_size) - m_at);
        tokenEnds(Last::Value, true);
    }

    // The regular expression that starts here with its flags; false, and
    // nothing read, when its line holds no end for it.
    bool copyRegularExpression()
    {
        bool inClass = false;
        int end = m_at + 1;
        for (; end < m_size; ++end) {
            const QChar d = m_source.at(end);
            if (isScriptLineEnd(d))
                return false;
            if (d == QLatin1Char('\\')) {
                if (end + 1 < m_size && isScriptLineEnd(m_source.at(end + 1)))
                    return false;
                ++end;
            } else if (d == QLatin1Char('[')) {
                inClass = true;
            } else if (d == QLatin1Char(']')) {
                inClass = false;
            } else if (d == QLatin1Char('/') && !inClass) {
                break;
            }
        }
        if (end >= m_size)
            return false;
        ++end;
        while (end < m_size && isScriptWordChar(m_source.at(end)))
            ++end; // flags
        copy(end - m_at);
        tokenEnds(Last::Value, true);
        return true;
    }

    void readWord()
    {
        int end = m_at;
        while (end < m_size && isScriptWordChar(m_source.at(end)))
            ++end;
        const QString word = m_source.mid(m_at, end - m_at);
        const bool propertyName = m_last == Last::Punctuator && m_lastChar == QLatin1Char('.');
        const bool functionName = m_function != Function::None && !m_functionNamed;
        copy(end - m_at);
        if (word.at(0).isDigit() || propertyName) {
            endFunctionHead();
            tokenEnds(Last::Value, true);
            return;
        }
        if (word == QLatin1String("function")) {
            // A statement starts here, also where a line break ends the
            // statement before.
            const bool declaration = m_statementStart || (m_lineSinceToken && !m_operandExpected);
            m_function = declaration ? Function::Declaration : Function::Expression;
            m_functionNamed = false;
        } else if (functionName) {
            m_functionNamed = true;
        } else {
            endFunctionHead();
        }
        m_lastWord = word;
        const bool keywordOperand = operandFollowsWord(word);
        tokenEnds(Last::Word, !keywordOperand);
        m_operandExpected = keywordOperand;
        m_statementStart = word == QLatin1String("else") || word == QLatin1String("do");
    }

    // "++" or "--": after an operand on the same line it ends that operand
    // (postfix); otherwise an operand follows.
    void readStep()
    {
        const bool postfix = !m_operandExpected && !m_lineSinceToken && m_last != Last::Start;
        const QChar c = m_source.at(m_at);
        copy(2);
        endFunctionHead();
        if (postfix) {
            tokenEnds(Last::Value, true);
        } else {
            tokenEnds(Last::Punctuator, false);
            m_lastChar = c;
        }
    }

    void readPunctuator(QChar c)
    {
        copy(1);
        if (c != QLatin1Char('('))
            endFunctionHead();
        bool endsOperand = false;
        bool statementStart = c == QLatin1Char(';');
        if (c == QLatin1Char('(')) {
            m_parens.append(parenOpened());
            m_function = Function::None;
        } else if (c == QLatin1Char(')')) {
            m_closedParen = m_parens.isEmpty() ? Paren::Other : m_parens.takeLast();
            statementStart = m_closedParen == Paren::StatementHead;
            endsOperand = !statementStart;
        } else if (c == QLatin1Char(']')) {
            endsOperand = true;
        } else if (c == QLatin1Char('{')) {
            const Brace brace = braceOpened();
            m_braces.append(brace);
            const bool caseList = m_last == Last::Punctuator && m_lastChar == QLatin1Char(')')
                && m_closedParen == Paren::SwitchHead;
            if (brace != Brace::Object && !caseList)
                m_out += kBlockMark;
            statementStart = brace != Brace::Object;
        } else if (c == QLatin1Char('}')) {
            const Brace brace = m_braces.isEmpty() ? Brace::Block : m_braces.takeLast();
            endsOperand = brace == Brace::ExpressionBody || brace == Brace::Object;
            statementStart = !endsOperand;
        }
        tokenEnds(Last::Punctuator, endsOperand);
        m_lastChar = c;
        m_statementStart = statementStart;
    }

    Paren parenOpened() const
    {
        if (m_function == Function::Declaration)
            return Paren::DeclarationParameters;
        if (m_function == Function::Expression)
            return Paren::ExpressionParameters;
        if (m_last != Last::Word)
            return Paren::Other;
        if (m_lastWord == QLatin1String("switch"))
            return Paren::SwitchHead;
        return statementHeadWord(m_lastWord) ? Paren::StatementHead : Paren::Other;
    }

    // A block: at the start, after ")" (a statement's or a function's head),
    // after "{", "}" or ";" (a statement of its own), or after else, do, try,
    // finally. Anything else opens an object literal. A switch's case list
    // counts as a block but gets no mark: no statement may stand before its
    // first case.
    Brace braceOpened() const
    {
        if (m_last == Last::Punctuator && m_lastChar == QLatin1Char(')')) {
            if (m_closedParen == Paren::DeclarationParameters)
                return Brace::DeclarationBody;
            if (m_closedParen == Paren::ExpressionParameters)
                return Brace::ExpressionBody;
            return Brace::Block;
        }
        const bool block = m_last == Last::Start
            || (m_last == Last::Punctuator
                && (m_lastChar == QLatin1Char('{') || m_lastChar == QLatin1Char('}')
                    || m_lastChar == QLatin1Char(';')))
            || (m_last == Last::Word && blockFollowsWord(m_lastWord));
        return block ? Brace::Block : Brace::Object;
    }

    void endFunctionHead()
    {
        m_function = Function::None;
    }

    // Records the token just read; after a token that ends an operand, a "/"
    // divides.
    void tokenEnds(Last kind, bool endsOperand)
    {
        m_last = kind;
        m_operandExpected = !endsOperand;
        m_lineSinceToken = false;
        m_statementStart = false;
    }

    const QString& m_source;
    const int m_size;
    QString m_out;
    int m_at = 0;

    Last m_last = Last::Start;
    QChar m_lastChar;
    QString m_lastWord;
    bool m_operandExpected = true;
    bool m_statementStart = true;
    bool m_lineSinceToken = false;
    Function m_function = Function::None;
    bool m_functionNamed = false;
    QVector<Paren> m_parens;
    Paren m_closedParen = Paren::Other;
    QVector<Brace> m_braces;
};

} // namespace

QString markScriptBlocks(const QString& source)
{
    return BlockMarker(source).run();
}
