/*
 * Lets the user pick a project's begin and end dates in two date editors. setDuration fills the
 * editors, Ok checks the dates' order before accepting, and the caller reads the dates back with
 * getDuration once exec returns.
 */
#include "Project/ProjectDurationDlg.h"

#include "KXDateTimeEdit.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "WarningMsgBox.h"

#include <QVBoxLayout>

ProjectDurationDlg::ProjectDurationDlg(QWidget* parent)
    : VQDialog(parent)
    , m_begin(new KXDateTimeEdit(true, this))
    , m_end(new KXDateTimeEdit(true, this))
{
    auto* beginLabel = new VQLabel(QStringLiteral("ProjectDurationDlg_Lbl"), this);
    beginLabel->setText(tr("Begin time"));
    auto* endLabel = new VQLabel(QStringLiteral("ProjectDurationDlg_Lbl"), this);
    endLabel->setText(tr("End time"));
    // The defaults of today and tomorrow already pass the Ok check, so an untouched dialog can be
    // accepted at once.
    const QDate today = QDate::currentDate();
    m_begin->setDate(today);
    m_end->setDate(today.addDays(1));

    auto* ok = new VQButton(VQButton::DialogBlue, this);
    ok->setText(tr("Ok"));
    connect(ok, &QPushButton::clicked, this, &ProjectDurationDlg::onOkClicked);
    auto* cancel = new VQButton(VQButton::DialogWhite, this);
    cancel->setText(tr("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(30, 20, 30, 30);
    layout->setSpacing(15);
    layout->addWidget(beginLabel);
    layout->addWidget(m_begin);
    layout->addWidget(endLabel);
    layout->addWidget(m_end);
    layout->addWidget(ok);
    layout->addWidget(cancel);
    addSubLayout(layout);

    setTitleTxt(tr("Project Duration"));
    addBackButton(true);
    setMinimumSize(450, 380);
    adjustSize();
}

void ProjectDurationDlg::setDuration(const QDate& begin, const QDate& end)
{
    // Each date is applied on its own. A valid begin with an invalid end keeps the default end,
    // which may then fall before the new begin and fail the Ok check.
    if (begin.isValid())
        m_begin->setDate(begin);
    if (end.isValid())
        m_end->setDate(end);
}

void ProjectDurationDlg::getDuration(QDate& begin, QDate& end) const
{
    begin = m_begin->date();
    end = m_end->date();
}

void ProjectDurationDlg::onOkClicked()
{
    // Equal dates are refused too: a begin on day 2 with an end on day 2 fails, and an end on day
    // 3 passes. On failure the dialog stays open.
    if (m_begin->date() >= m_end->date()) {
        WarningMsgBox::prompt(tr("End date must be lager than begin date."), this, 2000);
        return;
    }
    accept();
}
