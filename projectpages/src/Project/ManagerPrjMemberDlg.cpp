/*
 * Manages a project's members on two pages within one dialog: the member page, with its list and
 * two buttons, and a JobListDlg made on demand. m_members, keyed by uin, is the dialog's copy. A
 * job change or removal goes to the backend first, and only after it accepts is it applied to
 * m_members and the list redrawn through showMembers. onChangeJob swaps to the job page and
 * onBackToDlg swaps back and deletes it. m_changed tells the caller to reload.
 */
#include "Project/ManagerPrjMemberDlg.h"

#include "IPrjDataStorager.h"
#include "IProjectInfo.h"
#include "KXFrame.h"
#include "MemberScrollArea.h"
#include "OMessageBox.h"
#include "Project/JobListDlg.h"
#include "ProjectManager.h"
#include "VQButton.h"
#include "WarningMsgBox.h"

#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// The project storager, looked up through ProjectManager on each use.
IPrjDataStorager& projects()
{
    return *ProjectManager::storager<IPrjDataStorager>(ST_PROJECT);
}

} // namespace

ManagerPrjMemberDlg::ManagerPrjMemberDlg(IProjectInfo* project, QWidget* parent)
    : VQDialog(parent)
    , m_memberPage(new KXFrame(QStringLiteral("no_border"), this))
    , m_memberList(new MemberScrollArea(false, m_memberPage))
    , m_project(project)
{
    auto* changeJob = new VQButton(VQButton::DialogBlue, m_memberPage);
    changeJob->setText(tr("Change Job"));
    connect(changeJob, &QPushButton::clicked, this, &ManagerPrjMemberDlg::onChangeJob);
    auto* remove = new VQButton(VQButton::DialogBlue, m_memberPage);
    remove->setText(tr("Remove Member"));
    connect(remove, &QPushButton::clicked, this, &ManagerPrjMemberDlg::onRemoveMember);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(20);
    buttons->addWidget(changeJob);
    buttons->addWidget(remove);
    auto* page = new QVBoxLayout(m_memberPage);
    page->setContentsMargins(20, 20, 20, 20);
    page->setSpacing(10);
    page->addWidget(m_memberList);
    page->addLayout(buttons);
    addSubWidget(m_memberPage);

    setTitleTxt(tr("Manager Member"));
    // Room for a few groups; the contact list dialog has the same size.
    setMinimumSize(450, 420);
    adjustSize();
}

ManagerPrjMemberDlg::~ManagerPrjMemberDlg() = default;

bool ManagerPrjMemberDlg::loadMembers()
{
    m_members.clear();
    QList<ProjectMember> members;
    // On failure the copy is emptied, while the list keeps what it showed before.
    if (!projects().getMembers(m_project->projectId(), members)) {
        m_members.clear();
        return false;
    }
    for (const ProjectMember& member : qAsConst(members))
        m_members.insert(member.uin, member);
    // The first showing uses the backend's order; later redraws use the hash's order.
    m_memberList->setMembers(members);
    return true;
}

void ManagerPrjMemberDlg::showMembers()
{
    // Values come out in hash order; the list does its own grouping by job.
    m_memberList->setMembers(m_members.values());
}

void ManagerPrjMemberDlg::onChangeJob()
{
    // selectedUserNames maps the picked members' ids to their shown names.
    if (m_memberList->selectedUserNames().isEmpty()) {
        WarningMsgBox::prompt(tr("Please select user first."), this, 2000);
        return;
    }
    if (!m_jobList)
        m_jobList = new JobListDlg(QString(), this);
    setBackButtonVisible(true);
    setTitleTxt(tr("Select New Job"));
    // Queued: the page goes away in these slots, so its button must be done first.
    const auto queued = Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection);
    connect(m_jobList, &JobListDlg::newJob, this, &ManagerPrjMemberDlg::onChangeNewJob, queued);
    connect(m_jobList, &JobListDlg::rejected, this, &ManagerPrjMemberDlg::onBackToDlg, queued);
    connect(this, &VQDialogBase::back, this, &ManagerPrjMemberDlg::onBackToDlg, Qt::UniqueConnection);
    m_memberPage->hide();
    removeSubWidget(m_memberPage);
    addSubWidget(m_jobList);
    m_jobList->show();
}

void ManagerPrjMemberDlg::onBackToDlg()
{
    // The title bar may report one press of its back button more than once.
    if (!m_jobList)
        return;
    removeSubWidget(m_jobList);
    m_jobList->hide();
    // deleteLater, not delete, because this can run from the job page's own signal; the pointer is
    // cleared at once so a repeated back press returns early.
    m_jobList->deleteLater();
    m_jobList = nullptr;
    addSubWidget(m_memberPage);
    m_memberPage->show();
    setTitleTxt(tr("Manager Member"));
    setBackButtonVisible(false);
}

void ManagerPrjMemberDlg::onChangeNewJob(const QString& newJob)
{
    // The member page returns before any backend call, so the warnings appear over it.
    onBackToDlg();
    const QStringList ids = m_memberList->selectedUserNames().keys();
    if (newJob.isEmpty() || ids.isEmpty())
        return;
    // Set before anything is sent, even when no job differs or the request fails.
    m_changed = true;

    QList<ProjectMember> changing;
    for (const QString& id : ids) {
        ProjectMember member = m_members.value(id);
        // Members already in the job are skipped: with A an engineer and B a designer, choosing
        // designer sends only A.
        if (member.jobType == newJob)
            continue;
        member.jobType = newJob;
        changing.append(member);
    }
    if (changing.isEmpty())
        return;
    // The changed members are sent through addMembers, carrying their new job.
    if (!projects().addMembers(m_project->projectId(), changing)) {
        WarningMsgBox::prompt(tr("Failed to change member job!"), this, 2000);
        return;
    }
    for (const ProjectMember& member : qAsConst(changing))
        m_members[member.uin].jobType = newJob;
    showMembers();
}

void ManagerPrjMemberDlg::onRemoveMember()
{
    const QHash<QString, QString> names = m_memberList->selectedUserNames();
    if (names.isEmpty()) {
        WarningMsgBox::prompt(tr("Please select user first."), this, 2000);
        return;
    }
    const QStringList shown = names.values();
    OMessageBox question(tr("Remove member"), tr("Are you sure to remove\n %1").arg(shown.join(QLatin1Char(','))),
                         this);
    question.addBackButton(true);
    // 1 is the answer to go ahead; anything else leaves everyone in place.
    if (question.exec() != 1)
        return;

    const QString creator = m_project->creatorUin();
    QList<ProjectMember> removing;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        // A creator among the picks stops the whole removal, after the question, with nothing
        // sent.
        if (it.key() == creator) {
            WarningMsgBox::prompt(tr("Project creator cann't be removed."), this, 2000);
            return;
        }
        // An id missing from the copy adds a default member entry.
        removing.append(m_members.value(it.key()));
    }
    if (removing.isEmpty())
        return;
    if (!projects().removeMembers(m_project->projectId(), removing)) {
        WarningMsgBox::prompt(tr("Failed to remove member!"), this, 2000);
        return;
    }
    for (const ProjectMember& member : qAsConst(removing))
        m_members.remove(member.uin);
    m_changed = true;
    showMembers();
}
