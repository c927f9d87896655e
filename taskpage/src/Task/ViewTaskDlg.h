#pragma once

#include "CloseObserver.h"
#include "VQDialog.h"

#include <memory>

class IDVNPrjTask;
class KXFrame;
class KXScrollArea;
class TaskBackup;
class TaskInfoFrm;
class TaskWorkFlowWdt;
class VQButton;

// Shows an existing task: its details or its work flow, and, by the user's
// part in it, editing, marking finished, reporting and deleting.
class ViewTaskDlg : public VQDialog, public CloseObserver
{
    Q_OBJECT
public:
    ViewTaskDlg(IDVNPrjTask* task, QWidget* parent);
    ~ViewTaskDlg() override;

    void notify(bool& mayClose) override;
    // Puts the task back as it was before the edit (the save failed).
    void restoreEdit();

    TaskInfoFrm* form() const { return m_form; }
    VQButton* switchButton() const { return m_switchButton; }
    VQButton* finishButton() const { return m_finishButton; }
    VQButton* reportButton() const { return m_reportButton; }
    VQButton* editButton() const { return m_editButton; }
    VQButton* deleteButton() const { return m_deleteButton; }
    TaskWorkFlowWdt* flow() const { return m_flow; }
    QWidget* details() const;

signals:
    void deleteTask(ViewTaskDlg* dlg, QString tid);
    void updateTask();
    void markFinished(IDVNPrjTask* task);

public slots:
    void onSwitchInfoOrFlow();
    void onSwitchEditAndView();
    void onMarkFinished();
    void onNewReport();
    void onEditTask();
    void onDeleteTask();
    void closeDialog();

private:
    void updateFinishButton();
    void updateForStatus();
    bool isEditing() const;

    IDVNPrjTask* m_task;
    TaskInfoFrm* m_form;
    KXScrollArea* m_scroll;
    VQButton* m_switchButton;
    TaskWorkFlowWdt* m_flow;
    KXFrame* m_actionFrame;
    VQButton* m_finishButton;
    VQButton* m_reportButton;
    KXFrame* m_editFrame;
    VQButton* m_editButton;
    VQButton* m_deleteButton;
    bool m_editStarted = false;
    QString m_userId;
    CloseObserver* m_reportObserver = nullptr;
    std::unique_ptr<TaskBackup> m_backup;
};
