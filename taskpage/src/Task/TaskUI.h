#pragma once

#include "ProjectTaskPage.h"

class TaskUIImpl;

// The tasks tab of the project page: a frame around the page that does the
// work.
class TaskUI : public ProjectTaskPage
{
    Q_OBJECT
public:
    explicit TaskUI(QWidget* parent);
    ~TaskUI() override;

    void setProject(IProjectInfo* project) override;
    void reload() override;
    void showTask(const QString& taskId, bool showInfo, QWidget* parent) override;
    CloseObserver* closeObserver() override;

    TaskUIImpl* page() const { return m_impl; }

private:
    TaskUIImpl* m_impl;
};
