#include "Calendar/OTNTitle.h"

#include "Calendar/details/Repolish.h"

#include "ElideText.h"

#include <QTextDocument>

OTNTitle::OTNTitle(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("OTNTitle"));
    setTextFormat(Qt::PlainText);
    QFont titleFont = font();
    titleFont.setFamily(QStringLiteral("微软雅黑"));
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    setFont(titleFont);
    setAlignment(Qt::AlignCenter);
}

void OTNTitle::setFullText(const QString& text)
{
    m_fullText = text;
    showElided();
}

void OTNTitle::setStatus(int status)
{
    setTaskStateProperty(this, status);
}

void OTNTitle::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showElided();
}

void OTNTitle::showElided()
{
    static int dotsWidth = -1;
    const QString shown = elideText(m_fullText, this, width(), 1, dotsWidth);
    setText(shown);
    // A tool tip takes what looks like markup as markup: the names show as
    // they are.
    setToolTip(shown == m_fullText ? QString() : Qt::convertFromPlainText(m_fullText, Qt::WhiteSpaceNoWrap));
}
