#include "ProjectFrame/PrjContent/PrjContent.h"

#include "ProjectFrame/PrjContent/PrjContentPrivate.h"

#include "CloseActivity.h"
#include "CloudDocView.h"
#include "ContactRecords.h"
#include "DynScrollArea.h"
#include "IProjectInfo.h"
#include "InformMsgBox.h"
#include "KXVoice.h"
#include "Project/ProjectOverviewWdt.h"
#include "ProjectFeedPage.h"
#include "ProjectTaskPage.h"
#include "ShellPages.h"
#include "TabWidget.h"

#include <QLabel>
#include <QResizeEvent>

namespace {

// Stands in for a page this build of the program does not have.
QWidget* notAvailablePage(QWidget* parent)
{
    auto* label = new QLabel(ShellPages::notAvailableText(), parent);
    label->setObjectName(QStringLiteral("PrjContent_notAvailable"));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

PrjContent::PrjContent(QWidget* parent)
    : QFrame(parent)
    , m_tabs(nullptr)
    , d(std::make_unique<PrjContentPrivate>())
{
    setObjectName(QStringLiteral("PrjContent"));

    m_tabs = new TabWidget(this);
    m_tabs->setDocumentMode(true);
    m_tabs->setObjectName(QStringLiteral("PrjTabWidget"));

    // The feed's entries look the host up when clicked; it must be there
    // before the first of them exists.
    ProjectFeedPage::InstallKexonInformation(this);

    // The tab style draws each tab's caption and icon by its index: the pages
    // go in exactly this order, with empty texts.
    m_feedPage = new ProjectFeedPage(true, m_tabs);
    connect(m_feedPage, &ProjectFeedPage::newMsgNum, this, &PrjContent::onPrjDynNewMsgNum);
    d->feedIndex = m_tabs->addTab(m_feedPage, QString());

    m_cloudView = new CloudDocView(m_tabs);
    CloseActivity::instance().attach(m_cloudView);
    d->cloudIndex = m_tabs->addTab(m_cloudView, QString());

    m_taskPage = ShellPages::createTaskPage(m_tabs);
    if (m_taskPage) {
        m_taskObserver = m_taskPage->closeObserver();
        if (m_taskObserver)
            CloseActivity::instance().attach(m_taskObserver);
        d->taskIndex = m_tabs->addTab(m_taskPage, QString());
    } else {
        d->taskIndex = m_tabs->addTab(notAvailablePage(m_tabs), QString());
    }

    m_overview = new ProjectOverviewWdt(m_tabs);
    connect(m_overview, &ProjectOverviewWdt::exitedProject, this, &PrjContent::exitedProject);
    connect(m_overview, &ProjectOverviewWdt::prjInfoChanged, this, &PrjContent::prjInfoChanged);
    d->overviewIndex = m_tabs->addTab(m_overview, QString());

    m_aboutMe = new DynScrollArea(false, m_tabs);
    connect(m_aboutMe, &DynScrollArea::newMsgNum, this, &PrjContent::onAboutMeNewMsgNum);
    d->aboutMeIndex = m_tabs->addTab(m_aboutMe, QString());

    connect(m_tabs, &QTabWidget::currentChanged, this, &PrjContent::onCurrentTabChanged);
}

PrjContent::~PrjContent()
{
    // The feed must not call a host that is gone; a later host may have
    // replaced this one already.
    if (ProjectFeedPage::infoInterface() == this)
        ProjectFeedPage::InstallKexonInformation(nullptr);
    CloseActivity::instance().detach(m_cloudView);
    if (m_taskObserver)
        CloseActivity::instance().detach(m_taskObserver);
    // The pages go while this object is still whole; their removal must not
    // run the tab handling.
    disconnect(m_tabs, nullptr, this, nullptr);
    delete m_tabs;
}

void PrjContent::setProject(IProjectInfo* project, const QString& projId, const QString& userId)
{
    d->projectName = project ? project->name() : QString();
    d->projectId = projId;
    d->userId = userId;
    if (m_taskPage)
        m_taskPage->setProject(project);
    m_cloudView->loadConfig(userId);
    if (m_feedPage->getProjId() != projId)
        m_tabs->setNeedUpdated(d->feedIndex, 0);
    // The feed counts its unread records only once it knows the project; it
    // must, while another tab shows, for the badge.
    if (m_tabs->currentIndex() != d->feedIndex)
        m_feedPage->setProjUserId(projId, userId);
    onCurrentTabChanged(m_tabs->currentIndex());
}

void PrjContent::saveConfig()
{
    m_cloudView->saveConfig(d->userId);
}

void PrjContent::showOverview()
{
    if (m_tabs->currentIndex() == d->overviewIndex)
        onCurrentTabChanged(d->overviewIndex);
    else
        m_tabs->setCurrentIndex(d->overviewIndex);
}

void PrjContent::leave()
{
    if (m_tabs->currentIndex() == d->overviewIndex)
        m_overview->leave();
    m_lastIndex = -1;
}

void PrjContent::onCurrentTabChanged(int index)
{
    kx_stop_voice();
    m_cloudView->showTransferListFrame(false);
    // Before the first project there is nothing to show.
    if (!d->projectId.isEmpty()) {
        if (index == d->feedIndex) {
            m_feedPage->setProjUserId(d->projectId, d->userId);
            if (!m_feedPage->isEmpty())
                m_feedPage->goTop();
            else
                m_feedPage->onGotoPage(1);
        } else if (index == d->cloudIndex) {
            m_cloudView->setProjUserId(d->projectId, d->userId, d->projectName);
            m_cloudView->showTransferListFrame(true);
        } else if (index == d->taskIndex) {
            if (m_taskPage)
                m_taskPage->reload();
        } else if (index == d->overviewIndex) {
            m_overview->setProjUserId(d->projectId, d->userId);
        } else if (index == d->aboutMeIndex) {
            m_aboutMe->setProjUserId(d->projectId, d->userId);
            m_tabs->setNeedUpdated(d->aboutMeIndex, 0);
            if (!m_aboutMe->isEmpty())
                m_aboutMe->goTop();
            else
                m_aboutMe->fetchMoreDynData(true, true);
        }
    }
    // Left after the new page is ready: the overview stores an edit in hand.
    if (m_lastIndex == d->overviewIndex)
        m_overview->leave();
    m_lastIndex = index;
}

void PrjContent::onAboutMeNewMsgNum(int num)
{
    m_tabs->setNeedUpdated(d->aboutMeIndex, num);
}

void PrjContent::onPrjDynNewMsgNum(int num)
{
    m_tabs->setNeedUpdated(d->feedIndex, num);
}

void PrjContent::backToMain()
{
    emit backToHome();
}

void PrjContent::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_tabs->resize(event->size());
}

int PrjContent::showPersonalInfo(const QString& userId, QString& name, QWidget* parent)
{
    return ShellPages::runPersonCardDialog(userId, name, parent) ? 1 : 0;
}

void PrjContent::openTaskInfo(const QString& taskId, bool showInfo, QWidget* parent)
{
    if (!m_taskPage) {
        InformMsgBox::prompt(ShellPages::notAvailableText(), parent);
        return;
    }
    m_taskPage->showTask(taskId, showInfo, parent);
}

void PrjContent::showProjectInfo()
{
    m_tabs->setCurrentIndex(d->overviewIndex);
}

void PrjContent::locateCloudFile(const QString& fileId)
{
    m_tabs->setCurrentIndex(d->cloudIndex);
    m_cloudView->scrollToRow(fileId);
}
