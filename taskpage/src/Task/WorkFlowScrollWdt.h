#pragma once

#include "KXScrollArea.h"

#include <QList>
#include <QStringList>

class FlowDataController;
class TaskReportFrm;
class WorkFlowPage;

// The scrolling column of a task's work reports; scrolled to the bottom it
// fetches the next batch.
class WorkFlowScrollWdt : public KXScrollArea
{
    Q_OBJECT
public:
    static constexpr int kBatch = 100;

    explicit WorkFlowScrollWdt(QWidget* parent);
    // The controller goes before the page that shows its entries.
    ~WorkFlowScrollWdt() override;

    void setTaskId(const QString& id);
    // With fetch, the next batch is fetched and added at the bottom.
    void loadReports(bool fetch);
    // Starts again from the newest report.
    void reload();
    QStringList recentlyRead(int count);
    void addReports(const QList<TaskReportFrm*>& entries);

    WorkFlowPage* page() const { return m_page; }
    FlowDataController* controller() const { return m_controller; }

public slots:
    void onScrollBarValueChanged(int val);

private:
    FlowDataController* m_controller;
    WorkFlowPage* m_page;
};
