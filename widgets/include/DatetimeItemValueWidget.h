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

#ifdef OQTUTILS_BUILD
    // Rule 1: the date-time may not be earlier than now; onError runs when it
    // is. Rule 0 (the start) and any other number check nothing.
    void setVerifyRule(int rule, std::function<void()> onError);
    bool isVaild() const;

private:
    int m_rule = 0;
    std::function<void()> m_onError;
#endif
};
