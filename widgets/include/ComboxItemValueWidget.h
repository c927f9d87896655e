#pragma once

#include "ComboxItemValueWidgetBase.h"
#include "KXUIUtilityGlobal.h"

#include <memory>

class PropertyConfig;

// A drop-down field whose options are the option list named like the field
// (PropertyConfig). Setting a value shows its option, else the default's
// option, else row 0 marked with "isPlaceHolder" 1. A box that was never
// named has no list and treats every value as unlisted.
class KXUI_EXPORT ComboxItemValueWidget : public ComboxItemValueWidgetBase
{
    Q_OBJECT
public:
    explicit ComboxItemValueWidget(QWidget* parent);
    ComboxItemValueWidget(const QString& name, const QVariant& defaultValue, QWidget* parent);
    ~ComboxItemValueWidget() override;

    // Replaces every row (the placeholder row too; the placeholder text stays)
    // by the options of the list called name.
    void reload(const QString& name);
    void reInitObjectName();

    void setValue(const QVariant& value) override;
    // Also appends the options of the list called name to the rows there.
    void setNameAndDefaultValue(const QString& name, const QVariant& defaultValue) override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void fill(const QString& listName);

    std::unique_ptr<PropertyConfig> m_config;
};
