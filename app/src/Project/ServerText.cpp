#include "Project/ServerText.h"

#include "HighlightText.h"

#include <QTextDocument>

QString plainServerText(const QString& serverText)
{
    // Only the highlight is markup after escaping; the document drops it.
    // Spaces are kept as typed, a name of two spaces stays one.
    QTextDocument document;
    document.setHtml(QStringLiteral("<span style=\"white-space:pre\">%1</span>")
                         .arg(escapeKeepingHighlight(serverText)));
    return document.toPlainText();
}
