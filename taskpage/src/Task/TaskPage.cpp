/*
 * Registers with ShellPages a factory that builds each task page as a TaskUI.
 */
#include "TaskPage.h"

#include "Task/TaskUI.h"

#include "ShellPages.h"

void registerTaskPage()
{
    ShellPages::setTaskPage([](QWidget* parent) -> ProjectTaskPage* { return new TaskUI(parent); });
}
