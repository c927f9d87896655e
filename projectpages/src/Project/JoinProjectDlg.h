#pragma once

#include "VQDialog.h"

class KXPlainTextEdit;

// Asks to join a project with a short reason. Accepted once the server took
// the request; every refusal is shown over the dialog, which stays open with
// the text as written.
class JoinProjectDlg : public VQDialog
{
    Q_OBJECT
public:
    JoinProjectDlg(const QString& projectId, QWidget* parent);

    static constexpr int maxReasonLength = 16;

private slots:
    void onSendProject();

private:
    QString m_projectId;
    KXPlainTextEdit* m_reason;
};
