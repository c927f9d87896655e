/*
 * A project page that shows one project's information, its milestone table and its members grouped
 * by job, with actions that depend on whether the current user created the project. setProjUserId
 * fetches the project from the storage and holds it until the next call or destruction, and
 * refresh then fills the panel, the table and the groups and switches the creator controls. Every
 * slot returns early without a held project. Each storage write is followed by updating what the
 * page shows, and by prjInfoChanged where the project's own information changed.
 */
#include "Project/ProjectOverviewWdt.h"

#include "DataDefine.h"
#include "IPrjDataStorager.h"
#include "IProjectInfo.h"
#include "InformMsgBox.h"
#include "MemberJobFrm.h"
#include "MilestoneTableFrm.h"
#include "MilestoneTableWdt.h"
#include "NeutralisedText.h"
#include "OMessageBox.h"
#include "Project/ChangeCreatorDlg.h"
#include "Project/KXContactListDlg.h"
#include "Project/ManagerPrjMemberDlg.h"
#include "Project/NewProjectDlg.h"
#include "Project/ProjectOverviewForm.h"
#include "Project/ProjectViewDlg.h"
#include "ProjectStoragers.h"
#include "ServerTextLabel.h"
#include "ShownNumbers.h"
#include "VQButton.h"
#include "details/ProjectPagesLog.h"

#include <QHash>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The table's rows from the project's milestones, in the project's order.
QList<SMilestone> tableRows(IProjectInfo& project)
{
    QList<SMilestone> rows;
    Iterator<ProjectMilestone>* walk = project.milestones();
    // A null walker gives an empty table. Otherwise the walk runs from current() until next()
    // returns null, and the walker is released afterwards.
    if (!walk)
        return rows;
    for (ProjectMilestone* milestone = walk->current(); milestone; milestone = walk->next())
        rows.append(SMilestone{milestone->event, milestone->date.toDate()});
    walk->release();
    return rows;
}

// Turns the table's rows back into storage milestones in the same order, packing each date with
// fromDate, the reverse of the toDate used in tableRows.
QList<ProjectMilestone> projectMilestones(const QList<SMilestone>& rows)
{
    QList<ProjectMilestone> milestones;
    milestones.reserve(rows.size());
    for (const SMilestone& row : rows)
        milestones.append(ProjectMilestone{row.event, PackedDate::fromDate(row.date)});
    return milestones;
}

} // namespace

struct ProjectOverviewWdt::Private
{
    // The form first: the milestone table and the job groups go into its frames.
    explicit Private(ProjectOverviewWdt* overview)
    {
        form.setupUi(overview);
        // The milestone frame joins the page's layout only in initConnections.
        milestoneFrame = new MilestoneTableFrm(overview);
        // The layout has no owner until initConnections gives it to the member frame.
        memberLayout = new QVBoxLayout;
        memberLayout->setContentsMargins(0, 0, 0, 10);
        memberLayout->setSpacing(10);
        // One group is made per job, in DataDefine::jobs() order, and each group's add button
        // reports its job to onAddMember.
        for (const QString& job : DataDefine::jobs()) {
            auto* group = new MemberJobFrm(job, overview);
            QObject::connect(group, &MemberJobFrm::addBtnClicked, overview, &ProjectOverviewWdt::onAddMember);
            jobGroups.insert(job, group);
            memberLayout->addWidget(group);
        }
    }

    ProjectOverviewForm form;
    QString projId;
    QString userId;
    // The project is held from a storage fetch and given back through releaseProject.
    IProjectInfo* project = nullptr;
    MilestoneTableFrm* milestoneFrame = nullptr;
    QVBoxLayout* memberLayout = nullptr; // the member frame's, once installed
    QHash<QString, MemberJobFrm*> jobGroups;
};

ProjectOverviewWdt::ProjectOverviewWdt(QWidget* parent)
    : QFrame(parent)
    , d(std::make_unique<Private>(this))
{
    initConnections();
}

ProjectOverviewWdt::~ProjectOverviewWdt()
{
    releaseProject();
}

void ProjectOverviewWdt::initConnections()
{
    ProjectOverviewForm& form = d->form;
    // The style sheet styles this button class by that name.
    form.moreBtn->setObjectName(QStringLiteral("VQButton"));
    form.mgrMemberBtn->setObjectName(QStringLiteral("VQButton"));
    for (QPushButton* action : {form.moreBtn, form.mgrMemberBtn, form.exitPrjBtn}) {
        action->setCursor(Qt::PointingHandCursor);
        // Building the form polished the buttons under their first names.
        action->style()->unpolish(action);
        action->style()->polish(action);
    }
    // The member frame takes over the layout built in Private, so the job groups appear inside it.
    form.memberFrame->setLayout(d->memberLayout);
    form.memberFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    // Index 1 places the milestone table between the information panel at index 0 and the member
    // section.
    form.wdtVLayout->insertWidget(1, d->milestoneFrame);

    connect(form.moreBtn, &QPushButton::clicked, this, &ProjectOverviewWdt::onMoreProjInfo);
    connect(d->milestoneFrame, &MilestoneTableFrm::saveMilestone, this, &ProjectOverviewWdt::onSaveMilestone);
    connect(form.mgrMemberBtn, &QPushButton::clicked, this, &ProjectOverviewWdt::onManagerMember);
    connect(form.exitPrjBtn, &QPushButton::clicked, this, &ProjectOverviewWdt::onExitProject);
}

