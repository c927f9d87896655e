#pragma once

#include <QString>

#include <functional>

class IProjectInfo;
class QWidget;

// The project dialogs the home page runs; the project pages supply them.
namespace HomeDialogs {

// The join dialog for the project: 1 once the join request was sent.
int runJoinProject(const QString& prjId, QWidget* parent);
// The project's information (the project stays the caller's); its result.
int runProjectView(IProjectInfo* project, bool member, QWidget* parent);

using JoinProjectDialog = std::function<int(const QString& prjId, QWidget* parent)>;
using ProjectViewDialog = std::function<int(IProjectInfo* project, bool member, QWidget* parent)>;
void setJoinProjectDialog(JoinProjectDialog dialog);
void setProjectViewDialog(ProjectViewDialog dialog);

} // namespace HomeDialogs
