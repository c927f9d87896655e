#pragma once

#include "ProjectDisplayState.h"

// One recommended project for a user without projects, shown as a tile that
// asks to join it. Any project of the user's own brings the normal list back.
class ExampleProjectDisplayState final : public ProjectDisplayState
{
public:
    explicit ExampleProjectDisplayState(ShowProjectContext* context) : m_context(context) {}
    ~ExampleProjectDisplayState();

    ExampleProjectDisplayState(const ExampleProjectDisplayState&) = delete;
    ExampleProjectDisplayState& operator=(const ExampleProjectDisplayState&) = delete;

    void display() override;
    void addProject(IProjectInfo* project) override;
    void addOrUpdateProject(IProjectInfo* project) override;
    void projectJoined(const QString& prjId) override;

private:
    ShowProjectContext* m_context;
    IProjectInfo* m_recommended = nullptr; // owned
};
