#pragma once

#include "KexonInformation.h"

#include <QFrame>

#include <memory>

class CloudDocView;
class CloseObserver;
class DynScrollArea;
class IProjectInfo;
class ProjectFeedPage;
class ProjectOverviewWdt;
class ProjectTaskPage;
class TabWidget;
struct PrjContentPrivate;

// The open project's pages as tabs on the left: the project's feed, its cloud
// files, its tasks, its overview and the records that concern the user.
// Showing a tab prepares its page for the project; the feed counts stay on
// their tabs as badges while other tabs show. It is also what the feed's
// entries call back for a person's card, a task, the project's information
// or a cloud file.
class PrjContent : public QFrame, public KexonInformation
{
    Q_OBJECT
public:
    explicit PrjContent(QWidget* parent);
    ~PrjContent() override;

    // The project stays the caller's; it must outlive its use here.
    void setProject(IProjectInfo* project, const QString& projId, const QString& userId);
    // The user's transfer list.
    void saveConfig();
    // Shows the overview tab, reloading it when it is already shown.
    void showOverview();
    // The page is left for the home page: the overview stores an edit in hand.
    void leave();

    TabWidget* tabWidget() const { return m_tabs; }
    // The tasks tab's page; null when the program has none.
    ProjectTaskPage* taskPage() const { return m_taskPage; }

    // KexonInformation
    int showPersonalInfo(const QString& userId, QString& name, QWidget* parent) override;
    void openTaskInfo(const QString& taskId, bool showInfo, QWidget* parent) override;
    void showProjectInfo() override;
    void locateCloudFile(const QString& fileId) override;

signals:
    void exitedProject(QString prjId);
    void prjInfoChanged(IProjectInfo* project);
    void backToHome();

public slots:
    void onCurrentTabChanged(int index);
    void onAboutMeNewMsgNum(int num);
    void onPrjDynNewMsgNum(int num);
    void backToMain();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TabWidget* m_tabs;
    ProjectFeedPage* m_feedPage = nullptr;
    DynScrollArea* m_aboutMe = nullptr;
    CloudDocView* m_cloudView = nullptr;
    ProjectOverviewWdt* m_overview = nullptr;
    ProjectTaskPage* m_taskPage = nullptr;
    // What the constructor attached to the main window's close policy.
    CloseObserver* m_taskObserver = nullptr;
    int m_lastIndex = -1;
    std::unique_ptr<PrjContentPrivate> d;
};
