#include "Calendar/details/ElidedLineLabel.h"

ElidedLineLabel::ElidedLineLabel(QWidget* parent, int& kindDotsWidth, Tip tip, LineAtItsRoom atItsRoom)
    : QLabel(parent)
    , m_line(this, kindDotsWidth, tip, 0, atItsRoom)
{
    setTextFormat(Qt::PlainText);
}

void ElidedLineLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    m_line.show();
}
