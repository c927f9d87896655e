#pragma once

#include "KXUIUtilityGlobal.h"

#include <QVariant>

#include <functional>

// A check on one form value. When the check refuses a value, the form runs the
// rule's error callback, which the form's owner gave it to warn the user.
class KXUI_EXPORT ItemValueRule
{
public:
    explicit ItemValueRule(std::function<void()> onError);
    ItemValueRule(const ItemValueRule& other);
    ItemValueRule& operator=(const ItemValueRule& other);
    virtual ~ItemValueRule();

    // True when the value passes.
    virtual bool evaluate(const QVariant& value) = 0;

    std::function<void()> reportError() const;

private:
    std::function<void()> m_onError;
};
