/*
 * Concrete value rules. Each evaluate() returns true when the value passes and false to make
 * isVaild() fail.
 */
#include "ItemValueRules.h"

#include "LocalClock.h"

#include <QDateTime>

MinLengthRule::MinLengthRule(int minimum, std::function<void()> onError)
    : ItemValueRule(std::move(onError))
    , m_minimum(minimum)
{
}

bool MinLengthRule::evaluate(const QVariant& value)
{
    // Counts UTF-16 units of the string form. A value with no string form counts as empty, so any
    // minimum above 0 fails.
    return value.toString().length() >= m_minimum;
}

NotEmptyRule::NotEmptyRule(std::function<void()> onError)
    : ItemValueRule(std::move(onError))
{
}

bool NotEmptyRule::evaluate(const QVariant& value)
{
    return !value.toString().isEmpty();
}

NotSelectItemRule::NotSelectItemRule(std::function<void()> onError)
    : ItemValueRule(std::move(onError))
{
}

bool NotSelectItemRule::evaluate(const QVariant& value)
{
    // Passes any valid QVariant, even an empty string; only an unset value fails.
    return value.isValid();
}

#ifndef OQTUTILS_BUILD
NotLessNowTime::NotLessNowTime(std::function<void()> onError)
    : ItemValueRule(std::move(onError))
{
}

bool NotLessNowTime::evaluate(const QVariant& value)
{
    const QDateTime when = value.toDateTime();
    // A null or unreadable date-time fails. Otherwise the value must not be earlier than
    // LocalClock's current time.
    return when.isValid() && when >= LocalClock::now();
}
#endif
