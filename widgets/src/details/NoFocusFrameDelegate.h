#pragma once

#include <QStyledItemDelegate>

// Paints items as if they never had the focus, so no focus frame shows.
class NoFocusFrameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
