// Layout scripts as any file in the script folder may hold them, decoded as
// the program decodes them: the marks only add statements (nothing of the
// script is lost or moved to another line); and a script that the engine
// parses still parses once marked, with the same strings and regular
// expressions, told apart from code by a reader of this target's own (where
// that reader finds the script's brackets balanced, see balanced()).
//
// The engine parses each script as the body of a new Function: the script is
// parsed by the engine that runs the layout scripts, but none of it runs.
// (Its stand-alone syntax check is not used: a parser of its own, which damaged
// the heap after some thousand inputs.)
#include "FuzzInput.h"
#include "details/ScriptBlockMarks.h"

#include <QCoreApplication>
#include <QScriptEngine>
#include <QVector>

namespace {

bool lineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029);
}

bool wordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

bool oneOf(const QString& word, std::initializer_list<const char*> words)
{
    for (const char* w : words) {
        if (word == QLatin1String(w))
            return true;
    }
    return false;
}

// A script as a list of tokens, each bracket knowing its partner, and the
// text of its string and regular expression literals in order. Whether a "/"
// starts a regular expression is decided by looking back over the tokens.
class LiteralReader
{
public:
    explicit LiteralReader(const QString& text) : m_text(text) { read(); }

    const QStringList& literals() const { return m_literals; }
    // Whether every bracket closes the last one opened, of its own kind, and
    // none stays open. Read right, a script the engine parses always is; when
    // it is not, this reading went wrong, and so did the marker's (a "/"
    // after a name and a line break divides, but the engine takes it for a
    // regular expression where the line break ends a statement, as after
    // "var x"): what the marks do to such a script proves nothing.
    bool balanced() const { return m_balanced; }

private:
    enum class Kind { Word, Value, Punctuator };
    struct Token
    {
        Kind kind;
        QString text;
        bool lineBefore;
        int partner; // of a closing bracket: its opening one; -1 otherwise
    };

