#pragma once

#include "SelectableMember.h"

#include "VQDialog.h"

class MemberScrollArea;
class QPushButton;

// Picks a task's receivers among the project's members.
class SelectMember : public VQDialog
{
    Q_OBJECT
public:
    explicit SelectMember(QWidget* parent);

    void setMembers(const QList<ProjectMember>& members);
    void setMembersAndSelection(const QList<SelectableMember>& members);
    QList<ProjectMember> selectedMembers() const;
    MemberScrollArea* memberArea() const { return m_members; }

public slots:
    // Accepts once somebody is picked.
    void onDone();

private:
    // The members' boxes are made after the done button: Tab goes through
    // them first, in their order, then to done.
    void orderTabs();

    MemberScrollArea* m_members;
    QPushButton* m_done;
};
