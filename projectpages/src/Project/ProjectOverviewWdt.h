#pragma once

#include "ProjectValues.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class IProjectInfo;

// The overview tab of a project: its information with a "More" button, its
// milestones, its members grouped by job, and the actions on them (add members
// to a job, manage members, leave the project). Only the creator edits the
// milestones and manages the members; the creator leaves by handing the
// project over. Every change goes straight to the backend.
//
// The milestones are stored only when the creator saves them (Save, Resave)
// or leaves the tab while editing; showing the tab never writes them back.
class ProjectOverviewWdt : public QFrame
{
    Q_OBJECT
public:
    explicit ProjectOverviewWdt(QWidget* parent);
    ~ProjectOverviewWdt() override;

    // Called each time the tab becomes current: fetches the project afresh
    // and shows it. When it cannot be fetched the page stays as it was, holds
    // no project, and its actions do nothing.
    void setProjUserId(const QString& prjId, const QString& userId);
    // Called when the tab stops being current: the creator's milestone edit
    // in progress is saved.
    void leave();

signals:
    // The user left that project.
    void exitedProject(QString prjId);
    // The project's information or its member count changed.
    void prjInfoChanged(IProjectInfo* project);

private slots:
    void onMoreProjInfo();
    void onSaveMilestone();
    void onManagerMember();
    void onAddMember(const QString& jobType);
    void onExitProject();

private:
    struct Private;

    void initConnections();
    void releaseProject();
    void refresh();
    void refreshInfo();
    void setCreatorMode(bool isCreator);
    void refreshMembers();
    void addMembersToJobs(const QList<ProjectMember>& members);
    void showMemberCount(int count);
    QStringList memberIds() const;
    bool isCreator() const;

    std::unique_ptr<Private> d;
};
