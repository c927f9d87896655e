/*
 * Turns text into HTML after passing it through neutralisedText(). Everything is escaped except
 * font tags with a #rgb or #rrggbb colour and their closing tags. Opening tags are rewritten in
 * one fixed form, and a closing tag with nothing open stays as escaped text. Tags still open at
 * the end are closed, so "<font color=#f00>hi" becomes <font color="#f00">hi</font>.
 */
#include "HighlightText.h"

#include "NeutralisedText.h"

#include <QRegularExpression>

QString escapeKeepingHighlight(const QString& text)
{
    const QString serverText = neutralisedText(text);
    static const QRegularExpression highlightTag(
        QStringLiteral(R"(<font\s+color\s*=\s*(["']?)(#[0-9a-f]{6}|#[0-9a-f]{3})\1\s*>|<\s*/\s*font\s*>)"),
        QRegularExpression::CaseInsensitiveOption);

    QString html;
    int open = 0;
    int done = 0;
    auto tags = highlightTag.globalMatch(serverText);
    while (tags.hasNext()) {
        const QRegularExpressionMatch tag = tags.next();
        html += serverText.mid(done, tag.capturedStart() - done).toHtmlEscaped();
        done = tag.capturedEnd();
        // Capture 2 is set only for an opening tag; a closing tag matches the second alternative.
        if (!tag.captured(2).isEmpty()) {
            html += QStringLiteral("<font color=\"%1\">").arg(tag.captured(2));
            ++open;
        } else if (open > 0) {
            html += QStringLiteral("</font>");
            --open;
        } else {
            html += tag.captured(0).toHtmlEscaped();
        }
    }
    html += serverText.mid(done).toHtmlEscaped();
    while (open-- > 0)
        html += QStringLiteral("</font>");
    return html;
}
