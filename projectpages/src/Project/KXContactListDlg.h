#pragma once

#include "MemberItem.h"
#include "VQDialog.h"

#include <QHash>
#include <QList>
#include <QStringList>

class QCheckBox;
class QGridLayout;
class VQLabel;

// "Add Project Member": every contact of the address book as a check box,
// three to a row; the people already in the project are listed but cannot be
// ticked, and a line above the list says why. Ok stays disabled until a
// contact is ticked. The ticked contacts come back as member entries.
class KXContactListDlg : public VQDialog
{
    Q_OBJECT
public:
    KXContactListDlg(const QString& userId, QWidget* parent);

    // Lists the contacts, memberIds disabled. False, and nothing to show, for
    // an empty user id, or when the address book gives no contacts (it could
    // not list them, or there are none).
    bool load(const QString& userId, const QStringList& memberIds);
    // The ticked contacts that are not members yet, in the order listed.
    QList<MemberItem> selectedMembers() const;

private:
    void buildCheckBoxes();
    void updateOkButton();

    VQLabel* m_note;
    QGridLayout* m_grid;
    QList<QCheckBox*> m_checkBoxes;
    QHash<QString, MemberItem> m_contacts;
    QStringList m_order; // contact ids in the order the address book gave them
    QStringList m_memberIds;
};
