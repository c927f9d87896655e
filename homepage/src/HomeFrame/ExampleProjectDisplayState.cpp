/*
 * Shows one recommended project while the user has none. display() takes the list from the data
 * store, keeps the first as an owned tile and releases the rest. Adding, updating or joining a
 * project hands over to a new normal state, made current only at the end, since that may destroy
 * this state.
 */
#include "HomeFrame/ExampleProjectDisplayState.h"

#include "HomeFrame/HomeProjectListView/ProjectListView.h"
#include "HomeFrame/ShowNormalProjectState.h"
#include "details/HomePageLog.h"

#include "IPrjDataStorager.h"
#include "ProjectStoragers.h"

ExampleProjectDisplayState::~ExampleProjectDisplayState()
{
    if (m_recommended)
        m_recommended->release();
}

void ExampleProjectDisplayState::display()
{
    ProjectListView* listView = m_context->projectListView();
    QList<IProjectInfo*> projects;
    const bool listed = prjDataStorager().recommendedProjects(projects);
    if (!listed || projects.isEmpty()) {
        // The store may have filled the list even when it failed, so every entry is released
        // either way.
        for (IProjectInfo* project : projects)
            project->release();
        qCDebug(lcHomePage) << (listed ? "recommend project is empty!" : "list recommend project failed!");
        // The page outlives sign-outs: the tiles it still has may be another
        // user's.
        listView->clear();
        listView->relayout();
        return;
    }
    // A second display() replaces the tile, so the earlier project is released first.
    if (m_recommended)
        m_recommended->release();
    m_recommended = projects.takeFirst();
    listView->clear();
    listView->addExampleProject(m_recommended);
    for (IProjectInfo* project : projects)
        project->release();
}

void ExampleProjectDisplayState::addProject(IProjectInfo* project)
{
    m_context->projectListView()->clear();
    auto normal = std::make_shared<ShowNormalProjectState>(m_context);
    // The project goes into the new state before it becomes current, while this state still
    // exists.
    normal->addProject(project);
    m_context->setDisplayState(normal);
}

void ExampleProjectDisplayState::addOrUpdateProject(IProjectInfo* project)
{
    m_context->projectListView()->clear();
    auto normal = std::make_shared<ShowNormalProjectState>(m_context);
    normal->addOrUpdateProject(project);
    m_context->setDisplayState(normal);
}

void ExampleProjectDisplayState::projectJoined(const QString& prjId)
{
    ProjectListView* listView = m_context->projectListView();
    listView->markJoined(prjId);
    auto normal = std::make_shared<ShowNormalProjectState>(m_context);
    // The joined project goes to the local store before the page enters it.
    if (m_recommended)
        prjLocalStorager().create(m_recommended);
    emit listView->enter(prjId);
    // Made current last: this may destroy this state, and its destructor releases m_recommended.
    m_context->setDisplayState(normal);
}
