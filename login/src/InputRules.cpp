/*
 * Input checks for the login forms, each a QRegExp search or a character scan over the given text.
 */
#include "details/InputRules.h"

#include <QRegExp>

namespace {

bool matches(const QString& pattern, const QString& text)
{
    QRegExp expression(pattern);
    // indexIn finds a match anywhere in the text; the patterns use ^ and $ so that the whole text
    // must match.
    return expression.indexIn(text) >= 0;
}

} // namespace

namespace InputRules {

bool isMobilePhone(const QString& text)
{
    // Eleven digits in all: a three-digit prefix from the listed ranges, then eight more.
    return matches(QStringLiteral("^((13[0-9])|(14[0-9])|(17[0-9])|(15[^4,\\D])|(18[0,0-9]))\\d{8}$"), text);
}

bool isStrongPassword(const QString& text)
{
    static const QString pattern = QStringLiteral(
        "^(((?=.*[0-9])(?=.*[a-zA-Z])|(?=.*[0-9])(?=.*[^\\s0-9a-zA-Z])|(?=.*[a-zA-Z])(?=.*[^\\s0-9a-zA-Z]))[^\\s]+)$");
    // At least 8 characters, no whitespace, and at least two of digits, letters and other symbols.
    // For example, "abc12345" passes and "abcdefgh" fails.
    return text.size() >= 8 && matches(pattern, text);
}

bool isDigits(const QString& text)
{
    // Empty text fails even though the pattern alone would match it.
    return !text.isEmpty() && matches(QStringLiteral("^[0-9]*$"), text);
}

bool isBlank(const QString& text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            return false;
    }
    // Empty text also counts as blank.
    return true;
}

} // namespace InputRules
