/*
 * Holds the two project dialogs as callables set from outside and runs them for the home page.
 * Until a setter has stored one, running it logs, shows a not-available prompt instead and returns
 * 0.
 */
#include "HomeFrame/HomeDialogs.h"

#include "InformMsgBox.h"
#include "details/AppLog.h"

namespace HomeDialogs {
namespace {

JoinProjectDialog& joinDialog()
{
    // A function-local static is built on first use, so a setter called early in start-up never
    // finds it unconstructed.
    static JoinProjectDialog dialog;
    return dialog;
}

ProjectViewDialog& viewDialog()
{
    static ProjectViewDialog dialog;
    return dialog;
}

int notAvailable(const char* what, QWidget* parent)
{
    qCDebug(lcApp) << what << "is not available in this build";
    InformMsgBox::prompt(QStringLiteral("该功能暂未开放"), parent);
    return 0;
}

} // namespace

int runJoinProject(const QString& prjId, QWidget* parent)
{
    return joinDialog() ? joinDialog()(prjId, parent) : notAvailable("the join dialog", parent);
}

int runProjectView(IProjectInfo* project, bool member, QWidget* parent)
{
    return viewDialog() ? viewDialog()(project, member, parent) : notAvailable("the project view dialog", parent);
}

void setJoinProjectDialog(JoinProjectDialog dialog) { joinDialog() = std::move(dialog); }
void setProjectViewDialog(ProjectViewDialog dialog) { viewDialog() = std::move(dialog); }

} // namespace HomeDialogs
