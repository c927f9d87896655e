#pragma once

#include "KXFrame.h"

#include <QString>

class ServerTextLabel;
class WorkFlowScrollWdt;

// A task's work flow: its work reports, newest first, and under them who has
// read the task.
class TaskWorkFlowWdt : public KXFrame
{
    Q_OBJECT
public:
    static constexpr int kReaders = 100;

    explicit TaskWorkFlowWdt(QWidget* parent);

    void setTaskId(const QString& id);
    // Fetches the readers and says who read the task.
    void updateReadBy();
    void loadReports(bool fetch);
    void reload();

    WorkFlowScrollWdt* scrollArea() const { return m_scroll; }
    ServerTextLabel* readByLabel() const { return m_readBy; }

private:
    WorkFlowScrollWdt* m_scroll;
    ServerTextLabel* m_readBy;
};
