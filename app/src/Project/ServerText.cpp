#include "Project/ServerText.h"

#include "HighlightText.h"

#include <QTextDocument>

namespace {

// The plain text of html, spaces kept as typed (two spaces stay two).
QString plainTextOf(const QString& html)
{
    QTextDocument document;
    document.setHtml(QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(html));
    return document.toPlainText();
}

} // namespace

QString plainServerText(const QString& serverText)
{
    // Only the highlight is markup after escaping; the document drops it.
    return plainTextOf(escapeKeepingHighlight(serverText));
}

QString richServerTextWords(const QString& serverText)
{
    return plainTextOf(serverText);
}
