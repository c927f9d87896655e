#include "Project/ServerText.h"

#include "HighlightText.h"

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace {

// A document that loads nothing the text names. Server text can name any
// local file as a style sheet or a picture ("@import url(/dev/zero)"), which
// a plain document reads whole while it parses.
class TextOnlyDocument : public QTextDocument
{
protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

// The plain text of html, spaces kept as typed (two spaces stay two).
QString plainTextOf(const QString& html)
{
    TextOnlyDocument document;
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
