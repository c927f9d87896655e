#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class TaskReportFrm;

// Fetches a task's work reports page by page, and its readers, through the
// project-task storager. It owns every report entry it made since the last
// reset.
class FlowDataController : public QObject
{
    Q_OBJECT
public:
    explicit FlowDataController(QObject* parent);
    ~FlowDataController() override;

    // Also sets up the work flow's picture cache.
    void setTaskId(const QString& id);
    QString taskId() const { return m_taskId; }
    // Drops every entry and starts again at the first report.
    void reset();
    // The next count reports from where the last fetch ended, as entries,
    // newest first within the batch; none on failure (the position stays).
    QList<TaskReportFrm*> fetchReports(int count);
    // Names of the first count readers of the task, as received.
    QStringList fetchRecentlyRead(int count);
    // The 1-based position of the next report to fetch.
    int nextPosition() const { return m_next; }

    // Where the large pictures of report attachments are kept: the work
    // flow's cache in the user's own temporary folder; empty until a flow
    // was given a task.
    static QString pictureFolder();

private:
    QString m_taskId;
    int m_next = 1;
    QList<TaskReportFrm*> m_cache;
};
