/*
 * Forwards each page call to a TaskUIImpl child that fills the page inside 30-pixel side margins
 * and a 15-pixel bottom margin.
 */
#include "Task/TaskUI.h"

#include "Task/TaskUIImpl.h"

#include <QVBoxLayout>

TaskUI::TaskUI(QWidget* parent)
    : ProjectTaskPage(parent)
    , m_impl(new TaskUIImpl(this))
{
    setObjectName(QStringLiteral("TaskUI"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 0, 30, 15);
    layout->addWidget(m_impl);
}

TaskUI::~TaskUI()
{
    // Deleted explicitly, before the base class destroys the remaining children.
    delete m_impl;
}

void TaskUI::setProject(IProjectInfo* project)
{
    m_impl->setProject(project);
}

void TaskUI::reload()
{
    m_impl->reload();
}

void TaskUI::showTask(const QString& taskId, bool showInfo, QWidget* parent)
{
    m_impl->showTask(taskId, showInfo, parent);
}

CloseObserver* TaskUI::closeObserver()
{
    return m_impl;
}
