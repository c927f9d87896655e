/*
 * A dialog for picking a project member as the new creator. loadMembers fills the member list from
 * the project storage, and OK accepts only once a member other than m_creatorId is selected;
 * selectedUserId then gives the choice.
 */
#include "Project/SelectMemberDlg.h"

#include "IPrjDataStorager.h"
#include "MemberScrollArea.h"
#include "ProjectStoragers.h"
#include "VQButton.h"
#include "WarningMsgBox.h"

#include <QVBoxLayout>

SelectMemberDlg::SelectMemberDlg(QWidget* parent)
    : VQDialog(parent)
    , m_memberList(new MemberScrollArea(true, this))
{
    createOkBtn(false);
    connect(m_okBtn, &QPushButton::clicked, this, &SelectMemberDlg::onOkClicked);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(15);
    layout->addWidget(m_memberList);
    layout->addWidget(m_okBtn);
    addSubLayout(layout);

    setTitleTxt(tr("Change Creator"));
    adjustSize();
}

bool SelectMemberDlg::loadMembers(const QString& projectId)
{
    QList<ProjectMember> members;
    // A failed read, or a project with no members, leaves the list as it was and reports false.
    if (!prjDataStorager().getMembers(projectId, members) || members.isEmpty())
        return false;
    m_memberList->setMembers(members);
    return true;
}

QString SelectMemberDlg::selectedUserId() const
{
    const QStringList ids = m_memberList->selectedUserIds();
    // Only the first selected id counts; the result is empty when nothing is selected.
    return ids.isEmpty() ? QString() : ids.first();
}

void SelectMemberDlg::onOkClicked()
{
    const QString id = selectedUserId();
    if (id.isEmpty()) {
        WarningMsgBox::prompt(tr("Please select a user as project creator."), this, 2000);
        return;
    }
    if (id == m_creatorId) {
        WarningMsgBox::prompt(tr("please select another project member who is not the creator."), this, 2000);
        return;
    }
    accept();
}
