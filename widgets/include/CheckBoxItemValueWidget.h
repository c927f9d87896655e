#pragma once

#include "ItemValue.h"
#include "KXUIUtilityGlobal.h"

#include <QCheckBox>

#include <functional>

// A check box field. Its value is the check state (0, 1 or 2). Every read of
// the value first runs the bound action with the state the user chose, so the
// action sees it whenever the form is checked or collected. It registers no
// widget: a hidden check box is still validated.
class KXUI_EXPORT CheckBoxItemValueWidget : public QCheckBox, public ItemValue
{
    Q_OBJECT
public:
    CheckBoxItemValueWidget(const QString& name, const QVariant& defaultValue, QWidget* parent);
    ~CheckBoxItemValueWidget() override;

    void bindAction(std::function<void(bool)> action);

    void setValue(const QVariant& value) override;
    QVariant value() const override;

private:
    std::function<void(bool)> m_action;
};
