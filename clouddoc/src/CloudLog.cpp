#include "details/CloudLog.h"

#include <QByteArray>
#include <QString>

Q_LOGGING_CATEGORY(lcCloudDoc, "kx.clouddoc")

QString loggedServerText(const QByteArray& text)
{
    // Four bytes at most for each character kept.
    const QByteArray head = text.left(kLoggedServerTextLength * 4);
    QString logged = QString::fromUtf8(head);
    const bool cut = logged.size() > kLoggedServerTextLength || head.size() < text.size();
    logged.truncate(kLoggedServerTextLength);
    for (QChar& character : logged) {
        if (character.category() == QChar::Other_Control || character == QChar::LineSeparator
            || character == QChar::ParagraphSeparator)
            character = QLatin1Char(' ');
    }
    if (cut)
        logged += QStringLiteral("... (%1 bytes)").arg(text.size());
    return logged;
}
