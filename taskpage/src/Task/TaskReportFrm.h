#pragma once

#include "KXFrame.h"

#include <QDateTime>
#include <QStringList>

class TaskRptBaseFrm;
class TaskRptContentFrm;
class pb_prj_t_task_report;

// One work report in a task's work flow: who wrote it and when, its text or
// voice message and its attachments, and a separator line under it.
class TaskReportFrm : public KXFrame
{
    Q_OBJECT
public:
    explicit TaskReportFrm(QWidget* parent);

    void setSponsor(const QString& uid, const QString& name);
    void setTime(const QDateTime& time);
    QDateTime time() const;
    // A content ending in ".amr" is the key of a voice message of that many
    // seconds; anything else is text.
    void setContent(const QString& content, int seconds);
    void setAttachments(const QStringList& entries);
    void refreshTime();
    void finishLayout();

    TaskRptBaseFrm* header() const { return m_header; }
    TaskRptContentFrm* body() const { return m_body; }

private:
    TaskRptBaseFrm* m_header;
    TaskRptContentFrm* m_body;
};

// The entry of a report from the backend, laid out and without parent; null
// for a null report.
TaskReportFrm* makeReportFrm(const pb_prj_t_task_report* report);
