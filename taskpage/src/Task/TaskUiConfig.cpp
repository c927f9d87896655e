/*
 * Remembers the task page's two filters per project in a settings store under the user's folder,
 * and writes them only when they change. set compares the new values with those already set in
 * this run, or else with what the store holds; on a difference it marks the object unsaved and
 * calls save. save writes every project held in memory, not just the changed one, then syncs.
 * While the store reports an error, the unsaved mark stays and a fresh store is opened on the same
 * file. Without a store, every read gives the defaults and save does nothing.
 */
#include "Task/TaskUiConfig.h"

#include "details/TaskPageLog.h"

#include "FolderNames.h"
#include "ProgramFolder.h"
#include "QSettingsWrapper.h"

namespace {

const QString kOnlyLookMine = QStringLiteral("onlyLookMine");
const QString kStatus = QStringLiteral("status");

} // namespace

TaskUiConfig::TaskUiConfig(const QString& userId)
{
    // A user id that is not one folder name leaves m_settings null, so get returns defaults and
    // save returns at once.
    if (!ProgramFolder::isSingleFolderName(userId)) {
        qCDebug(lcTaskPage) << "task page settings: not a user folder name:" << userId;
        return;
    }
    m_settings = std::make_unique<QSettingsWrapper>(
        QStringLiteral("%1/UserData/%2/taskUiConfig").arg(ProgramFolder::path(), userId));
}

TaskUiConfig::~TaskUiConfig() = default;

TaskUiConfig::Filters TaskUiConfig::get(const QString& projectId) const
{
    Filters filters;
    if (!m_settings || projectId.isEmpty())
        return filters;
    m_settings->beginGroup(projectId);
    filters.onlyLookMine = m_settings->value(kOnlyLookMine, false).toBool();
    filters.status = m_settings->value(kStatus, 0).toInt();
    m_settings->endGroup();
    return filters;
}

void TaskUiConfig::set(const QString& projectId, bool onlyLookMine, int status)
{
    if (projectId.isEmpty())
        return;
    const Filters filters{onlyLookMine, status};
    const auto known = m_projects.find(projectId);
    // Example: the first set for project p with (true, 2) finds nothing in memory and reads the
    // file's (false, 0), so it marks unsaved and writes; a second set with (true, 2) matches
    // memory and writes nothing.
    const Filters before = known != m_projects.end() ? known->second : get(projectId);
    m_projects[projectId] = filters;
    if (filters.onlyLookMine != before.onlyLookMine || filters.status != before.status)
        m_unsaved = true;
    save();
}

void TaskUiConfig::save()
{
    if (!m_settings || !m_unsaved)
        return;
    for (const auto& [projectId, filters] : m_projects) {
        m_settings->beginGroup(projectId);
        m_settings->write(kOnlyLookMine, filters.onlyLookMine);
        m_settings->write(kStatus, filters.status);
        m_settings->endGroup();
    }
    m_settings->sync();
    // Not written: the next save tries again, on a store of its own, since a
    // store keeps reporting its first error for the rest of its life.
    m_unsaved = m_settings->status() != QSettings::NoError;
    if (m_unsaved) {
        qCDebug(lcTaskPage) << "task page settings not written:" << m_settings->fileName();
        m_settings = std::make_unique<QSettingsWrapper>(m_settings->fileName());
    }
}
