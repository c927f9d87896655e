/*
 * Builds a dialog over one task with a details form in a scroll area and a work flow panel,
 * swapped by a switch button, plus finish, report, edit and delete buttons. The view state lives
 * in button properties: kWorkflow and kLoadWorkflow on the switch button and kEditable on the edit
 * button, each read and flipped by the two switch slots. Editing takes a TaskBackup and a snapshot
 * first, so closing through the title bar can put the task back. Marking finished and deleting ask
 * first, and a report runs as a nested dialog that receives close requests while it is open.
 */
#include "Task/ViewTaskDlg.h"

#include "details/AskOkCancel.h"
#include "Task/TaskBackup.h"
#include "Task/TaskInfoFrm.h"
#include "Task/TaskStorager.h"
#include "Task/TaskWorkFlowWdt.h"
#include "Task/WorkReport.h"
#include "details/FormScrollFit.h"

#include "ContactBook.h"
#include "ContactRecords.h"
#include "DlgTitleBar.h"
#include "IDVNPrjTaskStorager.h"
#include "KXFrame.h"
#include "KXScrollArea.h"
#include "OMessageBox.h"
#include "SharedIcon.h"
#include "VQButton.h"
#include "WarningMsgBox.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const char kWorkflow[] = "workflow";
const char kLoadWorkflow[] = "loadworkflow";
const char kEditable[] = "editable";

} // namespace

ViewTaskDlg::ViewTaskDlg(IDVNPrjTask* task, QWidget* parent)
    : VQDialog(parent)
    , m_task(task)
{
    setMinimumWidth(460);
    setFixedHeight(630);
    // Saves send what changed since here; opening the task changes nothing.
    task->snapshot();
    if (const SimpleUserInfo* me = ContactBook::currentUserInfo())
        m_userId = me->uin();

    m_form = new TaskInfoFrm(task, false, this);
    m_scroll = new KXScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("no_border"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_form);
    m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    new FormScrollFit(this, m_scroll);
    connect(m_form, &TaskInfoFrm::finished, this, &ViewTaskDlg::onSwitchEditAndView);

    m_switchButton = new VQButton(QStringLiteral("VQButton_switchBtn"), this);
    // kWorkflow holds whether the flow panel is what shows after a switch; starting true makes the
    // constructor's own switch call land on the details.
    m_switchButton->setProperty(kWorkflow, true);
    // kLoadWorkflow stays true until the flow is first shown, so readers and the first batch of
    // reports are fetched on that first switch and not when the dialog opens.
    m_switchButton->setProperty(kLoadWorkflow, true);
    m_switchButton->setLayoutDirection(Qt::RightToLeft);
    m_switchButton->setText(QStringLiteral("查看工作流内容"));
    m_switchButton->setIcon(sharedIcon(QStringLiteral(":/png/Resources/images/down.png")));
    connect(m_switchButton, &QAbstractButton::clicked, this, &ViewTaskDlg::onSwitchInfoOrFlow);
    auto* switchRow = new QHBoxLayout;
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->addStretch();
    switchRow->addWidget(m_switchButton);
    switchRow->addStretch();

    m_flow = new TaskWorkFlowWdt(this);
    m_flow->setTaskId(task->taskId());

    m_actionFrame = new KXFrame(QStringLiteral("no_border"), this);
    auto* actions = new QVBoxLayout(m_actionFrame);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(15);
    m_finishButton = new VQButton(VQButton::DialogBlue, m_actionFrame);
    m_finishButton->setText(QStringLiteral("标为完成"));
    connect(m_finishButton, &QAbstractButton::clicked, this, &ViewTaskDlg::onMarkFinished);
    actions->addWidget(m_finishButton);
    m_reportButton = new VQButton(VQButton::DialogWhite, m_actionFrame);
    m_reportButton->setText(QStringLiteral("工作汇报"));
    connect(m_reportButton, &QAbstractButton::clicked, this, &ViewTaskDlg::onNewReport);
    actions->addWidget(m_reportButton);
    updateFinishButton();

    m_editFrame = new KXFrame(QStringLiteral("no_border"), this);
    auto* edits = new QHBoxLayout(m_editFrame);
    edits->setContentsMargins(0, 0, 0, 0);
    edits->setSpacing(20);
    m_editButton = new VQButton(QStringLiteral("VQButton_switchBtn"), m_editFrame);
    m_editButton->setText(QStringLiteral("编辑任务"));
    // Starting false makes the constructor's onSwitchEditAndView call open the dialog read-only
    // and flip this to true; isEditing reads the opposite of this property.
    m_editButton->setProperty(kEditable, false);
    connect(m_editButton, &QAbstractButton::clicked, this, &ViewTaskDlg::onEditTask);
    edits->addWidget(m_editButton);
    m_deleteButton = new VQButton(QStringLiteral("VQButton_switchBtn"), m_editFrame);
    m_deleteButton->setText(QStringLiteral("删除任务"));
    connect(m_deleteButton, &QAbstractButton::clicked, this, &ViewTaskDlg::onDeleteTask);
    edits->addWidget(m_deleteButton);
    edits->addStretch();

    auto* column = new QVBoxLayout;
    column->setContentsMargins(30, 30, 30, 30);
    column->setSpacing(15);
    column->addWidget(m_scroll);
    column->addLayout(switchRow);
    column->addWidget(m_flow);
    column->addWidget(m_actionFrame);
    column->addWidget(m_editFrame);
    addSubLayout(column);

    // Order matters: the edit switch shows the flow panel among the other frames, and the info
    // switch that follows hides it again and shows the details.
    onSwitchEditAndView();
    onSwitchInfoOrFlow();

    // Anyone but the sponsor loses edit and delete; someone who is neither the sponsor nor a
    // member matching the user id also loses the finish button, and the report button becomes the
    // blue one.
    if (task->sponsor().uin != m_userId) {
        m_editButton->hide();
        m_deleteButton->hide();
        bool receiver = false;
        for (const ProjectMember& member : task->members())
            receiver = receiver || member == m_userId;
        if (!receiver) {
            m_finishButton->hide();
            m_reportButton->setColorType(VQButton::DialogBlue);
        }
    }
    updateForStatus();
    setModal(true);
    // The title bar's close goes to closeDialog instead of its earlier receivers, so the transfer
    // question and the edit rollback run.
    disconnect(titlebar(), &DlgTitleBar::closeSignal, this, nullptr);
    connect(titlebar(), &DlgTitleBar::closeSignal, this, &ViewTaskDlg::closeDialog);
}