void ProjectOverviewWdt::setProjUserId(const QString& prjId, const QString& userId)
{
    d->projId = prjId;
    d->userId = userId;
    // The old project is released before the fetch. If the fetch fails, the page holds no project,
    // every slot returns early, and the labels keep their previous texts.
    releaseProject();
    IProjectInfo* project = prjDataStorager().getProject(prjId);
    if (!project) {
        qCDebug(lcProjectPages, "overview: project %s could not be fetched", qUtf8Printable(prjId));
        return;
    }
    d->project = project;
    refresh();
}

void ProjectOverviewWdt::leave()
{
    // Only the creator's editable table is saved when the page is left; for a viewer, or without a
    // project, nothing happens.
    if (!d->project || !isCreator() || !d->milestoneFrame->isEditable())
        return;
    // Through the frame's own button step: it leaves its editing state and
    // asks for the save, and a refused save puts it back in editing with
    // "Resave" offered.
    d->milestoneFrame->onEditMilestone();
}

void ProjectOverviewWdt::releaseProject()
{
    if (d->project) {
        d->project->release();
        d->project = nullptr;
    }
}

bool ProjectOverviewWdt::isCreator() const
{
    // An empty user id never counts as the creator, even when the project's creator id is empty
    // too.
    return d->project && !d->userId.isEmpty() && d->project->creatorUin() == d->userId;
}

void ProjectOverviewWdt::refresh()
{
    // refresh dereferences the project without a check. It is reached only from setProjUserId
    // after a successful fetch.
    refreshInfo();
    d->milestoneFrame->milestoneTable()->setMilestoneList(tableRows(*d->project));
    refreshMembers();
    // No adjustSize(): the tab widget sizes the page, and its scroll area
    // follows the content. Sized to its own hint, the page shrank into a
    // corner of its tab with its buttons cut off.
    setCreatorMode(isCreator());
}

void ProjectOverviewWdt::refreshInfo()
{
    ProjectOverviewForm& form = d->form;
    IProjectInfo& project = *d->project;
    form.nameLbl->setServerText(neutralisedText(project.name()));
    DataDefine::projectTypes(); // the names are there from the first use on
    form.typeLbl->setText(DataDefine::projectTypeName(project.prjType()));
    form.locationLbl->setServerText(
        QStringLiteral("%1 %2").arg(neutralisedText(project.province()), neutralisedText(project.city())));
    // An empty formatted area shows the unknown-number text without the unit; otherwise the unit
    // text is appended to the number.
    const QString area = floorAreaNumber(project.floorArea());
    form.areaLbl->setText(area.isEmpty() ? unknownNumberText() : area + tr("Ten thousand square meter"));
}

void ProjectOverviewWdt::setCreatorMode(bool isCreator)
{
    // The frame ends in its viewing state and asks for a save on the way;
    // showing the milestones just read is no reason to write them back.
    const QSignalBlocker noSave(d->milestoneFrame);
    // The blocker drops the frame's signals only for this call, including the saveMilestone that
    // the frame emits while it settles into its state.
    d->milestoneFrame->setEditable(isCreator);
    d->form.mgrMemberBtn->setVisible(isCreator);
}

void ProjectOverviewWdt::refreshMembers()
{
    // The groups are cleared first, so a failed fetch shows empty groups and a count of 0.
    for (MemberJobFrm* group : qAsConst(d->jobGroups))
        group->clearUserList();
    QList<ProjectMember> members;
    if (!prjDataStorager().getMembers(d->projId, members))
        qCDebug(lcProjectPages, "overview: members of %s could not be fetched", qUtf8Printable(d->projId));
    showMemberCount(members.size());
    addMembersToJobs(members);
}

void ProjectOverviewWdt::showMemberCount(int count)
{
    d->form.memberLbl->setText(tr("Project members (%1)").arg(count));
}

void ProjectOverviewWdt::addMembersToJobs(const QList<ProjectMember>& members)
{
    // A member whose job type matches no group goes into the group of the last job.
    MemberJobFrm* others = d->jobGroups.value(DataDefine::jobs().last());
    for (const ProjectMember& member : members) {
        MemberJobFrm* group = d->jobGroups.value(member.jobType, others);
        group->addUser(member.uin, member.name);
    }
}

