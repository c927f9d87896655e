#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QTextDocument>

// What the user reads of a label's text or of a tool tip. A tool tip, and a
// label left to decide for itself, takes a text that looks like markup as
// markup and shows only what the markup renders.
namespace ShownText {

inline QString ofMarkup(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

inline QString ofToolTip(const QString& toolTip)
{
    return Qt::mightBeRichText(toolTip) ? ofMarkup(toolTip) : toolTip;
}

inline QString ofLabel(const QLabel* label)
{
    switch (label->textFormat()) {
    case Qt::PlainText:
        return label->text();
    case Qt::RichText:
        return ofMarkup(label->text());
    default:
        return ofToolTip(label->text());
    }
}

// A button's text as shown: "&&" shows one "&", a single "&" marks the
// shortcut and is not shown.
inline QString ofButton(const QAbstractButton* button)
{
    const QString text = button->text();
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

} // namespace ShownText
