/*
 * A date-time editor that stores its value as a QDateTime. In OQTUTILS_BUILD builds it can also be
 * checked against a rule before use.
 */
#include "DatetimeItemValueWidget.h"

#ifdef OQTUTILS_BUILD
#include "LocalClock.h"
#endif

DatetimeItemValueWidget::DatetimeItemValueWidget(const QString& name, const QVariant& defaultValue,
                                                 QWidget* parent)
    : KXDateTimeEdit(false, parent)
    , ItemValue(name, defaultValue)
{
    setWidget(this);
}

DatetimeItemValueWidget::~DatetimeItemValueWidget() = default;

void DatetimeItemValueWidget::setValue(const QVariant& value)
{
    // A value that does not convert to a date-time gives an invalid one.
    setDateTime(value.toDateTime());
}

QVariant DatetimeItemValueWidget::value() const
{
    return dateTime();
}

#ifdef OQTUTILS_BUILD
void DatetimeItemValueWidget::setVerifyRule(int rule, std::function<void()> onError)
{
    m_rule = rule;
    m_onError = std::move(onError);
}

bool DatetimeItemValueWidget::isVaild() const
{
    // Only rule 1 is checked, and a hidden editor always passes. Rule 1 accepts any time not
    // earlier than LocalClock::now and calls onError otherwise.
    if (m_rule != 1 || isHidden())
        return true;
    if (dateTime() >= LocalClock::now())
        return true;
    if (m_onError)
        m_onError();
    return false;
}
#endif
