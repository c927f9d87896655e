/*
 * Shows the store's project list, or hands over to the example display state when that list is
 * empty, and passes single-project changes straight to the list view.
 */
#include "HomeFrame/ShowNormalProjectState.h"

#include "HomeFrame/ExampleProjectDisplayState.h"
#include "HomeFrame/HomeProjectListView/ProjectListView.h"
#include "details/HomePageLog.h"

#include "IPrjDataStorager.h"
#include "ProjectStoragers.h"

void ShowNormalProjectState::display()
{
    QList<IProjectInfo*> projects;
    // On failure the list view is left as it was.
    if (!prjDataStorager().listProjects(projects)) {
        qCDebug(lcHomePage) << "list projects failed!";
        return;
    }
    if (projects.isEmpty()) {
        auto example = std::make_shared<ExampleProjectDisplayState>(m_context);
        example->display();
        m_context->setDisplayState(example);
        return;
    }
    m_context->projectListView()->setProjects(projects);
    // The tiles copy what they show, so the listed projects are released once they are set.
    for (IProjectInfo* project : projects)
        project->release();
}

void ShowNormalProjectState::addProject(IProjectInfo* project)
{
    m_context->projectListView()->addProject(project);
}

void ShowNormalProjectState::addOrUpdateProject(IProjectInfo* project)
{
    m_context->projectListView()->addOrUpdateProject(project);
}

void ShowNormalProjectState::projectJoined(const QString& prjId)
{
    m_context->projectListView()->markJoined(prjId);
}
