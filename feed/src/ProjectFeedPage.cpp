/*
 * Combines the paged scroll area with a page navigation bar below it and passes the scroll area's
 * message counts outward. Page changes flow one way: the bar emits pageChanged and the scroll area
 * shows that page, so goTop and onGotoPage go through the bar. One static information interface,
 * installed once, is shared by every page and read by the entry widgets.
 */
#include "ProjectFeedPage.h"

#include "details/PageNavigateWdt.h"
#include "details/PageViewScrollArea.h"

#include <QVBoxLayout>

// Null until InstallKexonInformation runs; readers check it and do nothing while it is null.
KexonInformation* ProjectFeedPage::m_infoInterface = nullptr;

ProjectFeedPage::ProjectFeedPage(bool, QWidget* parent)
    : KXFrame(QStringLiteral("no_border"), parent)
    , m_scrollArea(new PageViewScrollArea(this))
    , m_navigation(new PageNavigateWdt(this))
{
    connect(m_scrollArea, &DynScrollArea::newMsgNum, this, &ProjectFeedPage::newMsgNum);
    connect(m_scrollArea, &DynScrollArea::groupMsgNum, this, &ProjectFeedPage::onGroupMsgNum);
    // Every page shown is one the bar selected.
    connect(m_navigation, &PageNavigateWdt::pageChanged, m_scrollArea, &PageViewScrollArea::showPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The scroll area takes all spare height; the bar keeps its own.
    layout->addWidget(m_scrollArea, 1);
    layout->addWidget(m_navigation);
}

ProjectFeedPage::~ProjectFeedPage() = default;

void ProjectFeedPage::InstallKexonInformation(KexonInformation* information)
{
    m_infoInterface = information;
}

KexonInformation* ProjectFeedPage::infoInterface()
{
    return m_infoInterface;
}

void ProjectFeedPage::setProjUserId(const QString& projId, const QString& userId)
{
    if (m_scrollArea->setProjUserId(projId, userId)) {
        // Only a real change of project or user resets the bar and the remembered page.
        m_navigation->reset();
        m_scrollArea->forgetPage();
    }
}

QString ProjectFeedPage::getProjId() const
{
    return m_scrollArea->getProjId();
}

QString ProjectFeedPage::getUserId() const
{
    return m_scrollArea->getUserId();
}

bool ProjectFeedPage::isEmpty() const
{
    return m_scrollArea->isEmpty();
}

void ProjectFeedPage::goTop()
{
    if (m_scrollArea->getNewMsgNum() > 0)
        m_navigation->onGotoPage(1);
}

void ProjectFeedPage::fetchMoreDynData(bool first, bool backward)
{
    m_scrollArea->fetchMoreDynData(first, backward);
}

void ProjectFeedPage::onGotoPage(int pageIdx)
{
    m_navigation->onGotoPage(pageIdx);
}

void ProjectFeedPage::onGroupMsgNum(int msgNum)
{
    // The group's message total sizes the bar's page range.
    m_navigation->setTotalCount(msgNum);
}
