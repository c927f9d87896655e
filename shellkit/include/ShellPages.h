#pragma once

#include <QString>

#include <functional>
#include <memory>

class IBusinessCard;
class IProjectInfo;
class PrjMainFrame;
class ProjectTaskPage;
class QWidget;
class SelectAvatar;
class SimpleUserInfo;

// The project page and the dialogs around projects and the user, which other
// parts of the program supply. Each registers a factory here at start-up; the
// shell, the home page and the title bar reach them only through the calls
// below. A slot nobody filled tells the user that the page is not available
// yet and gives the caller's failure result.
namespace ShellPages {

using ProjectPageFactory = std::function<PrjMainFrame*(QWidget* parent)>;
// Runs the new-project dialog modally; on acceptance hands the created project
// (the dialog's, valid during the call) to `created`. Returns the dialog's result.
using NewProjectDialog =
    std::function<int(QWidget* parent, const std::function<void(IProjectInfo*)>& created)>;
// Runs the join dialog for the project; 1 once the join request was sent.
using JoinProjectDialog = std::function<int(const QString& prjId, QWidget* parent)>;
// Runs the project view dialog (the project stays the caller's); its result.
using ProjectViewDialog = std::function<int(IProjectInfo* project, bool member, QWidget* parent)>;
// Runs the personal information dialog for the user; the card when accepted.
using BusinessCardDialog =
    std::function<std::shared_ptr<IBusinessCard>(SimpleUserInfo* user, QWidget* parent)>;
// Shows a user's card: one's own editable, another's read-only. False when no
// card could be had; otherwise the card's name goes to `name` (when it has one).
using PersonCardDialog = std::function<bool(const QString& userId, QString& name, QWidget* parent)>;
using SelectAvatarFactory = std::function<SelectAvatar*(QWidget* parent)>;
// The tasks tab of the project page.
using TaskPageFactory = std::function<ProjectTaskPage*(QWidget* parent)>;

void setProjectPage(ProjectPageFactory factory);
void setNewProjectDialog(NewProjectDialog dialog);
void setJoinProjectDialog(JoinProjectDialog dialog);
void setProjectViewDialog(ProjectViewDialog dialog);
void setBusinessCardDialog(BusinessCardDialog dialog);
void setPersonCardDialog(PersonCardDialog dialog);
void setSelectAvatar(SelectAvatarFactory factory);
void setTaskPage(TaskPageFactory factory);

// The text shown for a page or dialog that is not there yet.
QString notAvailableText();

// Each of these shows the notice and returns the failure result (null, 0 or
// an empty card) when its slot is empty.
PrjMainFrame* createProjectPage(QWidget* parent);
int runNewProjectDialog(QWidget* parent, const std::function<void(IProjectInfo*)>& created);
int runJoinProjectDialog(const QString& prjId, QWidget* parent);
int runProjectViewDialog(IProjectInfo* project, bool member, QWidget* parent);
// The user's card through the personal information dialog; an empty pointer
// when there is no card or the dialog was not accepted.
std::shared_ptr<IBusinessCard> runBusinessCardDialog(SimpleUserInfo* user, QWidget* parent);
// A user's card through the personal information dialog; false (and `name`
// untouched) when there is none.
bool runPersonCardDialog(const QString& userId, QString& name, QWidget* parent);
SelectAvatar* createSelectAvatar(QWidget* parent);
// The tasks tab, or null without a notice when there is none: the project
// page shows the not-available text in its place.
ProjectTaskPage* createTaskPage(QWidget* parent);

} // namespace ShellPages
