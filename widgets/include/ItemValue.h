#pragma once

#include "ItemValueRule.h"
#include "KXUIUtilityGlobal.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class QWidget;

// A named form value with a default and an ordered list of rules. Every value
// widget of the forms is a control and an ItemValue in one object; the value
// lives and dies with its widget.
class KXUI_EXPORT ItemValue
{
public:
    virtual void setValue(const QVariant& value) = 0;
    virtual QVariant value() const = 0;
    // Replaces name and default only; the shown value stays.
    virtual void setNameAndDefaultValue(const QString& name, const QVariant& defaultValue);
    // Rules are evaluated in the order they were added.
    virtual void addRule(const std::shared_ptr<ItemValueRule>& rule);

#ifndef OQTUTILS_BUILD
    void clearRules();
#endif
    QString name() const;
    QVariant defaultValue() const;

    // Passes when the registered widget is hidden (a hidden field is always
    // valid). Otherwise reads the value once and evaluates the rules in order;
    // the first rule that refuses runs its error callback and fails the value.
    bool isVaild() const;

protected:
    ItemValue();
    ItemValue(const QString& name, const QVariant& defaultValue);
    ItemValue(const ItemValue& other);
    ItemValue& operator=(const ItemValue& other);
    ~ItemValue();

    // The control whose hidden state exempts this value from validation.
    void setWidget(QWidget* widget);

private:
    QString m_name;
    QVariant m_defaultValue;
    QList<std::shared_ptr<ItemValueRule>> m_rules;
    QWidget* m_widget = nullptr;
};
