#include "Task/SelectMember.h"

#include "MemberScrollArea.h"
#include "VQButton.h"
#include "WarningMsgBox.h"

#include <QVBoxLayout>

SelectMember::SelectMember(QWidget* parent)
    : VQDialog(parent)
{
    setTitleTxt(QStringLiteral("选择接收人"));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    m_members = new MemberScrollArea(false, this);
    column->addWidget(m_members);
    auto* done = new VQButton(VQButton::DialogBlue, this);
    done->setText(QStringLiteral("完成"));
    done->setFixedSize(360, 50);
    connect(done, &QAbstractButton::clicked, this, &SelectMember::onDone);
    column->addWidget(done);
    addSubLayout(column);
    setFixedSize(415, 425);
    adjustSize();
    connect(this, &VQDialogBase::back, this, &QDialog::reject);
}

void SelectMember::setMembers(const QList<ProjectMember>& members)
{
    m_members->setMembers(members);
}

void SelectMember::setMembersAndSelection(const QList<SelectableMember>& members)
{
    m_members->setMembersAndSelection(members);
}

QList<ProjectMember> SelectMember::selectedMembers() const
{
    return m_members->selectedMembers();
}

void SelectMember::onDone()
{
    if (selectedMembers().isEmpty()) {
        WarningMsgBox::prompt(QStringLiteral("请选择成员!"), this, 2000);
        return;
    }
    accept();
}
