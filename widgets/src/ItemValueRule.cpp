/*
 * Base rule that holds the error callback for value rules. reportError() returns a copy of it,
 * which is empty when none was given.
 */
#include "ItemValueRule.h"

ItemValueRule::ItemValueRule(std::function<void()> onError)
    : m_onError(std::move(onError))
{
}

ItemValueRule::ItemValueRule(const ItemValueRule& other) = default;
ItemValueRule& ItemValueRule::operator=(const ItemValueRule& other) = default;
ItemValueRule::~ItemValueRule() = default;

std::function<void()> ItemValueRule::reportError() const
{
    return m_onError;
}
