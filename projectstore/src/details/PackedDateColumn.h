#pragma once

#include "ORMObject.h"
#include "PackedDate.h"

// A PackedDate column holds the date's integer form, so the rows order by
// year, month and day in the database. An absent column reads as the zero date.
inline PackedDate packedDateColumn(const ostrel::IORMObejct& row, const QString& column)
{
    QVariant value;
    return row.getValue(column, value) ? PackedDate::fromInt(value.toInt()) : PackedDate();
}

inline void setPackedDateColumn(ostrel::IORMObejct& row, const QString& column, const PackedDate& date)
{
    row.setValue(column, date.toInt());
}
