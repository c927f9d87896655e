#pragma once

#include <QFrame>
#include <QString>

class CloseObserver;
class IProjectInfo;

// The tasks tab of the project page. The task page derives from it and
// registers its factory with ShellPages; the project page knows it only
// through these calls.
class ProjectTaskPage : public QFrame
{
    Q_OBJECT
public:
    explicit ProjectTaskPage(QWidget* parent) : QFrame(parent) {}

    // The project whose tasks the page shows; it stays the caller's.
    virtual void setProject(IProjectInfo* project) = 0;
    // Loads the project's tasks again and shows the current filters.
    virtual void reload() = 0;
    // Fetches the task and opens it, on its information page when showInfo
    // is true and on its work flow otherwise.
    virtual void showTask(const QString& taskId, bool showInfo, QWidget* parent) = 0;
    // What the main window asks before it closes; null when there is none.
    virtual CloseObserver* closeObserver() = 0;
};
