#pragma once

#include "KXFrame.h"

#include <QList>

class RadioBtnFrm;

// The jobs of a project as one set of radio choices, with Ok and Cancel: the
// page of the member management dialog on which a new job is chosen.
class JobListDlg : public KXFrame
{
    Q_OBJECT
public:
    // The job equal to currentJob starts checked (none for an empty one).
    JobListDlg(const QString& currentJob, QWidget* parent);

    // The checked job (the last checked in list order); empty when none is.
    QString selectedJob() const;

signals:
    void newJob(const QString& newJob);
    void rejected();

private slots:
    void onRadioClicked();
    void onOkClicked();

private:
    QList<RadioBtnFrm*> m_radios;
};
