#include "Task/CreateTaskDialog.h"

#include "Task/TaskInfoFrm.h"
#include "details/FormScrollFit.h"

#include "DlgTitleBar.h"
#include "KXScrollArea.h"
#include "OMessageBox.h"

#include <QVBoxLayout>

CreateTaskDialog::CreateTaskDialog(IDVNPrjTask* task, bool isNew, QWidget* parent)
    : VQDialog(parent)
    , m_form(new TaskInfoFrm(task, isNew, this))
{
    setObjectName(QStringLiteral("CreateTaskDialog"));
    disconnect(titlebar(), &DlgTitleBar::closeSignal, this, nullptr);
    connect(titlebar(), &DlgTitleBar::closeSignal, this, &CreateTaskDialog::closeDialog);

    auto* scroll = new KXScrollArea(this);
    scroll->setObjectName(QStringLiteral("no_border"));
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_form);
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Tab goes from field to field (each scrolls into view); the area itself
    // is no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    connect(m_form, &TaskInfoFrm::finished, this, &QDialog::accept);
    connect(m_form, &TaskInfoFrm::userAbort, this, &CreateTaskDialog::abortCreateTask);

    setMinimumWidth(450);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(30, 30, 30, 30);
    column->addWidget(scroll);
    addSubLayout(column);
    setModal(true);
    setFixedHeight(660);
    new FormScrollFit(this, scroll);
}

void CreateTaskDialog::closeDialog()
{
    // Files added but not yet on their way have nothing to stop: close at
    // once. Running uploads are paused and report back before the close.
    if (!m_form->uploadInProgress()) {
        reject();
        return;
    }
    OMessageBox question(QStringLiteral("提示"), QStringLiteral("正在创建任务，确定关闭吗？"), QStringLiteral("确定"),
                         QStringLiteral("取消"), this);
    if (question.exec() == 1)
        m_form->pauseUploads();
}

void CreateTaskDialog::abortCreateTask()
{
    reject();
}

void CreateTaskDialog::notify(bool& mayClose)
{
    mayClose = false;
    OMessageBox question(QStringLiteral("提示"), QStringLiteral("您正在创建任务，确定要退出吗？"), QStringLiteral("确定"),
                         QStringLiteral("取消"), this);
    mayClose = question.exec() == 1;
}
