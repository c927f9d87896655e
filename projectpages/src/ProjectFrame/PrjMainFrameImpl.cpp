/*
 * Shows one open project at a time: the title bar over the project's content pages. enterProject()
 * fetches the project and its members from the backend. It refuses entry when the signed-in user
 * is not among the members, and only then keeps the project and hands it to the pages. The title
 * bar's back path and the content's both go through onBackToHome(), which makes the content leave
 * before backToHome is emitted.
 */
#include "ProjectFrame/PrjMainFrameImpl.h"

#include "IPrjDataStorager.h"
#include "IProjectInfo.h"
#include "InformMsgBox.h"
#include "ProjectFrame/PrjContent/PrjContent.h"
#include "ProjectFrame/PrjFrameTitlebar.h"
#include "ProjectStoragers.h"
#include "Session/UserSession.h"
#include "VNsNmLayout.h"
#include "details/ProjectPagesLog.h"

#include <algorithm>

namespace {

// Deleter for the shared pointer: projects from the storager are released, not deleted, and a null
// one is skipped.
void releaseProject(IProjectInfo* project)
{
    if (project)
        project->release();
}

} // namespace

PrjMainFrameImpl::PrjMainFrameImpl(QWidget* parent)
    : PrjMainFrame(parent)
    , m_titleBar(new PrjFrameTitlebar(this))
    , m_content(new PrjContent(this))
{
    auto* layout = new VNsNmLayout(this);
    layout->addWidget(m_titleBar);
    layout->addWidget(m_content);

    connect(m_content, &PrjContent::backToHome, this, &PrjMainFrameImpl::onBackToHome);
    connect(m_titleBar, &PrjFrameTitlebar::backToHome, this, &PrjMainFrameImpl::onBackToHome);
    connect(m_content, &PrjContent::exitedProject, this, &PrjMainFrame::exitedProject);
    connect(m_content, &PrjContent::prjInfoChanged, this, &PrjMainFrameImpl::onPrjInfoChanged);
}

PrjMainFrameImpl::~PrjMainFrameImpl()
{
    // The pages were given the project; they go before it is released.
    delete m_content;
}

bool PrjMainFrameImpl::enterProject(const QString& prjId)
{
    IPrjDataStorager& storager = prjDataStorager();
    std::shared_ptr<IProjectInfo> project(storager.getProject(prjId), releaseProject);
    if (!project) {
        InformMsgBox::prompt(QStringLiteral("获取项目信息失败，可能是项目被解散了或者网络问题哦"), this);
        return false;
    }
    QList<ProjectMember> members;
    if (!storager.getMembers(prjId, members)) {
        InformMsgBox::prompt(QStringLiteral("获取项目信息失败，可能网络问题哦"), this);
        return false;
    }
    const QString userId = UserSession::instance().userId();
    // Compares each member with the user id; a user missing from the list has left the project, so
    // listeners are told through exitedProject.
    if (std::find(members.cbegin(), members.cend(), userId) == members.cend()) {
        qCInfo(lcProjectPages).noquote() << "no longer a member of" << prjId;
        InformMsgBox::prompt(QStringLiteral("你已经退出了这个项目!"), this);
        emit exitedProject(prjId);
        return false;
    }
    // The previous project is dropped only here, after every check passed, so a failed entry keeps
    // the open project as it was.
    m_project = std::move(project);
    m_titleBar->setProjectName(m_project->name());
    m_content->setProject(m_project.get(), prjId, userId);
    return true;
}

void PrjMainFrameImpl::saveConfig()
{
    m_content->saveConfig();
}

void PrjMainFrameImpl::showPrjOverview()
{
    m_content->showOverview();
}

void PrjMainFrameImpl::onPrjInfoChanged(IProjectInfo* info)
{
    if (info)
        m_titleBar->setProjectName(info->name());
    emit prjInfoChanged(info);
}

void PrjMainFrameImpl::onBackToHome()
{
    m_content->leave();
    emit backToHome();
}
