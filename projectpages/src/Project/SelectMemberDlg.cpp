#include "Project/SelectMemberDlg.h"

#include "IPrjDataStorager.h"
#include "MemberScrollArea.h"
#include "ProjectStoragers.h"
#include "VQButton.h"
#include "WarningMsgBox.h"

#include <QVBoxLayout>

namespace {
constexpr int kListWidth = 375;
constexpr int kListMaxHeight = 400;
} // namespace

SelectMemberDlg::SelectMemberDlg(QWidget* parent)
    : VQDialog(parent)
    , m_layout(new QVBoxLayout)
    , m_memberList(new MemberScrollArea(true, this))
{
    createOkBtn(false);
    connect(m_okBtn, &QPushButton::clicked, this, &SelectMemberDlg::onOkClicked);

    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->setSpacing(15);
    m_layout->addWidget(m_memberList);
    m_layout->addWidget(m_okBtn);
    addSubLayout(m_layout);

    setTitleTxt(tr("Change Creator"));
    adjustSize();
}

bool SelectMemberDlg::loadMembers(const QString& projectId)
{
    QList<ProjectMember> members;
    if (!prjDataStorager().getMembers(projectId, members) || members.isEmpty())
        return false;
    m_memberList->setMembers(members);
    // Room for the members (not for the empty list the dialog was built
    // with), as wide as the task's receiver picker, up to a height beyond
    // which the list scrolls.
    const int needed = m_memberList->widget()->sizeHint().height() + 2 * m_memberList->frameWidth();
    m_memberList->setMinimumSize(kListWidth, qMin(needed, kListMaxHeight));
    m_layout->invalidate(); // the list's new size reaches only the outer layout by itself
    adjustSize();
    return true;
}

QString SelectMemberDlg::selectedUserId() const
{
    const QStringList ids = m_memberList->selectedUserIds();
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
