#pragma once

#include "ProjectDisplayState.h"
#include "helper/JSAble.h"

#include "KxDataPushService.h"

#include <QFrame>
#include <QString>

#include <memory>

class IProjectInfo;
class ProjectListView;
class SearchProjectWidget;

// The page under the title bar while no project is open: the project search,
// a separator, and the scrolling list of the user's projects (or of one
// recommended project while the user has none). It lives as long as the main
// window, across sign-outs, and applies the server's pushes about projects.
class HomeFrame : public QFrame, public JSAble, public ShowProjectContext, public KxDataPushServiceObserver
{
    Q_OBJECT
public:
    explicit HomeFrame(QWidget* parent);
    ~HomeFrame() override;

    // Shows the signed-in user's projects from the local store.
    void showProjects();
    void clearSearchText();
    // Where Tab enters the page: the search, then the tiles as they stand.
    QWidget* firstFocusStop() const;
    void removeProject(const QString& prjId);
    // The project stays the caller's.
    void addProject(IProjectInfo* project);

    void onReceiveMessage(const MessageContext& context) override;

    void setDisplayState(std::shared_ptr<ProjectDisplayState> state) override;
    ProjectListView* projectListView() override { return m_listView; }

signals:
    void enter(QString prjId);
    void newProject();
    void toPrjOverview(QString prjId);

public slots:
    void prjInfoChanged(IProjectInfo* project);
    void joinProject(const QString& prjId);

private:
    // A pushed project, added or changed: shown and stored. Stays the caller's.
    void applyChangedProject(IProjectInfo* project);
    // A pushed project the user no longer has: taken off the list and out of
    // the store. Stays the caller's.
    void applyRemovedProject(IProjectInfo* project);

    ProjectListView* m_listView = nullptr;
    SearchProjectWidget* m_search = nullptr; // owned
    std::shared_ptr<ProjectDisplayState> m_state;
    QMetaObject::Connection m_keepFocusInSight;
};
