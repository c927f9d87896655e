/*
 * Translates QVariant column values into an insert's value slots, choosing the setter by the
 * variant's user type. It also turns a QDateTime into the driver's DateTime fields.
 */
#include "details/ColumnBinding.h"

#include "SqlData.h"
#include "TextColumns.h"

#include <limits>

namespace ostrel {
namespace details {

DateTime toDBDateTime(const QDateTime& value)
{
    // The date and time are taken as the QDateTime holds them, with no time-zone conversion.
    const QDate date = value.date();
    const QTime time = value.time();
    DateTime result;
    result.year = std::uint16_t(date.year());
    result.month = std::uint16_t(date.month());
    result.day = std::uint16_t(date.day());
    result.hour = std::uint16_t(time.hour());
    result.minute = std::uint16_t(time.minute());
    result.second = std::uint16_t(time.second());
    result.milliseconds = std::uint16_t(time.msec());
    return result;
}

void bindColumn(IWriteVarValue& slot, const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        // A bool is written as the int 1 or 0.
        slot.Set(value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
        slot.Set(value.toInt());
        break;
    case QMetaType::UInt:
        slot.Set(value.toUInt());
        break;
    case QMetaType::LongLong:
        slot.Set(DBInt64(value.toLongLong()));
        break;
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // Example: 9223372036854775807 is written as a 64-bit integer, while any larger value
        // leaves the slot as it was.
        if (number <= qulonglong(std::numeric_limits<DBInt64>::max()))
            slot.Set(DBInt64(number));
        break;
    }
    case QMetaType::Double:
        slot.Set(value.toDouble());
        break;
    case QMetaType::Float:
        slot.Set(value.toFloat());
        break;
    case QMetaType::QString:
        SetLocalText(slot, value.toString());
        break;
    case QMetaType::QDateTime:
        slot.Set(toDBDateTime(value.toDateTime()));
        break;
    default:
        break;
    }
}

} // namespace details
} // namespace ostrel
