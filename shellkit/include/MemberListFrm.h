#pragma once

#include "ProjectValues.h"
#include "SelectableMember.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The members of a project grouped by job, the groups in the order of the
// job list, each a caption with one button per member: radio buttons when one
// member may be picked in the whole list, check boxes when any number may be.
// A member whose job is empty or not one of the jobs stands under "其他".
// Every setter rebuilds the groups and drops the picks made before.
class MemberListFrm : public QFrame
{
    Q_OBJECT
public:
    MemberListFrm(bool singleSelection, QWidget* parent);
    ~MemberListFrm() override;

    void setMembers(const QList<ProjectMember>& members);
    // The members, those marked selected starting checked (check boxes only).
    void setMembersAndSelection(const QList<SelectableMember>& members);

    // The picked ids (one at most with radio buttons).
    QStringList selectedUserIds() const;
    // Picked id to the text its button shows (shortened for long names).
    QHash<QString, QString> selectedUserNames() const;
    // The picked members in the order they were given.
    QList<ProjectMember> selectedMembers() const;

    void rebuildGroups();

public slots:
    void onUserSelected(const QString& userId);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
