#pragma once

#include "ComboxItemValueWidgetBase.h"
#include "KXUIUtilityGlobal.h"

// A drop-down field filled by code (add) and chosen by index. Setting its
// value does nothing, so a form that fills it from its model leaves it as the
// caller set it.
class KXUI_EXPORT DynamicComboxItemValueWidget : public ComboxItemValueWidgetBase
{
    Q_OBJECT
public:
    explicit DynamicComboxItemValueWidget(QWidget* parent);
    DynamicComboxItemValueWidget(const QString& name, const QVariant& defaultValue, QWidget* parent);
    ~DynamicComboxItemValueWidget() override;

    void reInitObjectName();
    void setValue(const QVariant& value) override;
};