    void read()
    {
        const int n = m_text.size();
        QVector<int> open;
        bool line = false;
        int i = 0;
        while (i < n) {
            const QChar c = m_text.at(i);
            const QChar next = i + 1 < n ? m_text.at(i + 1) : QChar();
            if (c.isSpace()) {
                line = line || lineEnd(c);
                ++i;
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
                while (i < n && !lineEnd(m_text.at(i)))
                    ++i;
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                const int close = m_text.indexOf(QStringLiteral("*/"), i + 2);
                const int end = close < 0 ? n : close + 2;
                for (int j = i; j < end; ++j)
                    line = line || lineEnd(m_text.at(j));
                i = end;
                continue;
            }
            int end = i + 1;
            Kind kind = Kind::Punctuator;
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                end = stringEnd(i);
                kind = Kind::Value;
                m_literals << m_text.mid(i, end - i);
            } else if (c == QLatin1Char('/') && regexAllowed() && (end = regexEnd(i)) > i) {
                kind = Kind::Value;
                m_literals << m_text.mid(i, end - i);
            } else if (wordChar(c)) {
                end = i;
                while (end < n && wordChar(m_text.at(end)))
                    ++end;
                const bool property = !m_tokens.isEmpty() && m_tokens.last().text == QLatin1String(".");
                kind = c.isDigit() || property ? Kind::Value : Kind::Word;
            } else if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && next == c) {
                end = i + 2;
            } else {
                end = i + 1;
            }
            Token token{kind, m_text.mid(i, end - i), line, -1};
            if (token.text == QLatin1String("(") || token.text == QLatin1String("[")
                || token.text == QLatin1String("{")) {
                open.append(m_tokens.size());
            } else if (token.text == QLatin1String(")") || token.text == QLatin1String("]")
                       || token.text == QLatin1String("}")) {
                token.partner = open.isEmpty() ? -1 : open.takeLast();
                m_balanced = m_balanced && token.partner >= 0 && closes(m_tokens.at(token.partner).text, token.text);
            }
            m_tokens.append(token);
            line = false;
            i = end;
        }
        m_balanced = m_balanced && open.isEmpty();
    }

    static bool closes(const QString& opening, const QString& closing)
    {
        return (opening == QLatin1String("(") && closing == QLatin1String(")"))
               || (opening == QLatin1String("[") && closing == QLatin1String("]"))
               || (opening == QLatin1String("{") && closing == QLatin1String("}"));
    }

    int stringEnd(int at) const
    {
        const QChar quote = m_text.at(at);
        int i = at + 1;
        while (i < m_text.size()) {
            const QChar c = m_text.at(i);
            if (c == QLatin1Char('\\')) {
                i += m_text.midRef(i + 1, 2) == QLatin1String("\r\n") ? 3 : 2;
            } else if (lineEnd(c)) {
                break;
            } else {
                ++i;
                if (c == quote)
                    break;
            }
        }
        return qMin(i, m_text.size());
    }

    // The end of a regular expression starting at at, flags included; at
    // when the line holds no end for it.
    int regexEnd(int at) const
    {
        bool inClass = false;
        for (int i = at + 1; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            if (lineEnd(c))
                return at;
            if (c == QLatin1Char('\\')) {
                if (i + 1 >= m_text.size() || lineEnd(m_text.at(i + 1)))
                    return at;
                ++i;
            } else if (c == QLatin1Char('[')) {
                inClass = true;
            } else if (c == QLatin1Char(']')) {
                inClass = false;
            } else if (c == QLatin1Char('/') && !inClass) {
                ++i;
                while (i < m_text.size() && wordChar(m_text.at(i)))
                    ++i;
                return i;
            }
        }
        return at;
    }

    bool regexAllowed() const { return m_tokens.isEmpty() || !endsOperand(m_tokens.size() - 1); }

    // Whether token at ends an operand, so that a "/" after it divides.
    bool endsOperand(int at) const
    {
        const Token& t = m_tokens.at(at);
        if (t.kind == Kind::Value)
            return true;
        if (t.kind == Kind::Word)
            return !oneOf(t.text, {"return", "typeof", "instanceof", "in", "new", "delete", "void", "throw", "case",
                                   "else", "do"});
        if (t.text == QLatin1String("++") || t.text == QLatin1String("--"))
            return at > 0 && !t.lineBefore && endsOperand(at - 1);
        if (t.text == QLatin1String("]"))
            return true;
        if (t.text == QLatin1String(")"))
            return !closesStatementHead(at);
        if (t.text == QLatin1String("}"))
            return t.partner >= 0 && !opensBlock(t.partner);
        return false;
    }

    bool closesStatementHead(int at) const
    {
        const int open = m_tokens.at(at).partner;
        return open > 0 && m_tokens.at(open - 1).kind == Kind::Word
               && oneOf(m_tokens.at(open - 1).text, {"if", "while", "for", "with"});
    }

    // Whether the "{" at opens a statement block or a function declaration's
    // body (and not an object literal or a function expression's body).
    bool opensBlock(int at) const
    {
        if (at == 0)
            return true;
        const Token& before = m_tokens.at(at - 1);
        if (before.text == QLatin1String(")")) {
            const int open = before.partner;
            int keyword = open - 1;
            if (keyword >= 0 && m_tokens.at(keyword).kind == Kind::Word
                && m_tokens.at(keyword).text != QLatin1String("function"))
                --keyword; // a function's name
            if (keyword < 0 || m_tokens.at(keyword).text != QLatin1String("function")
                || m_tokens.at(keyword).kind != Kind::Word)
                return true;
            return startsStatement(keyword);
        }
        if (before.kind == Kind::Word)
            return oneOf(before.text, {"else", "do", "try", "finally"});
        return before.text == QLatin1String(";") || before.text == QLatin1String("{")
               || before.text == QLatin1String("}");
    }

    // Whether a statement starts at token at.
    bool startsStatement(int at) const
    {
        if (at == 0)
            return true;
        const Token& before = m_tokens.at(at - 1);
        if (m_tokens.at(at).lineBefore && endsOperand(at - 1))
            return true;
        if (before.kind == Kind::Word)
            return oneOf(before.text, {"else", "do"});
        if (before.text == QLatin1String(";"))
            return true;
        if (before.text == QLatin1String(")"))
            return closesStatementHead(at - 1);
        if (before.text == QLatin1String("{"))
            return opensBlock(at - 1) || isFunctionBody(at - 1);
        if (before.text == QLatin1String("}"))
            return before.partner >= 0 && opensBlock(before.partner);
        return false;
    }

    bool isFunctionBody(int brace) const
    {
        return brace > 0 && m_tokens.at(brace - 1).text == QLatin1String(")");
    }

    const QString& m_text;
    QVector<Token> m_tokens;
    QStringList m_literals;
    bool m_balanced = true;
};

// The engine of the layout scripts, as a parser: whether it takes a text as
// a function's body.
class ScriptParser
{
public:
    ScriptParser() : m_function(m_engine.globalObject().property(QStringLiteral("Function"))) {}

    bool parses(const QString& text)
    {
        m_function.construct(QScriptValueList() << QScriptValue(text));
        const bool ok = !m_engine.hasUncaughtException();
        m_engine.clearExceptions();
        // The functions made are garbage at once.
        if (++m_parsed % 1000 == 0)
            m_engine.collectGarbage();
        return ok;
    }

private:
    QScriptEngine m_engine;
    QScriptValue m_function;
    int m_parsed = 0;
};

// The engine needs an application. Neither is destroyed: libFuzzer ends the
// run with exit(), after which an application cannot go down cleanly.
ScriptParser* parser = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "fuzz_script_marks";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    parser = new ScriptParser;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const QString mark = QStringLiteral("void 0;");
    const QString source = QString::fromUtf8(FuzzInput::bytes(data, size));
    const QString marked = markScriptBlocks(source);

    FUZZ_CHECK(marked.count(QLatin1Char('\n')) == source.count(QLatin1Char('\n')));
    FUZZ_CHECK((marked.size() - source.size()) % mark.size() == 0);
    FUZZ_CHECK(QString(marked).remove(mark) == QString(source).remove(mark));

    const LiteralReader written(source);
    if (written.balanced() && parser->parses(source)) {
        FUZZ_CHECK(parser->parses(marked));
        FUZZ_CHECK(LiteralReader(marked).literals() == written.literals());
    }
    return 0;
}
