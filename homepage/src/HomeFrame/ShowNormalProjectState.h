#pragma once

#include "ProjectDisplayState.h"

// The user's own projects from the local project store, newest first.
class ShowNormalProjectState final : public ProjectDisplayState
{
public:
    explicit ShowNormalProjectState(ShowProjectContext* context) : m_context(context) {}

    void display() override;
    void addProject(IProjectInfo* project) override;
    void addOrUpdateProject(IProjectInfo* project) override;
    void projectJoined(const QString& prjId) override;

private:
    ShowProjectContext* m_context;
};
