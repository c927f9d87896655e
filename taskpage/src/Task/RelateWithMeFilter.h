#pragma once

#include "Calendar/STaskNote.h"

// Shows the notes of tasks the user sponsors or receives.
class RelateWithMeFilter : public TaskFilter
{
public:
    explicit RelateWithMeFilter(const QString& userId);

    bool accept(const STaskNote& note) override;
    QString name() override;

private:
    QString m_userId;
};
