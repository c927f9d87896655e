/*
 * A dialog for picking receivers. MemberScrollArea shows the members as check boxes, and Done
 * accepts only when something is selected. After each call that fills the area, orderTabs chains
 * the boxes found under it in the order findChildren returns them, ends the chain at Done, and
 * focuses the first box.
 */
#include "Task/SelectMember.h"

#include "MemberScrollArea.h"
#include "VQButton.h"
#include "WarningMsgBox.h"

#include <QCheckBox>
#include <QVBoxLayout>

SelectMember::SelectMember(QWidget* parent)
    : VQDialog(parent)
{
    setTitleTxt(QStringLiteral("选择接收人"));
    auto* column = new QVBoxLayout;
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    m_members = new MemberScrollArea(false, this);
    // The area itself is no stop: the keyboard goes to its boxes, and the
    // area scrolls to the one that has it.
    m_members->setFocusPolicy(Qt::NoFocus);
    column->addWidget(m_members);
    auto* done = new VQButton(VQButton::DialogBlue, this);
    done->setText(QStringLiteral("完成"));
    done->setFixedSize(360, 50);
    connect(done, &QAbstractButton::clicked, this, &SelectMember::onDone);
    column->addWidget(done);
    m_done = done;
    addSubLayout(column);
    // The size is fixed here, before adjustSize runs.
    setFixedSize(415, 425);
    adjustSize();
    // Going back closes the dialog as rejected.
    connect(this, &VQDialogBase::back, this, &QDialog::reject);
}

void SelectMember::setMembers(const QList<ProjectMember>& members)
{
    m_members->setMembers(members);
    orderTabs();
}

void SelectMember::setMembersAndSelection(const QList<SelectableMember>& members)
{
    m_members->setMembersAndSelection(members);
    orderTabs();
}

QList<ProjectMember> SelectMember::selectedMembers() const
{
    return m_members->selectedMembers();
}

void SelectMember::orderTabs()
{
    const QList<QCheckBox*> boxes = m_members->findChildren<QCheckBox*>();
    // Each box is linked to the next, so Tab walks the members in the order found.
    for (int index = 1; index < boxes.size(); ++index)
        QWidget::setTabOrder(boxes.at(index - 1), boxes.at(index));
    // With no boxes there is no chain to end, and focus stays where it is.
    if (boxes.isEmpty())
        return;
    QWidget::setTabOrder(boxes.last(), m_done);
    // The picker opens on its first member.
    boxes.first()->setFocus(Qt::OtherFocusReason);
}

void SelectMember::onDone()
{
    if (selectedMembers().isEmpty()) {
        // With nothing selected a warning is shown and the dialog stays open.
        WarningMsgBox::prompt(QStringLiteral("请选择成员!"), this, 2000);
        return;
    }
    accept();
}
