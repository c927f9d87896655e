/*
 * Items in column 1 compare by the number stored under Qt::UserRole instead of their text; all
 * other columns keep the default text order.
 */
#include "details/SortTableWidgetItem.h"

namespace {

const int kSizeColumn = 1;

} // namespace

bool SortTableWidgetItem::operator<(const QTableWidgetItem& other) const
{
    if (column() == kSizeColumn)
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    return QTableWidgetItem::operator<(other);
}
