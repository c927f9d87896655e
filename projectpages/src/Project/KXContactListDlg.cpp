/*
 * Shows every address book contact as a check box. load() copies each contact into m_contacts by
 * id and keeps the order of first appearance in m_order. buildCheckBoxes then lays them out three
 * to a row, disabling current members. updateOkButton enables Ok while any enabled box is ticked.
 * selectedMembers maps ticked boxes back through their "uid" property to the copied entries.
 */
#include "Project/KXContactListDlg.h"

#include "ButtonText.h"
#include "ContactBook.h"
#include "KXFrame.h"
#include "KXScrollArea.h"
#include "MemberJobEditFrm.h"
#include "NeutralisedText.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr int kColumns = 3;

} // namespace

KXContactListDlg::KXContactListDlg(const QString& userId, QWidget* parent)
    : VQDialog(parent)
    , m_note(new VQLabel(QStringLiteral("KXContactListDlg_note"), this))
    , m_grid(new QGridLayout)
{
    // The constructor does not use the id; load() receives it again and only checks that it is not
    // empty.
    Q_UNUSED(userId)
    m_note->setWordWrap(true);
    m_note->hide();
    auto* scrollArea = new KXScrollArea(this);
    auto* content = new KXFrame(QStringLiteral("no_border"), this);
    scrollArea->setWidget(content);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    m_grid->setSpacing(10);
    m_grid->setVerticalSpacing(10);
    contentLayout->addLayout(m_grid);
    contentLayout->addStretch();

    createOkBtn(true);
    createCancelBtn();
    auto* layout = new QVBoxLayout;
    layout->setSpacing(20);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(m_note);
    layout->addWidget(scrollArea);
    layout->addWidget(m_okBtn);
    layout->addWidget(m_cancelBtn);
    addSubLayout(layout);

    // Ok waits for the first tick, through updateOkButton.
    m_okBtn->setEnabled(false);

    setTitleTxt(tr("Add Project Member"));
    setMinimumSize(450, 420);
    adjustSize();
}

bool KXContactListDlg::load(const QString& userId, const QStringList& memberIds)
{
    if (userId.isEmpty())
        return false;
    // Stored before the boxes are built, so buildCheckBoxes can disable the members.
    m_memberIds = memberIds;

    Iterator<UserGroup>* groups = ContactBook::enumSimpleUsers();
    if (!groups)
        return false;
    // An iterator with nothing in it is released here, before the loop.
    if (groups->isEnd()) {
        groups->release();
        return false;
    }
    // The walk stops at the first null group, from current() or next().
    for (UserGroup* group = groups->current(); group; group = groups->next()) {
        for (const SimpleUserInfo* contact : group->users) {
            MemberItem item;
            item.fromSimpleUserInfo(contact);
            if (!m_contacts.contains(item.userId))
                m_order.append(item.userId);
            // A contact in several groups is listed once, as its last record.
            m_contacts.insert(item.userId, item);
        }
    }
    // The entries hold copies; the records go with the iterator.
    groups->release();
    // Groups that were all empty give no contacts: false, and no boxes are built.
    if (m_contacts.isEmpty())
        return false;
    buildCheckBoxes();
    return true;
}

void KXContactListDlg::buildCheckBoxes()
{
    int index = 0;
    int row = 0;
    int members = 0;
    // Walks m_order rather than the hash, so boxes follow the address book's order.
    for (const QString& uin : qAsConst(m_order)) {
        const MemberItem& contact = m_contacts[uin];
        const bool member = m_memberIds.contains(uin);
        // Names are shortened as in the member pickers.
        const QString text = MemberJobEditFrm::getNameToDisplay(contact.name);
        auto* box = new QCheckBox(literalButtonText(text), this);
        const QString whole = neutralisedText(contact.name);
        QStringList tip;
        // A tip appears only when the name was shortened, or the contact is a member, or both, one
        // line each.
        if (text != whole)
            tip << whole;
        if (member)
            tip << tr("Already a member of this project");
        // A tool tip takes markup as markup: a name is shown as it is.
        if (!tip.isEmpty())
            box->setToolTip(Qt::convertFromPlainText(tip.join(QLatin1Char('\n')), Qt::WhiteSpaceNoWrap));
        box->setObjectName(QStringLiteral("KXContactListDlg_checkBox"));
        // The id lets selectedMembers find the contact again.
        box->setProperty("uid", uin);
        if (member) {
            box->setEnabled(false);
            ++members;
        } else {
            // Disabled boxes cannot be toggled, so only the others drive the Ok button.
            connect(box, &QCheckBox::toggled, this, &KXContactListDlg::updateOkButton);
        }
        // Index 4 lands at row 1, column 1; the row moves on after every third box.
        m_grid->addWidget(box, row, index % kColumns, Qt::AlignLeft | Qt::AlignVCenter);
        m_checkBoxes.append(box);
        ++index;
        if (index % kColumns == 0)
            ++row;
    }
    if (members > 0) {
        // The note says "every" only when all listed contacts are members; with no members it
        // stays hidden.
        m_note->setText(members == m_order.size() ? tr("Every contact is a member of this project already.")
                                                  : tr("Contacts in grey are members of this project already."));
        m_note->show();
    }
}

void KXContactListDlg::updateOkButton()
{
    bool ticked = false;
    for (const QCheckBox* box : qAsConst(m_checkBoxes))
        ticked = ticked || (box->isEnabled() && box->isChecked());
    m_okBtn->setEnabled(ticked);
}

QList<MemberItem> KXContactListDlg::selectedMembers() const
{
    QList<MemberItem> picked;
    for (const QCheckBox* box : m_checkBoxes) {
        if (!box->isEnabled() || !box->isChecked())
            continue;
        const auto contact = m_contacts.constFind(box->property("uid").toString());
        // An id missing from the hash is skipped rather than added as an empty entry.
        if (contact != m_contacts.constEnd())
            picked.append(*contact);
    }
    return picked;
}
