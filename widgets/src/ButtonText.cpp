/*
 * Doubles every ampersand so a button shows it literally instead of as a mnemonic: "A&B" becomes
 * "A&&B".
 */
#include "ButtonText.h"

QString literalButtonText(const QString& text)
{
    QString literal = text;
    return literal.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