QStringList ProjectOverviewWdt::memberIds() const
{
    QStringList ids;
    for (MemberJobFrm* group : qAsConst(d->jobGroups))
        ids += group->getUserIdList();
    return ids;
}

void ProjectOverviewWdt::onMoreProjInfo()
{
    if (!d->project)
        return;
    // The creator gets the editable form in edit mode; anyone else gets the read-only view.
    if (isCreator()) {
        NewProjectDlg dialog(false, this);
        dialog.setProject(d->project);
        // Only the information panel is refreshed, and only when the accepted dialog reports a
        // change to the name, type, location or area.
        if (dialog.exec() == QDialog::Accepted && dialog.basicInfoChanged()) {
            refreshInfo();
            emit prjInfoChanged(d->project);
        }
        return;
    }
    ProjectViewDlg dialog(d->project, true, this);
    dialog.exec();
}

void ProjectOverviewWdt::onSaveMilestone()
{
    // Without a project of its own the page has nothing to store the rows to.
    if (!d->project)
        return;
    MilestoneTableWdt* table = d->milestoneFrame->milestoneTable();
    const QList<SMilestone> rows = table->getMilestoneList();
    const bool saved = prjDataStorager().saveMilestones(d->projId, projectMilestones(rows));
    // The rows are put back into the table whether or not the save worked. On failure the user's
    // edits stay in place for the Resave that setResave offers.
    table->setMilestoneList(rows);
    if (saved)
        return;
    InformMsgBox::prompt(tr("Failed to save milestone."), this);
    d->milestoneFrame->setResave();
}

void ProjectOverviewWdt::onManagerMember()
{
    if (!d->project)
        return;
    ManagerPrjMemberDlg dialog(d->project, this);
    // If the members cannot be loaded, the dialog is never opened.
    if (!dialog.loadMembers()) {
        InformMsgBox::prompt(QStringLiteral("获取项目成员失败!"), this);
        return;
    }
    dialog.exec();
    // The groups are refetched only when the dialog reports a change.
    if (dialog.isChanged())
        refreshMembers();
}

void ProjectOverviewWdt::onAddMember(const QString& jobType)
{
    if (!d->project)
        return;
    KXContactListDlg dialog(d->userId, this);
    // The contact list receives the ids of everyone already in the groups. A failed load ends the
    // step with a prompt.
    if (!dialog.load(d->userId, memberIds())) {
        InformMsgBox::prompt(QStringLiteral("加载好友列表失败或您暂时没有好友"), this);
        return;
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<MemberItem> picked = dialog.selectedMembers();
    if (picked.isEmpty())
        return;
    QList<ProjectMember> members;
    members.reserve(picked.size());
    for (const MemberItem& item : picked) {
        ProjectMember member = item.toProjectMember();
        // Each picked contact gets the job of the group whose add button was clicked.
        member.jobType = jobType;
        members.append(member);
    }
    if (!prjDataStorager().modifyMembers(d->projId, members)) {
        InformMsgBox::prompt(tr("Failed to add Project member."), this);
        return;
    }
    // On success the new members are added to the shown groups without a refetch. The count is
    // recomputed from all groups: 3 shown plus 2 picked gives 5, which is stored in the project
    // and shown in the label.
    addMembersToJobs(members);
    const int count = memberIds().size();
    d->project->setMemberCount(count);
    showMemberCount(count);
    emit prjInfoChanged(d->project);
}

void ProjectOverviewWdt::onExitProject()
{
    if (!d->project)
        return;
    OMessageBox box(QStringLiteral("提示"), tr("Are you sure to exit project?"), QStringLiteral("确定"),
                    QStringLiteral("取消"), this);
    box.setTitleTxt(tr("Exit Project"));
    if (box.exec() != QDialog::Accepted)
        return;
    const QString projId = d->projId;
    if (isCreator()) {
        // The creator hands the project over in the same step that leaves it.
        ChangeCreatorDlg handOver(projId, d->userId, this);
        // Only an accepted hand-over counts as leaving. If it is cancelled, the page and its
        // project stay as they are.
        if (handOver.exec() == QDialog::Accepted)
            emit exitedProject(projId);
        return;
    }
    // A member who did not create the project leaves directly, with an empty second argument.
    if (prjDataStorager().exitProject(projId, QString())) {
        emit exitedProject(projId);
        return;
    }
    // The confirmation box is reused as a one-button warning: its title, message and Ok text
    // change, and its No button is hidden.
    box.setTitleTxt(tr("Warning"));
    box.setMessage(tr("Failed to exit Project"));
    box.setYesText(tr("Ok"));
    box.setNoBtnVisible(false);
    box.exec();
}
