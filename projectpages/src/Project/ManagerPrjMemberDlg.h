#pragma once

#include "ProjectValues.h"
#include "VQDialog.h"

#include <QHash>
#include <QPointer>

class IProjectInfo;
class JobListDlg;
class KXFrame;
class MemberScrollArea;

// Changes the jobs of a project's members and removes members. The members
// stand grouped by job; "Change Job" turns the dialog to a page of jobs, the
// chosen job goes to the backend for every picked member whose job differs;
// "Remove Member" asks, then removes the picked members. The dialog keeps its
// own copy of the members and changes it only when the backend accepted.
class ManagerPrjMemberDlg : public VQDialog
{
    Q_OBJECT
public:
    // The project stays the caller's.
    ManagerPrjMemberDlg(IProjectInfo* project, QWidget* parent);
    ~ManagerPrjMemberDlg() override;

    // Fetches the members from the backend and shows them; false when that fails.
    bool loadMembers();
    // Whether a job change or a removal was made, so the caller reloads its members.
    bool isChanged() const { return m_changed; }

public slots:
    void onChangeJob();
    void onRemoveMember();
    void onBackToDlg();
    void onChangeNewJob(const QString& newJob);

private:
    void showMembers();

    KXFrame* m_memberPage;
    MemberScrollArea* m_memberList;
    QPointer<JobListDlg> m_jobList;
    IProjectInfo* m_project;
    QHash<QString, ProjectMember> m_members;
    bool m_changed = false;
};
