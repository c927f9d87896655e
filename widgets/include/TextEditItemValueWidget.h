#pragma once

#include "ItemValue.h"
#include "KXPlainTextEdit.h"
#include "KXUIUtilityGlobal.h"

// A multi-line text field. An empty text is no value (it is not written
// back); the text loses leading and trailing white space when the field loses
// the focus. It offers no context menu.
class KXUI_EXPORT TextEditItemValueWidget : public KXPlainTextEdit, public ItemValue
{
    Q_OBJECT
public:
    explicit TextEditItemValueWidget(QWidget* parent);
    TextEditItemValueWidget(const QString& name, const QVariant& defaultValue, QWidget* parent);
    ~TextEditItemValueWidget() override;

    // Back to the class name, for a style sheet, after a caller renamed it.
    void reInitObjectName();

    void setValue(const QVariant& value) override;
    QVariant value() const override;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setUp();
};
