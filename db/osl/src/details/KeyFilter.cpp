/*
 * Builds an equality filter from an object's primary-key values. Each key value is first converted
 * by keyValue into a VarValue the filter can compare with, and each resulting condition is joined
 * into the caller's filter.
 */
#include "details/KeyFilter.h"

#include "ORMObject.h"
#include "SqlFilter.h"
#include "VarValue.h"
#include "details/ColumnBinding.h"

#include <limits>
#include <memory>

namespace ostrel {
namespace details {

namespace {

// The value a key compares with, or null when it cannot make a condition.
std::unique_ptr<VarValue> keyValue(const QVariant& value)
{
    // The choice follows the variant's stored type, not what it could convert to, so a number held
    // as text compares as text.
    switch (value.userType()) {
    case QMetaType::Bool:
        // Bools compare as the integers 1 and 0.
        return std::make_unique<VarValue>(value.toBool() ? 1 : 0);
    case QMetaType::Int:
        return std::make_unique<VarValue>(value.toInt());
    case QMetaType::UInt:
        return std::make_unique<VarValue>(value.toUInt());
    case QMetaType::LongLong:
        return std::make_unique<VarValue>(DBInt64(value.toLongLong()));
    case QMetaType::ULongLong:
        // A value above DBInt64's maximum would not keep its value in the conversion below, so it
        // makes no condition.
        if (value.toULongLong() > qulonglong(std::numeric_limits<DBInt64>::max()))
            return nullptr;
        return std::make_unique<VarValue>(DBInt64(value.toULongLong()));
    case QMetaType::Double:
        return std::make_unique<VarValue>(value.toDouble());
    case QMetaType::Float:
        return std::make_unique<VarValue>(value.toFloat());
    case QMetaType::QString:
        return std::make_unique<VarValue>(value.toString());
    case QMetaType::QDateTime:
        if (!value.toDateTime().isValid())
            return nullptr;
        return std::make_unique<VarValue>(toDBDateTime(value.toDateTime()));
    default:
        return nullptr;
    }
}

} // namespace

bool buildKeyFilter(const IORMObejct& object, SqlFilter& filter)
{
    const QStringList& keys = object.primaryKeys();
    if (keys.isEmpty())
        return false;
    for (const QString& key : keys) {
        QVariant value;
        // The first key the object cannot give, or that keyValue turns down, ends the build with
        // false.
        if (!object.getValue(key, value))
            return false;
        const std::unique_ptr<VarValue> compared = keyValue(value);
        if (!compared)
            return false;
        // Kept in a named string so that the char pointer given to SqlFilter stays valid while
        // condition is in use in this iteration.
        const std::string column = key.toStdString();
        SqlFilter condition(column.c_str());
        condition.equal(*compared);
        filter & condition;
    }
    return true;
}

} // namespace details
} // namespace ostrel