ViewTaskDlg::~ViewTaskDlg() = default;

QWidget* ViewTaskDlg::details() const
{
    return m_scroll;
}

// In view mode the property is true, because each switch into view mode sets it so.
bool ViewTaskDlg::isEditing() const
{
    return !m_editButton->property(kEditable).toBool();
}

void ViewTaskDlg::updateFinishButton()
{
    const int type = m_task->taskType();
    // Types 3 and 4 get no finish button, and the report button takes the blue style it otherwise
    // leaves to that button.
    if (type == 3 || type == 4) {
        m_finishButton->hide();
        m_reportButton->setColorType(VQButton::DialogBlue);
    } else {
        m_finishButton->show();
        m_reportButton->setColorType(VQButton::DialogWhite);
    }
}

void ViewTaskDlg::updateForStatus()
{
    // Status 1 is what onMarkFinished sets; it is checked after every switch because those
    // switches show the buttons again.
    if (m_task->taskStatus() == 1) {
        m_finishButton->hide();
        m_reportButton->hide();
        m_editButton->hide();
    }
}

void ViewTaskDlg::onSwitchInfoOrFlow()
{
    const bool toFlow = m_switchButton->property(kWorkflow).toBool();
    if (toFlow) {
        m_switchButton->setIcon(sharedIcon(QStringLiteral(":/png/Resources/images/down.png")));
        m_switchButton->setText(QStringLiteral("查看工作流内容"));
        m_scroll->show();
        m_flow->hide();
    } else {
        m_switchButton->setIcon(sharedIcon(QStringLiteral(":/png/Resources/images/up.png")));
        m_switchButton->setText(QStringLiteral("查看任务详情"));
        m_scroll->hide();
        m_flow->show();
    }
    m_switchButton->setProperty(kWorkflow, !toFlow);
    // Only a switch to the flow loads it, and only the first such switch: readers and one fetched
    // batch of reports.
    if (m_switchButton->property(kLoadWorkflow).toBool() && !toFlow) {
        m_flow->updateReadBy();
        m_flow->loadReports(true);
        m_switchButton->setProperty(kLoadWorkflow, false);
    }
    updateForStatus();
    // The dialog resizes to whichever panel now shows.
    adjustSize();
}

