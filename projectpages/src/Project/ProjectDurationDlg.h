#pragma once

#include "VQDialog.h"

#include <QDate>

class KXDateTimeEdit;

// Picks the begin and end dates of a project; the end must come at least one
// day after the begin. Stores nothing.
class ProjectDurationDlg : public VQDialog
{
    Q_OBJECT
public:
    explicit ProjectDurationDlg(QWidget* parent);

    // An invalid date leaves its editor as it is (today, tomorrow at first).
    void setDuration(const QDate& begin, const QDate& end);
    void getDuration(QDate& begin, QDate& end) const;

private slots:
    void onOkClicked();

private:
    KXDateTimeEdit* m_begin;
    KXDateTimeEdit* m_end;
};
