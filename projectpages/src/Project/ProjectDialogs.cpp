/*
 * Installs the shell's factories for the new-project, join-project and project-view dialogs. Each
 * factory builds its dialog on the stack, runs it modally and returns the exec result.
 */
#include "ProjectDialogs.h"

#include "Project/JoinProjectDlg.h"
#include "Project/NewProjectDlg.h"
#include "Project/ProjectViewDlg.h"
#include "ShellPages.h"

void registerProjectDialogs()
{
    // The callback runs only on acceptance, only with a stored project, and before the dialog is
    // destroyed, since newProject() is valid only while the dialog lives.
    ShellPages::setNewProjectDialog([](QWidget* parent, const std::function<void(IProjectInfo*)>& created) {
        NewProjectDlg dialog(true, parent);
        const int result = dialog.exec();
        if (result == QDialog::Accepted && dialog.newProject() && created)
            created(dialog.newProject());
        return result;
    });
    ShellPages::setJoinProjectDialog([](const QString& prjId, QWidget* parent) {
        JoinProjectDlg dialog(prjId, parent);
        return dialog.exec();
    });
    ShellPages::setProjectViewDialog([](IProjectInfo* project, bool member, QWidget* parent) {
        ProjectViewDlg dialog(project, member, parent);
        return dialog.exec();
    });
}
