#pragma once

#include "ItemValue.h"
#include "KXUIUtilityGlobal.h"
#include "VQLineEdit.h"

// A line-edit field. An empty text is no value (it is not written back); the
// text loses leading and trailing white space when the field loses the focus.
class KXUI_EXPORT LineEditItemValueWidget : public VQLineEdit, public ItemValue
{
    Q_OBJECT
public:
    explicit LineEditItemValueWidget(QWidget* parent);
    LineEditItemValueWidget(const QString& name, const QVariant& defaultValue, QWidget* parent);
    ~LineEditItemValueWidget() override;

    void setValue(const QVariant& value) override;
    QVariant value() const override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setUp();
};
