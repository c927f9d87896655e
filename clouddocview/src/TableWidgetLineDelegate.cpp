/*
 * Item delegate that draws a light grey line along each cell's bottom edge, then paints the cell
 * the standard way without its focus frame.
 */
#include "details/TableWidgetLineDelegate.h"

#include <QPainter>
#include <QTableView>

// Width 0 gives a cosmetic one-pixel pen; its dash style follows the view's grid style.
TableWidgetLineDelegate::TableWidgetLineDelegate(QTableView* view)
    : m_pen(QBrush(QColor(215, 215, 215, 255)), 0, view->gridStyle(), Qt::SquareCap, Qt::BevelJoin)
{
}

void TableWidgetLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    // The painter's pen is restored so that the standard painting does not use the line pen.
    const QPen kept = painter->pen();
    painter->setPen(m_pen);
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->setPen(kept);

    QStyleOptionViewItem withoutFocus(option);
    withoutFocus.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, withoutFocus, index);
}
