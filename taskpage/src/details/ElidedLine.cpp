/*
 * Keeps a label's whole text and, on each show, cuts the neutralised text to the label's width
 * less its reserved room. It sets the tool tip only when the tip kind asks for one.
 */
#include "details/ElidedLine.h"

#include "ElideText.h"
#include "NeutralisedText.h"

#include <QLabel>
#include <QTextDocument>

ElidedLine::ElidedLine(QLabel* label, int& kindDotsWidth, Tip tip, int reservedWidth, LineAtItsRoom atItsRoom)
    : m_label(label)
    , m_dotsWidth(kindDotsWidth)
    , m_tip(tip)
    , m_reservedWidth(reservedWidth)
    , m_atItsRoom(atItsRoom)
{
}

void ElidedLine::setFullText(const QString& text)
{
    m_fullText = text;
    show();
}

void ElidedLine::show()
{
    const QString whole = neutralisedText(m_fullText);
    const QString shown = elideLine(whole, m_label, m_label->width() - m_reservedWidth, m_dotsWidth, m_atItsRoom);
    m_label->setText(shown);
    // With Tip::None the tool tip is left as it was; otherwise a text shown uncut clears it.
    if (m_tip == Tip::None)
        return;
    // A tool tip takes what looks like markup as markup: the text shows as it
    // is.
    m_label->setToolTip(shown == whole ? QString() : Qt::convertFromPlainText(whole, Qt::WhiteSpaceNoWrap));
}
