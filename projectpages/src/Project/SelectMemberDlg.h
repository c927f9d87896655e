#pragma once

#include "VQDialog.h"

class MemberScrollArea;
class QVBoxLayout;

// Picks the member who takes over a project from its creator. Ok accepts only
// with a member other than the creator chosen.
class SelectMemberDlg : public VQDialog
{
    Q_OBJECT
public:
    explicit SelectMemberDlg(QWidget* parent);

    void setCreatorId(const QString& creatorId) { m_creatorId = creatorId; }
    // False when the members cannot be fetched or there are none.
    bool loadMembers(const QString& projectId);
    // Empty while nobody is chosen.
    QString selectedUserId() const;

private slots:
    void onOkClicked();

private:
    QVBoxLayout* m_layout;
    MemberScrollArea* m_memberList;
    QString m_creatorId;
};
