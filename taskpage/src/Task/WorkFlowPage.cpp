/*
 * Lays out report entries in one column and keeps m_entries in the same top-to-bottom order as the
 * layout, so refreshing times and clearing walk exactly the entries shown. Entries are placed and
 * taken out here, but none is deleted.
 */
#include "Task/WorkFlowPage.h"

#include "details/TaskPageLog.h"
#include "Task/TaskReportFrm.h"

#include <QVBoxLayout>

WorkFlowPage::WorkFlowPage(QWidget* parent)
    : KXFrame(QStringLiteral("no_border"), parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    m_inner = new QVBoxLayout;
    m_inner->setContentsMargins(0, 0, 0, 0);
    m_inner->setSpacing(20);
    outer->addLayout(m_inner);
    // The stretch under the inner column keeps the entries packed at the top when they are few.
    outer->addStretch(1);
}

void WorkFlowPage::addReports(const QList<TaskReportFrm*>& entries, bool append)
{
    if (append) {
        for (TaskReportFrm* entry : entries)
            addTaskReportWdt(entry, false);
        return;
    }
    // Inserting at the top in reverse keeps the batch's own order: for [a, b], b goes in first and
    // a then lands above it.
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        addTaskReportWdt(*it, true);
}

void WorkFlowPage::addTaskReportWdt(TaskReportFrm* entry, bool top)
{
    if (!entry) {
        qCWarning(lcTaskPage, "WorkFlowPage::addTaskReportWdt--invalid DynData.");
        return;
    }
    if (top) {
        m_inner->insertWidget(0, entry);
        m_entries.prepend(entry);
    } else {
        m_inner->addWidget(entry);
        m_entries.append(entry);
    }
}

void WorkFlowPage::refreshTimes()
{
    for (TaskReportFrm* entry : qAsConst(m_entries))
        entry->refreshTime();
}

void WorkFlowPage::clear()
{
    // Entries leave the layout and the list but stay child widgets of the page until something
    // else deletes them.
    for (TaskReportFrm* entry : qAsConst(m_entries))
        m_inner->removeWidget(entry);
    m_entries.clear();
}
