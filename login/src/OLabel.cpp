/*
 * A label that emits clicked on any mouse press, whatever the button.
 */
#include "details/OLabel.h"

OLabel::OLabel(QWidget* parent)
    : QLabel(parent)
{
}

void OLabel::mousePressEvent(QMouseEvent*)
{
    emit clicked();
}
