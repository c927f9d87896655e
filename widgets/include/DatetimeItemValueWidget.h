#pragma once

#include "ItemValue.h"
#include "KXDateTimeEdit.h"
#include "KXUIUtilityGlobal.h"

// A date-and-time field. Its value is the shown date-time (seconds 0); an
// invalid date-time leaves the editor as it is.
class KXUI_EXPORT DatetimeItemValueWidget : public KXDateTimeEdit, public ItemValue
{
    Q_OBJECT
public:
    DatetimeItemValueWidget(const QString& name, const QVariant& defaultValue, QWidget* parent);
    ~DatetimeItemValueWidget() override;

    void setValue(const QVariant& value) override;
    QVariant value() const override;
};
