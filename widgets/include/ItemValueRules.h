#pragma once

#include "ItemValueRule.h"
#include "KXUIUtilityGlobal.h"

// The rules the forms of the system use. Each takes its error callback last.

// The value as text has at least the given number of characters (UTF-16 units).
class KXUI_EXPORT MinLengthRule : public ItemValueRule
{
public:
    MinLengthRule(int minimum, std::function<void()> onError);
    bool evaluate(const QVariant& value) override;

private:
    int m_minimum;
};

// The value as text is not empty.
class KXUI_EXPORT NotEmptyRule : public ItemValueRule
{
public:
    explicit NotEmptyRule(std::function<void()> onError);
    bool evaluate(const QVariant& value) override;
};

// Something was chosen: a combo box on its placeholder reports an invalid value.
class KXUI_EXPORT NotSelectItemRule : public ItemValueRule
{
public:
    explicit NotSelectItemRule(std::function<void()> onError);
    bool evaluate(const QVariant& value) override;
};

#ifndef OQTUTILS_BUILD
// The value as a date-time is not earlier than the current local date-time,
// taken when the rule is evaluated. A value that is no date-time fails.
class KXUI_EXPORT NotLessNowTime : public ItemValueRule
{
public:
    explicit NotLessNowTime(std::function<void()> onError);
    bool evaluate(const QVariant& value) override;
};
#endif
