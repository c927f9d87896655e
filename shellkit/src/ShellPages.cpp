/*
 * Other code fills in the project, task, avatar and card pages and dialogs through this registry.
 * Each setter stores a function in one slot. Each create or run function calls the function in its
 * slot. When the slot is empty, it returns null, 0, false or an empty pointer instead, and all of
 * them except createTaskPage also log the request and show the fixed notice.
 */
#include "ShellPages.h"

#include "ContactRecords.h"
#include "InformMsgBox.h"
#include "AppLog.h"

namespace ShellPages {
namespace {

struct Slots
{
    ProjectPageFactory projectPage;
    NewProjectDialog newProject;
    JoinProjectDialog joinProject;
    ProjectViewDialog projectView;
    BusinessCardDialog businessCard;
    PersonCardDialog personCard;
    SelectAvatarFactory selectAvatar;
    TaskPageFactory taskPage;
};

Slots& registry()
{
    // A function-local static is built on its first use, so a setter that runs before any other
    // code touches the registry still finds it ready.
    static Slots registered;
    return registered;
}

// The notice for an empty slot; what was asked for goes to the log.
void notAvailable(const char* what, QWidget* parent)
{
    // The slot's description goes only to the lcApp debug log; the user sees the same fixed text
    // whichever slot is empty.
    qCDebug(lcApp) << what << "is not available in this build";
    InformMsgBox::prompt(notAvailableText(), parent);
}

} // namespace

// Each setter replaces any function set earlier, and setting an empty one makes the slot count as
// unavailable again.
void setProjectPage(ProjectPageFactory factory) { registry().projectPage = std::move(factory); }
void setNewProjectDialog(NewProjectDialog dialog) { registry().newProject = std::move(dialog); }
void setJoinProjectDialog(JoinProjectDialog dialog) { registry().joinProject = std::move(dialog); }
void setProjectViewDialog(ProjectViewDialog dialog) { registry().projectView = std::move(dialog); }
void setBusinessCardDialog(BusinessCardDialog dialog) { registry().businessCard = std::move(dialog); }
void setPersonCardDialog(PersonCardDialog dialog) { registry().personCard = std::move(dialog); }
void setSelectAvatar(SelectAvatarFactory factory) { registry().selectAvatar = std::move(factory); }
void setTaskPage(TaskPageFactory factory) { registry().taskPage = std::move(factory); }

QString notAvailableText()
{
    return QStringLiteral("该功能暂未开放");
}

PrjMainFrame* createProjectPage(QWidget* parent)
{
    // The caller gets null after the notice has been shown and must check for it before using the
    // page.
    if (!registry().projectPage) {
        notAvailable("the project page", parent);
        return nullptr;
    }
    return registry().projectPage(parent);
}

int runNewProjectDialog(QWidget* parent, const std::function<void(IProjectInfo*)>& created)
{
    if (!registry().newProject) {
        notAvailable("the new-project dialog", parent);
        return 0;
    }
    return registry().newProject(parent, created);
}

int runJoinProjectDialog(const QString& prjId, QWidget* parent)
{
    if (!registry().joinProject) {
        notAvailable("the join dialog", parent);
        return 0;
    }
    return registry().joinProject(prjId, parent);
}

int runProjectViewDialog(IProjectInfo* project, bool member, QWidget* parent)
{
    if (!registry().projectView) {
        notAvailable("the project view dialog", parent);
        return 0;
    }
    return registry().projectView(project, member, parent);
}

SelectAvatar* createSelectAvatar(QWidget* parent)
{
    if (!registry().selectAvatar) {
        notAvailable("the avatar picker", parent);
        return nullptr;
    }
    return registry().selectAvatar(parent);
}

ProjectTaskPage* createTaskPage(QWidget* parent)
{
    // An empty task slot is only logged, with no notice, so the caller's null result is the only
    // sign the page is missing.
    if (!registry().taskPage) {
        qCDebug(lcApp) << "the task page is not available in this build";
        return nullptr;
    }
    return registry().taskPage(parent);
}

std::shared_ptr<IBusinessCard> runBusinessCardDialog(SimpleUserInfo* user, QWidget* parent)
{
    auto& dialog = registry().businessCard;
    if (!dialog) {
        notAvailable("the personal information dialog", parent);
        return {};
    }
    return dialog(user, parent);
}

bool runPersonCardDialog(const QString& userId, QString& name, QWidget* parent)
{
    auto& dialog = registry().personCard;
    if (!dialog) {
        notAvailable("a person's card", parent);
        return false;
    }
    return dialog(userId, name, parent);
}

} // namespace ShellPages
