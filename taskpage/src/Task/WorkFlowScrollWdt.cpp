/*
 * Wraps a WorkFlowPage in a scroll area and feeds it batches of up to kBatch entries, fetched from
 * a FlowDataController for the current task id. Reaching the bottom of the scroll bar appends the
 * next batch. reload clears the page, resets the controller and fetches again from the start.
 */
#include "Task/WorkFlowScrollWdt.h"

#include "Task/FlowDataController.h"
#include "Task/WorkFlowPage.h"

#include <QScrollBar>

WorkFlowScrollWdt::WorkFlowScrollWdt(QWidget* parent)
    : KXScrollArea(parent)
    , m_controller(new FlowDataController(this))
    , m_page(new WorkFlowPage(this))
{
    setObjectName(QStringLiteral("no_border"));
    setWidgetResizable(true);
    m_page->setController(m_controller);
    setWidget(m_page);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &WorkFlowScrollWdt::onScrollBarValueChanged);
}

WorkFlowScrollWdt::~WorkFlowScrollWdt()
{
    // Deleting it in the destructor body makes it go before the page and the other child widgets,
    // which Qt deletes afterwards.
    delete m_controller;
}

void WorkFlowScrollWdt::setTaskId(const QString& id)
{
    // An unchanged id is not passed on, so the controller keeps its state.
    if (m_controller->taskId() != id)
        m_controller->setTaskId(id);
}

void WorkFlowScrollWdt::loadReports(bool fetch)
{
    if (!fetch)
        return;
    const QList<TaskReportFrm*> entries = m_controller->fetchReports(kBatch);
    if (entries.isEmpty())
        return;
    // Times of the entries already shown are refreshed only when a non-empty batch arrives, just
    // before that batch is appended.
    m_page->refreshTimes();
    m_page->addReports(entries, true);
}

void WorkFlowScrollWdt::reload()
{
    m_page->clear();
    m_controller->reset();
    loadReports(true);
}

QStringList WorkFlowScrollWdt::recentlyRead(int count)
{
    return m_controller->fetchRecentlyRead(count);
}

void WorkFlowScrollWdt::addReports(const QList<TaskReportFrm*>& entries)
{
    m_page->addReports(entries, true);
}

void WorkFlowScrollWdt::onScrollBarValueChanged(int val)
{
    // At the top, loadReports(false) returns at once, so only the bottom fetches.
    if (val == verticalScrollBar()->maximum())
        loadReports(true);
    else if (val == verticalScrollBar()->minimum())
        loadReports(false);
}
