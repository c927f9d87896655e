#pragma once

#include <functional>
#include <utility>

// Runs its undo action when it goes out of scope, unless it was dismissed:
// a start made of several steps undoes the steps already taken when a later
// one fails.
class ScopeGuard
{
public:
    explicit ScopeGuard(std::function<void()> undo) : m_undo(std::move(undo)) {}
    ~ScopeGuard()
    {
        if (!m_dismissed && m_undo)
            m_undo();
    }

    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

    void dismiss() { m_dismissed = true; }

private:
    std::function<void()> m_undo;
    bool m_dismissed = false;
};
