/*
 * Runs the creator's exit: the Yes button no longer accepts, but opens a member picker loaded for
 * the project with the creator marked, and the chosen member goes to exitProject. The box closes
 * only once the backend accepted.
 */
#include "Project/ChangeCreatorDlg.h"

#include "IPrjDataStorager.h"
#include "Project/SelectMemberDlg.h"
#include "ProjectStoragers.h"
#include "VQButton.h"
#include "WarningMsgBox.h"

ChangeCreatorDlg::ChangeCreatorDlg(const QString& projectId, const QString& creatorId, QWidget* parent)
    : OMessageBox(tr("Exit Project"), tr("You are the project creator,\nplease transfer creator and exit project"),
                  tr("transfer project creator and exit"), tr("Cancel"), parent)
    , m_projectId(projectId)
    , m_creatorId(creatorId)
{
    // Without this, Yes would close the box before any transfer took place.
    disconnect(getYesButton(), &QPushButton::clicked, this, &QDialog::accept);
    connect(getYesButton(), &QPushButton::clicked, this, &ChangeCreatorDlg::onChangeCreator);
}

void ChangeCreatorDlg::onChangeCreator()
{
    SelectMemberDlg select(this);
    select.setCreatorId(m_creatorId);
    if (!select.loadMembers(m_projectId)) {
        WarningMsgBox::prompt(tr("Failed to load Project member,or no project member."), this, 2000);
        return;
    }
    // Cancelling the picker leaves this box open for another try.
    if (select.exec() != QDialog::Accepted)
        return;
    if (!prjDataStorager().exitProject(m_projectId, select.selectedUserId())) {
        WarningMsgBox::prompt(tr("Failed to exit Project."), this, 2000);
        return;
    }
    accept();
}
