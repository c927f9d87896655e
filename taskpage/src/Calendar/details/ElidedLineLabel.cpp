#include "Calendar/details/ElidedLineLabel.h"

#include "ElideText.h"

#include <QTextDocument>

ElidedLineLabel::ElidedLineLabel(QWidget* parent, int& kindDotsWidth, Tip tip)
    : QLabel(parent)
    , m_dotsWidth(kindDotsWidth)
    , m_tip(tip)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLineLabel::setFullText(const QString& text)
{
    m_fullText = text;
    showElided();
}

void ElidedLineLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showElided();
}

void ElidedLineLabel::showElided()
{
    const QString shown = elideText(m_fullText, this, width(), 1, m_dotsWidth);
    setText(shown);
    if (m_tip == Tip::None)
        return;
    // A tool tip takes what looks like markup as markup: the text shows as it
    // is.
    setToolTip(shown == m_fullText ? QString() : Qt::convertFromPlainText(m_fullText, Qt::WhiteSpaceNoWrap));
}
