#pragma once

#include "Calendar/STaskNote.h"

// Shows the notes whose status was added; a status outside 0-2 never shows.
class StateFilter : public TaskFilter
{
public:
    // Lets notes of that status (0 in progress, 1 completed, 2 delayed) show.
    void addState(int status);

    bool accept(const STaskNote& note) override;
    QString name() override;

private:
    bool m_states[3] = {false, false, false};
};
