/*
 * Pages through a task's work reports and reads its readers through taskStorager(). Each report
 * becomes a TaskReportFrm that the controller keeps until reset or destruction. m_next moves by
 * the count received, and the picture folder is a static shared by every controller.
 */
#include "Task/FlowDataController.h"

#include "details/TaskPageLog.h"
#include "Task/TaskReportFrm.h"
#include "Task/TaskStorager.h"

#include "IDVNPrjTaskStorager.h"
#include "TileFolders.h"

#include "pb_hxr.pb.h"

#include <algorithm>
#include <vector>

namespace {

QString& pictureCache()
{
    // A function-local static shared by all controllers, so the last setTaskId decides the folder.
    static QString folder;
    return folder;
}

} // namespace

FlowDataController::FlowDataController(QObject* parent)
    : QObject(parent)
{
}

FlowDataController::~FlowDataController()
{
    qDeleteAll(m_cache);
}

QString FlowDataController::pictureFolder()
{
    return pictureCache();
}

void FlowDataController::setTaskId(const QString& id)
{
    m_taskId = id;
    pictureCache() = TileFolders::feedFolder(); // made when missing
}

void FlowDataController::reset()
{
    qDeleteAll(m_cache);
    m_cache.clear();
    m_next = 1;
}

QList<TaskReportFrm*> FlowDataController::fetchReports(int count)
{
    std::vector<pb_prj_t_task_report> reports;
    // On failure m_next stays, so the same page can be fetched again.
    if (!taskStorager().getTaskReports(m_taskId, m_next, count, reports)) {
        qCDebug(lcTaskPage, "failed to fetch task report info");
        return {};
    }
    QList<TaskReportFrm*> entries;
    for (const pb_prj_t_task_report& report : reports) {
        // Reports for which no entry is made are skipped, yet m_next still advances past them.
        if (TaskReportFrm* entry = makeReportFrm(&report))
            entries.append(entry);
    }
    // The sort is stable, so reports with equal times keep the order the storager gave them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TaskReportFrm* a, const TaskReportFrm* b) { return a->time() > b->time(); });
    m_cache.append(entries);
    // For example, m_next 1 with 20 reports received becomes 21.
    m_next += int(reports.size());
    return entries;
}

QStringList FlowDataController::fetchRecentlyRead(int count)
{
    std::vector<pb_prj_t_task_view> views;
    // Readers are always read from position 1; no position is kept for them.
    if (!taskStorager().getTaskViews(m_taskId, 1, count, views)) {
        qCDebug(lcTaskPage, "failed to fetch recently read member.");
        return {};
    }
    QStringList names;
    for (const pb_prj_t_task_view& view : views) {
        // Views without a name are skipped.
        if (view.has_f_name())
            names.append(QString::fromStdString(view.f_name()));
    }
    return names;
}
