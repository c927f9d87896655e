#include "details/PageViewScrollArea.h"

#include "details/DynDataController.h"
#include "details/DynamicPage.h"

#include <QScrollBar>

PageViewScrollArea::PageViewScrollArea(QWidget* parent)
    : DynScrollArea(true, parent)
{
    connect(dynDataCtrler(), &DynDataController::groupMsgNum, this, &DynScrollArea::groupMsgNum, Qt::QueuedConnection);
}

void PageViewScrollArea::showPage(int page)
{
    // Emptying the page moves the scroll bar, which may ask for page 1 again.
    if (m_showing)
        return;
    m_showing = true;
    m_currentPage = page;
    DynamicPage* entries = this->page();
    entries->onResetDynData();
    if (page == 1)
        resetNewMsgCount();
    const QList<SDynData*> records = dynDataCtrler()->fetchDynData(page, m_pageSize);
    if (!records.isEmpty()) {
        entries->updateTime();
        entries->addDynInfo(records, true);
        verticalScrollBar()->setValue(0);
    }
    m_showing = false;
}

void PageViewScrollArea::goTop()
{
    if (getNewMsgNum() > 0)
        showPage(1);
}

void PageViewScrollArea::onScrollBarValueChanged(int val)
{
    if (m_currentPage == 1 && val == verticalScrollBar()->minimum())
        showPage(1);
}

void PageViewScrollArea::onNewMessageReceived(bool)
{
    showPage(m_currentPage);
}

void PageViewScrollArea::wheelEvent(QWheelEvent* event)
{
    QScrollArea::wheelEvent(event);
}
