#pragma once

#include <QPen>
#include <QStyledItemDelegate>

class QTableView;

// Draws a thin light-grey line under every cell and no focus frame. The view
// only lends its grid line style; the installer owns the delegate.
class TableWidgetLineDelegate : public QStyledItemDelegate
{
public:
    explicit TableWidgetLineDelegate(QTableView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPen m_pen;
};
