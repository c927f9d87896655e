/*
 * With mouse tracking on, this widget reports each cursor position, mapped into its parent's
 * coordinates, even when no button is held.
 */
#include "TableRemoveWdt.h"

#include <QMouseEvent>

TableRemoveWdt::TableRemoveWdt(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

void TableRemoveWdt::mouseMoveEvent(QMouseEvent* event)
{
    emit movePos(mapToParent(event->pos()));
    QWidget::mouseMoveEvent(event);
}
