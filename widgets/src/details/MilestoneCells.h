#pragma once

#include <QAbstractItemModel>
#include <QColor>
#include <QString>

// The cells of one milestone row, shared by the table and its delegate.
namespace MilestoneCells {

enum Column { DateColumn = 0, EventColumn = 1, RemoveColumn = 2 };

inline QString dateFormat()
{
    return QStringLiteral("yyyy-MM-dd");
}

// An event cell that holds a real event: black text, user role true.
inline void markReal(QAbstractItemModel* model, const QModelIndex& index)
{
    model->setData(index, QColor(Qt::black), Qt::ForegroundRole);
    model->setData(index, true, Qt::UserRole);
}

} // namespace MilestoneCells
