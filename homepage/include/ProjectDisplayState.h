#pragma once

#include <QString>

#include <memory>

class IProjectInfo;
class ProjectListView;

// What the home page's project list shows: the user's own projects, or one
// recommended project while the user has none. The home page forwards its
// events to the current state; a state that changes the nature of the list
// makes the other state current, always as its very last step, since that can
// destroy the state itself. Projects passed in stay the caller's.
//
// States are always owned by a shared pointer made for their own class, so
// the interface needs no virtual destructor.
class ProjectDisplayState
{
public:
    virtual void display() = 0;
    virtual void addProject(IProjectInfo* project) = 0;
    virtual void addOrUpdateProject(IProjectInfo* project) = 0;
    virtual void projectJoined(const QString& prjId) = 0;

protected:
    ~ProjectDisplayState() = default;
};

// What a state may ask of the home page.
class ShowProjectContext
{
public:
    virtual void setDisplayState(std::shared_ptr<ProjectDisplayState> state) = 0;
    virtual ProjectListView* projectListView() = 0;

protected:
    ~ShowProjectContext() = default;
};
