/*
 * Collects a join reason and sends it to the backend with applyJoinProject. onSendProject checks
 * in this order: only whitespace, empty, too long, then the backend's answer. Each refusal shows a
 * two-second warning and leaves the dialog open with the text untouched; only success accepts.
 */
#include "Project/JoinProjectDlg.h"

#include "IPrjDataStorager.h"
#include "KXPlainTextEdit.h"
#include "ProjectStoragers.h"
#include "VQButton.h"
#include "WarningMsgBox.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

JoinProjectDlg::JoinProjectDlg(const QString& projectId, QWidget* parent)
    : VQDialog(parent)
    , m_projectId(projectId)
    , m_reason(new KXPlainTextEdit(this))
{
    m_reason->setObjectName(QStringLiteral("JoinProjectDlg_Text"));
    m_reason->setPlaceholderText(tr("Please input verification"));
    m_reason->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_reason->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* cancel = new VQButton(VQButton::DialogWhite, this);
    cancel->setText(tr("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* send = new VQButton(VQButton::DialogBlue, this);
    send->setText(tr("Send"));
    connect(send, &QPushButton::clicked, this, &JoinProjectDlg::onSendProject);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addWidget(cancel);
    buttons->addWidget(send);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(15);
    layout->addWidget(m_reason);
    layout->addLayout(buttons);
    addSubLayout(layout);

    setTitleTxt(tr("Join Project"));
    setFocus();
}

void JoinProjectDlg::onSendProject()
{
    const QString text = m_reason->toPlainText();
    const QString reason = text.trimmed();
    // Text that was typed but trims to nothing gets its own message, apart from an untouched
    // field.
    if (!text.isEmpty() && reason.isEmpty()) {
        WarningMsgBox::prompt(tr("Join reason all char is space"), this, 2000);
        return;
    }
    if (reason.isEmpty()) {
        WarningMsgBox::prompt(tr("Join reason cann't be empty."), this, 2000);
        return;
    }
    // Length is counted after trimming, in UTF-16 units: "  abc  " counts 3, and 17 characters are
    // refused while 16 pass.
    if (reason.size() > maxReasonLength) {
        WarningMsgBox::prompt(tr("The length of join reason cann't be larger than %1 chars.").arg(maxReasonLength),
                              this, 2000);
        return;
    }
    // The trimmed reason is what is sent.
    if (!prjDataStorager().applyJoinProject(m_projectId, reason)) {
        WarningMsgBox::prompt(tr("request join this project failed."), this, 2000);
        return;
    }
    accept();
}
