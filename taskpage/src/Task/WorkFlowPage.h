#pragma once

#include "KXFrame.h"

#include <QList>

class FlowDataController;
class QVBoxLayout;
class TaskReportFrm;

// The column of report entries inside the work flow's scroll area. It shows
// the entries; the controller owns them.
class WorkFlowPage : public KXFrame
{
    Q_OBJECT
public:
    explicit WorkFlowPage(QWidget* parent);

    void setController(FlowDataController* controller) { m_controller = controller; }
    // Appends the entries at the bottom in their order, or (append false)
    // puts them at the top in their order.
    void addReports(const QList<TaskReportFrm*>& entries, bool append);
    // Every entry shows its time relative to now again.
    void refreshTimes();
    // Takes every entry out (they are destroyed by the controller's reset).
    void clear();
    const QList<TaskReportFrm*>& entries() const { return m_entries; }

private:
    void addTaskReportWdt(TaskReportFrm* entry, bool top);

    QVBoxLayout* m_inner;
    QList<TaskReportFrm*> m_entries;
    FlowDataController* m_controller = nullptr;
};
