/*
 * Wraps a MemberListFrm in a scroll area and forwards the list's setters and selection getters to
 * it unchanged. memberList() hands out the list itself, for example to reach its onUserSelected
 * slot.
 */
#pragma once

#include "KXScrollArea.h"
#include "MemberListFrm.h"

// A member list in a scroll area; the area owns the list.
class MemberScrollArea : public KXScrollArea
{
public:
    MemberScrollArea(bool singleSelection, QWidget* parent);

    void setMembers(const QList<ProjectMember>& members) { m_list->setMembers(members); }
    void setMembersAndSelection(const QList<SelectableMember>& members) { m_list->setMembersAndSelection(members); }
    QStringList selectedUserIds() const { return m_list->selectedUserIds(); }
    QHash<QString, QString> selectedUserNames() const { return m_list->selectedUserNames(); }
    QList<ProjectMember> selectedMembers() const { return m_list->selectedMembers(); }
    void rebuildGroups() { m_list->rebuildGroups(); }

    MemberListFrm* memberList() const { return m_list; }

private:
    MemberListFrm* m_list;
};
