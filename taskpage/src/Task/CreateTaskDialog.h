#pragma once

#include "CloseObserver.h"
#include "VQDialog.h"

class IDVNPrjTask;
class TaskInfoFrm;

// Creates a task: the task form in a dialog that closes once the task is
// created, or once the uploads the user stopped have ended.
class CreateTaskDialog : public VQDialog, public CloseObserver
{
    Q_OBJECT
public:
    CreateTaskDialog(IDVNPrjTask* task, bool isNew, QWidget* parent);

    void notify(bool& mayClose) override;
    TaskInfoFrm* form() const { return m_form; }

public slots:
    void closeDialog();
    void abortCreateTask();

private:
    TaskInfoFrm* m_form;
};