void ViewTaskDlg::onSwitchEditAndView()
{
    const bool editable = m_editButton->property(kEditable).toBool();
    m_form->setReadOnly(!editable);
    // Entering edit shows the details even when the flow was on, and hides the switch, the flow
    // and the buttons, leaving only the form.
    if (editable)
        m_scroll->show();
    m_switchButton->setVisible(!editable);
    m_flow->setVisible(!editable);
    m_actionFrame->setVisible(!editable);
    m_editFrame->setVisible(!editable);
    m_editButton->setProperty(kEditable, !editable);
    // Back from an edit, the frames shown above leave both panels up; two info switches restore
    // the view kWorkflow records, and on a first visit to the flow they also load it.
    if (m_editStarted) {
        onSwitchInfoOrFlow();
        onSwitchInfoOrFlow();
        m_editStarted = false;
    }
    updateFinishButton();
    updateForStatus();
    // Each switch into view mode emits updateTask, the constructor's own call included.
    if (!editable)
        emit updateTask();
}

void ViewTaskDlg::onEditTask()
{
    // The backup is taken before the snapshot, so restoreEdit can return to the pre-edit values
    // while a save sends only what changed during the edit.
    m_backup = std::make_unique<TaskBackup>(m_task);
    m_task->snapshot();
    onSwitchEditAndView();
    m_editStarted = true;
}

void ViewTaskDlg::restoreEdit()
{
    // With no edit started, or one already restored, nothing happens; dropping the backup after
    // use makes a second call a no-op.
    if (!m_backup)
        return;
    m_backup->restoreInto(m_task);
    m_backup.reset();
    m_form->reload();
}

void ViewTaskDlg::onMarkFinished()
{
    OMessageBox question(QStringLiteral("标记完成确认"), QStringLiteral("您确定要标记完成该任务吗?"), this);
    if (question.exec() != 1)
        return;
    // The task is marked finished in memory first; if the store rejects the update, the backup
    // puts the old values back and the dialog stays open.
    const TaskBackup before(m_task);
    m_task->snapshot();
    m_task->setTaskStatus(1);
    if (!taskStorager().update(m_task)) {
        before.restoreInto(m_task);
        WarningMsgBox::prompt(QStringLiteral("确认失败"), this, 2000);
        return;
    }
    // On success the dialog closes before markFinished is emitted with the task.
    accept();
    emit markFinished(m_task);
}

void ViewTaskDlg::onNewReport()
{
    // Closing the main window may take this dialog, and the report with it,
    // while the report runs.
    QPointer<ViewTaskDlg> self(this);
    QPointer<WorkReport> report = new WorkReport(m_task, this);
    // notify hands close requests to the open report through this pointer while exec runs.
    m_reportObserver = report.data();
    const int result = report->exec();
    // If this dialog was destroyed during exec, its child report went with it, so nothing more is
    // touched.
    if (!self)
        return;
    m_reportObserver = nullptr;
    // The QPointer is null if the report is already gone, and deleting null does nothing. An
    // accepted report reloads the flow from the newest report, so the new one appears.
    delete report.data();
    if (result == QDialog::Accepted)
        m_flow->reload();
}

void ViewTaskDlg::onDeleteTask()
{
    OMessageBox question(QStringLiteral("删除确认"), QStringLiteral("您确定要删除该任务吗?"), this);
    if (question.exec() != 1)
        return;
    // The signal carries this dialog and the task id before the dialog closes; the deletion itself
    // is left to whoever handles the signal.
    emit deleteTask(this, m_task->taskId());
    accept();
}

void ViewTaskDlg::closeDialog()
{
    // A running transfer in the form needs the user's consent before closing; declining keeps the
    // dialog open.
    if (m_form->isTransferring()
        && !askOkCancel(QStringLiteral("提示"), QStringLiteral("正在打开文件，确定关闭吗？"), this))
        return;
    // An edit given up through the title bar leaves the task as it was.
    if (isEditing())
        restoreEdit();
    reject();
}

void ViewTaskDlg::notify(bool& mayClose)
{
    // While a report is open, its answer decides. In view mode the dialog may close without
    // asking, and during an edit the user is asked.
    if (m_reportObserver) {
        m_reportObserver->notify(mayClose);
        return;
    }
    if (!isEditing()) {
        mayClose = true;
        return;
    }
    mayClose = false;
    mayClose = askOkCancel(QStringLiteral("提示"), QStringLiteral("您正在编辑任务，确定要退出吗？"), this);
}
