#pragma once

#include <QStyle>
#include <QVariant>
#include <QWidget>

// Sets the dynamic property the style sheet selects the task's look by and
// lets the style read it again.
inline void setTaskStateProperty(QWidget* widget, int status)
{
    widget->setProperty("task_state", status);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}
