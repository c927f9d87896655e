/*
 * A combo box on ComboxItemValueWidgetBase that loads no list from a config, even when constructed
 * with a name. Its constructors only forward to the base.
 */
#include "DynamicComboxItemValueWidget.h"

DynamicComboxItemValueWidget::DynamicComboxItemValueWidget(QWidget* parent)
    : ComboxItemValueWidgetBase(parent)
{
}

DynamicComboxItemValueWidget::DynamicComboxItemValueWidget(const QString& name, const QVariant& defaultValue,
                                                           QWidget* parent)
    : ComboxItemValueWidgetBase(name, defaultValue, parent)
{
}

DynamicComboxItemValueWidget::~DynamicComboxItemValueWidget() = default;

void DynamicComboxItemValueWidget::reInitObjectName()
{
    // Gives it a name of its own instead of the base's ComboxItemValueWidget.
    setObjectName(QStringLiteral("DynamicComboxItemValueWidget"));
}

void DynamicComboxItemValueWidget::setValue(const QVariant&)
{
}
