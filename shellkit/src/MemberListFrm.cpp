/*
 * A frame that lists project members grouped by job. It holds one MemberJobEditFrm for each job
 * from DataDefine::jobs() that has members, in that order, followed by a stretch. setMembers and
 * setMembersAndSelection store the members and the ids to preselect, then rebuild every group. The
 * selection is read back from the groups. In single-selection mode the readers stop at the first
 * group that has a selection, and each id reported by a group is passed on to all groups.
 */
#include "MemberListFrm.h"

#include "DataDefine.h"
#include "MemberJobEditFrm.h"

#include <QMap>
#include <QVBoxLayout>

namespace {

const QString kOtherJob = QStringLiteral("其他");

// The members of one job, id to name (an id once, its last name). The group
// "其他" also takes every member whose job is empty or none of the jobs.
QMap<QString, QString> membersOfJob(const QList<ProjectMember>& members, const QString& job, const QStringList& jobs)
{
    QMap<QString, QString> names;
    // Example: with jobs A and 其他, a member whose job is "X" or empty falls into 其他, and so does a
    // member whose job is 其他 itself.
    const bool other = job == kOtherJob;
    for (const ProjectMember& member : members) {
        const bool belongs = member.jobType == job
                             || (other && (member.jobType.isEmpty() || !jobs.contains(member.jobType)));
        if (belongs)
            names.insert(member.uin, member.name);
    }
    return names;
}

} // namespace

struct MemberListFrm::Private
{
    bool singleSelection = false;
    QVBoxLayout* layout = nullptr;
    QHash<QString, MemberJobEditFrm*> groups;
    QList<ProjectMember> members;
    QStringList preselectedIds;
};

MemberListFrm::MemberListFrm(bool singleSelection, QWidget* parent)
    : QFrame(parent)
    , d(std::make_unique<Private>())
{
    d->singleSelection = singleSelection;
    d->layout = new QVBoxLayout;
    d->layout->setContentsMargins(0, 0, 0, 0);
    d->layout->setSpacing(10);
    setLayout(d->layout);
}

MemberListFrm::~MemberListFrm() = default;

void MemberListFrm::setMembers(const QList<ProjectMember>& members)
{
    d->members = members;
    // A plain member list carries no selection, so the ids preselected earlier are dropped.
    d->preselectedIds.clear();
    rebuildGroups();
}

void MemberListFrm::setMembersAndSelection(const QList<SelectableMember>& members)
{
    d->members.clear();
    d->preselectedIds.clear();
    for (const SelectableMember& entry : members) {
        d->members.append(entry.member);
        if (entry.selected)
            d->preselectedIds.append(entry.member.uin);
    }
    rebuildGroups();
}

void MemberListFrm::rebuildGroups()
{
    const QStringList jobs = DataDefine::jobs();

    // A group's caption and buttons sit on this frame, not in the layout item:
    // they go before the group itself, or they would stay on the frame.
    for (int index = d->layout->count() - 1; index >= 0; --index) {
        // Items are taken from the end so that the indices still to visit stay valid; the trailing
        // stretch is removed here as well.
        QLayoutItem* item = d->layout->takeAt(index);
        // Each group is a layout item of this layout, so deleting the item destroys the group once
        // its users are cleared.
        if (auto* group = qobject_cast<MemberJobEditFrm*>(item->layout()))
            group->clearUserList();
        delete item;
    }
    d->groups.clear();

    for (const QString& job : jobs) {
        const QMap<QString, QString> names = membersOfJob(d->members, job, jobs);
        if (names.isEmpty())
            continue;
        MemberJobEditFrm* group = d->groups.value(job);
        if (!group) {
            group = new MemberJobEditFrm(d->singleSelection, job, this);
            connect(group, &MemberJobEditFrm::userSelected, this, &MemberListFrm::onUserSelected);
            d->layout->addLayout(group, 0);
            d->groups.insert(job, group);
        } else {
            group->clearUserList();
        }
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            group->addUser(it.key(), it.value(), d->preselectedIds.contains(it.key()));
    }
    // The stretch keeps the groups packed at the top; the next rebuild removes it with them.
    d->layout->addStretch(0);
    update();
}

QStringList MemberListFrm::selectedUserIds() const
{
    QStringList ids;
    // QHash iteration order is unspecified, so in single mode the group found first does not
    // follow the job order.
    for (MemberJobEditFrm* group : qAsConst(d->groups)) {
        ids << group->getSelectUsers();
        if (d->singleSelection && !ids.isEmpty())
            break;
    }
    return ids;
}

QHash<QString, QString> MemberListFrm::selectedUserNames() const
{
    QHash<QString, QString> names;
    for (MemberJobEditFrm* group : qAsConst(d->groups)) {
        // Merges the group's id-to-name pairs; when an id appears again, the later name replaces
        // the earlier one.
        names.insert(group->getSelectUserName());
        if (d->singleSelection && !names.isEmpty())
            break;
    }
    return names;
}

QList<ProjectMember> MemberListFrm::selectedMembers() const
{
    // The result follows the order of the stored members, not the order of selection; in single
    // mode only the first match is kept.
    const QStringList ids = selectedUserIds();
    QList<ProjectMember> picked;
    for (const ProjectMember& member : qAsConst(d->members)) {
        if (!ids.contains(member.uin))
            continue;
        picked.append(member);
        if (d->singleSelection)
            break;
    }
    return picked;
}

void MemberListFrm::onUserSelected(const QString& userId)
{
    for (MemberJobEditFrm* group : qAsConst(d->groups))
        group->onUserSelected(userId);
}
