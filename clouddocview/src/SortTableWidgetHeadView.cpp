#include "details/SortTableWidgetHeadView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>

namespace {

// Where the arrow sits in each of the file table's four sections, from the
// section's left edge: just after the header text.
int arrowOffset(int section)
{
    static const int offsets[] = {70, 55, 70, 85};
    return section >= 0 && section < 4 ? offsets[section] : -1;
}

} // namespace

SortTableWidgetHeadView::SortTableWidgetHeadView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
    , m_table(qobject_cast<QTableWidget*>(parent))
{
}

void SortTableWidgetHeadView::mousePressEvent(QMouseEvent* event)
{
    if (m_table)
        m_table->setSortingEnabled(true);
    m_sortColumn = logicalIndexAt(event->pos());
    m_ascending = !m_ascending;
    // With sorting on, the table sorts itself as the indicator changes.
    setSortIndicator(m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    QHeaderView::mousePressEvent(event);
    if (m_table)
        m_table->setSortingEnabled(false);
}

void SortTableWidgetHeadView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    if (logicalIndex != m_sortColumn || arrowOffset(logicalIndex) < 0)
        return;
    const QPixmap arrow(m_ascending ? QStringLiteral(":/icon/Resources/images/sort_up.png")
                                    : QStringLiteral(":/icon/Resources/images/sort_down.png"));
    painter->drawPixmap(rect.x() + arrowOffset(logicalIndex), rect.y() + rect.height() / 2 - arrow.height() / 2,
                        arrow);
}
