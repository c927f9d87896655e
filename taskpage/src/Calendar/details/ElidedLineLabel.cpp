/*
 * A plain-text label whose ElidedLine cuts the full text again after the base label has handled
 * each resize.
 */
#include "Calendar/details/ElidedLineLabel.h"

ElidedLineLabel::ElidedLineLabel(QWidget* parent, int& kindDotsWidth, Tip tip)
    : QLabel(parent)
    , m_line(this, kindDotsWidth, tip, 0, LineAtItsRoom::Cut)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLineLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_line.show();
}
