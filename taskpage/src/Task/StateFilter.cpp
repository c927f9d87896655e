/*
 * Keeps one flag per status 0 to 2; addState sets a flag, accept reads it, both bounds-checked.
 */
#include "Task/StateFilter.h"

void StateFilter::addState(int status)
{
    if (status >= 0 && status < 3)
        m_states[status] = true;
}

bool StateFilter::accept(const STaskNote& note)
{
    return note.status >= 0 && note.status < 3 && m_states[note.status];
}

QString StateFilter::name()
{
    return QStringLiteral("state_filter");
}
