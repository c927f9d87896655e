/*
 * A named form value with a default, an optional widget and a list of shared validation rules that
 * isVaild() checks against value().
 */
#include "ItemValue.h"

#include <QWidget>

ItemValue::ItemValue() = default;

ItemValue::ItemValue(const QString& name, const QVariant& defaultValue)
    : m_name(name)
    , m_defaultValue(defaultValue)
{
}

ItemValue::ItemValue(const ItemValue& other) = default;
ItemValue& ItemValue::operator=(const ItemValue& other) = default;
ItemValue::~ItemValue() = default;

void ItemValue::setNameAndDefaultValue(const QString& name, const QVariant& defaultValue)
{
    m_name = name;
    m_defaultValue = defaultValue;
}

void ItemValue::addRule(const std::shared_ptr<ItemValueRule>& rule)
{
    m_rules.append(rule);
}

#ifndef OQTUTILS_BUILD
void ItemValue::clearRules()
{
    m_rules.clear();
}
#endif

QString ItemValue::name() const
{
    return m_name;
}

QVariant ItemValue::defaultValue() const
{
    return m_defaultValue;
}

void ItemValue::setWidget(QWidget* widget)
{
    m_widget = widget;
}

bool ItemValue::isVaild() const
{
    // When the widget is hidden, its value is not checked at all.
    if (m_widget && m_widget->isHidden())
        return true;
    const QVariant current = value();
    // Rules run in the order they were added and stop at the first failure, after calling that
    // rule's error callback if it has one. Null rules are skipped.
    for (const auto& rule : m_rules) {
        if (rule && !rule->evaluate(current)) {
            if (const auto onError = rule->reportError())
                onError();
            return false;
        }
    }
    return true;
}
