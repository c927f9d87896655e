/*
 * Lays out the jobs from DataDefine::jobs() as a scrollable column of RadioBtnFrm rows, with Ok
 * emitting newJob for the checked job and Cancel emitting rejected. The frame does not close
 * itself; its owner reacts to those signals. Because each button sits in its own row,
 * onRadioClicked keeps a single choice by unchecking every other row.
 */
#include "Project/JobListDlg.h"

#include "DataDefine.h"
#include "KXScrollArea.h"
#include "RadioBtnFrm.h"
#include "VQButton.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Each choice sits on a row of its own, so Qt's automatic exclusivity does not
// span them, yet it keeps a checked button from being unchecked.
void uncheck(RadioBtnFrm* radio)
{
    QRadioButton* button = radio->editor();
    // With exclusivity off, setChecked(false) takes effect; it is turned back on afterwards.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

JobListDlg::JobListDlg(const QString& currentJob, QWidget* parent)
    : KXFrame(QStringLiteral("no_border"), parent)
{
    auto* radioFrame = new KXFrame(QStringLiteral("no_border"), this);
    auto* radioLayout = new QVBoxLayout(radioFrame);
    radioLayout->setContentsMargins(0, 0, 6, 0);
    radioLayout->setSpacing(10);
    const QStringList jobs = DataDefine::jobs();
    for (const QString& job : jobs) {
        auto* radio = new RadioBtnFrm(job, radioFrame);
        // Compared exactly, so an empty currentJob checks nothing unless a job is itself empty.
        if (job == currentJob)
            radio->setChecked(true);
        connect(radio, &RadioBtnFrm::radioClicked, this, &JobListDlg::onRadioClicked);
        radioLayout->addWidget(radio);
        m_radios.append(radio);
    }
    auto* scrollArea = new KXScrollArea(this);
    scrollArea->setWidget(radioFrame);

    auto* ok = new VQButton(VQButton::DialogBlue, this);
    ok->setText(tr("Ok"));
    connect(ok, &QPushButton::clicked, this, &JobListDlg::onOkClicked);
    auto* cancel = new VQButton(VQButton::DialogWhite, this);
    cancel->setText(tr("Cancel"));
    // Cancel only emits the signal; closing or swapping the page is the owner's job.
    connect(cancel, &QPushButton::clicked, this, &JobListDlg::rejected);

    auto* mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(20, 20, 20, 20);
    mainLayout->setSpacing(10);
    mainLayout->addWidget(scrollArea);
    mainLayout->addWidget(ok);
    mainLayout->addWidget(cancel);
    adjustSize();
}

QString JobListDlg::selectedJob() const
{
    QString job;
    // No break: if several were checked, the last one in list order wins.
    for (const RadioBtnFrm* radio : m_radios)
        if (radio->isChecked())
            job = radio->value();
    return job;
}

void JobListDlg::onRadioClicked()
{
    for (RadioBtnFrm* radio : qAsConst(m_radios))
        if (radio != sender())
            uncheck(radio);
}

void JobListDlg::onOkClicked()
{
    emit newJob(selectedJob());
}
