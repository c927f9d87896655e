/*
 * Shows the feed one page at a time in a scroll area. showPage fetches a page of records from the
 * data controller, hands them to the page widget and then decides whether the empty-page note
 * shows. Pushes of new messages are merged by a zero-interval single-shot timer into one re-show
 * of the current page. Scrolling back to the top of page 1 also re-shows that page. The
 * controller's group-count and nothing-new signals arrive queued.
 */
#include "details/PageViewScrollArea.h"

#include "details/DynDataController.h"
#include "details/DynamicPage.h"

#include <QScrollBar>

PageViewScrollArea::PageViewScrollArea(QWidget* parent)
    : DynScrollArea(true, parent)
{
    connect(dynDataCtrler(), &DynDataController::groupMsgNum, this, &DynScrollArea::groupMsgNum, Qt::QueuedConnection);
    // Several arrivals in one event-loop pass start the timer once and cause a single re-show.
    m_arrivals.setSingleShot(true);
    m_arrivals.setInterval(0);
    connect(&m_arrivals, &QTimer::timeout, this, [this] { showPage(m_currentPage); });
    connect(dynDataCtrler(), &DynDataController::nothingNewReceived, this, &PageViewScrollArea::updateEmptyNote,
            Qt::QueuedConnection);
}

void PageViewScrollArea::showPage(int page)
{
    // Emptying the page moves the scroll bar, which may ask for page 1 again.
    if (m_showing)
        return;
    m_showing = true;
    // A pending re-show is dropped, since this call fetches fresh records anyway.
    m_arrivals.stop();
    DynamicPage* entries = this->page();
    // Another page starts empty; the same one keeps what it still shows.
    if (page != m_currentPage)
        entries->onResetDynData();
    m_currentPage = page;
    if (page == 1)
        resetNewMsgCount();
    const QList<SDynData*> records = dynDataCtrler()->fetchDynData(page, m_pageSize);
    entries->updateTime();
    entries->showRecords(records);
    // An empty fetch leaves the scroll position where it was.
    if (!records.isEmpty())
        verticalScrollBar()->setValue(0);
    updateEmptyNote();
    m_showing = false;
}

void PageViewScrollArea::updateEmptyNote()
{
    DynamicPage* entries = page();
    // The note shows only when the page has no entries, is not being built and the controller
    // awaits no records.
    entries->setEmptyNoteShown(entries->isEmpty() && !entries->isBuilding()
                               && !dynDataCtrler()->isWaitingForRecords());
}

void PageViewScrollArea::goTop()
{
    if (getNewMsgNum() > 0)
        showPage(1);
}

void PageViewScrollArea::onScrollBarValueChanged(int val)
{
    // On page 1, reaching the top of the scroll range re-shows page 1, which also clears the
    // new-message count.
    if (m_currentPage == 1 && val == verticalScrollBar()->minimum())
        showPage(1);
}

void PageViewScrollArea::onNewMessageReceived(bool)
{
    if (!m_arrivals.isActive())
        m_arrivals.start();
}

void PageViewScrollArea::wheelEvent(QWheelEvent* event)
{
    // Calls QScrollArea's handler directly, so any wheel handling DynScrollArea adds is skipped
    // here.
    QScrollArea::wheelEvent(event);
}
