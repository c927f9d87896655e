#include "DatetimeItemValueWidget.h"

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
    setDateTime(value.toDateTime());
}

QVariant DatetimeItemValueWidget::value() const
{
    return dateTime();
}
