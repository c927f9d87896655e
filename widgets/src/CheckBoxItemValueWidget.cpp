/*
 * A check box that stores its value as the integer of its Qt::CheckState. When an action is bound,
 * it reports the checked state to that action on every read of value.
 */
#include "CheckBoxItemValueWidget.h"

CheckBoxItemValueWidget::CheckBoxItemValueWidget(const QString& name, const QVariant& defaultValue,
                                                 QWidget* parent)
    : QCheckBox(parent)
    , ItemValue(name, defaultValue)
{
    setObjectName(QStringLiteral("CheckBoxItemValueWidget"));
}

CheckBoxItemValueWidget::~CheckBoxItemValueWidget() = default;

void CheckBoxItemValueWidget::bindAction(std::function<void(bool)> action)
{
    m_action = std::move(action);
}

void CheckBoxItemValueWidget::setValue(const QVariant& value)
{
    // 0, 1 and 2 map to unchecked, partially checked and checked.
    setCheckState(static_cast<Qt::CheckState>(value.toInt()));
}

QVariant CheckBoxItemValueWidget::value() const
{
    const Qt::CheckState state = checkState();
    // Partially checked counts as checked for the action, and the action runs each time value is
    // read.
    if (m_action)
        m_action(state != Qt::Unchecked);
    return static_cast<int>(state);
}
