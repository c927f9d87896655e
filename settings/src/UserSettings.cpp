/*
 * Stores one user's settings in that user's Project.ini, through a QSettingsWrapper that exists
 * only when the user text is accepted. Every accessor checks for that store first: without it,
 * setters do nothing and getters return their defaults (empty text, an empty list, true for the
 * deletion prompt, an empty hash). Plain values sit under "/main/...", and each project's sequence
 * id is a key of the group "PrjDynSeqId".
 */
#include "UserSettings.h"

#include "FolderNames.h"
#include "ProgramFolder.h"
#include "QSettingsWrapper.h"
#include "details/SettingsLog.h"

namespace {

const QString kCurrent = QStringLiteral("/main/current");
const QString kRecentPlan = QStringLiteral("/main/RecentPlan");
const QString kAskDeleteTask = QStringLiteral("/main/AskDeleteTask");
const QString kCloudFileInfo = QStringLiteral("/main/CloudFileInfo");
const QString kSeqIdGroup = QStringLiteral("PrjDynSeqId");
constexpr int kRecentPlanKeep = 3;

} // namespace

UserSettings::UserSettings(const QString& user)
    : m_settings(nullptr)
{
    // Refused text leaves m_settings null, and every other method checks for that before it
    // touches the file.
    if (!ProgramFolder::isSingleFolderName(user)) {
        qCDebug(lcSettings) << "UserSettings: not a user folder name:" << user;
        return;
    }
    m_settings = new QSettingsWrapper(
        QStringLiteral("%1/UserData/%2/%3").arg(ProgramFolder::path(), user, QStringLiteral("Project.ini")));
}

UserSettings::~UserSettings()
{
    delete m_settings;
}

void UserSettings::setCurrentProject(const QString& id)
{
    if (m_settings)
        m_settings->write(kCurrent, id);
}

QString UserSettings::currentProject() const
{
    return m_settings ? m_settings->value(kCurrent).toString() : QString();
}

void UserSettings::recentPlan(QStringList& list) const
{
    list = m_settings ? m_settings->value(kRecentPlan).toStringList() : QStringList();
}

void UserSettings::setRecentPlan(const QStringList& list)
{
    if (m_settings)
        m_settings->write(kRecentPlan, list);
}

void UserSettings::appendRecentPlan(const QString& first, const QString& second)
{
    if (!m_settings)
        return;
    QStringList list;
    recentPlan(list);
    // Drops one entry per call: for example, with ["a$1","b$2","c$3"] stored, appending "d" and
    // "4" stores ["b$2","c$3","d$4"].
    if (list.size() >= kRecentPlanKeep)
        list.removeFirst();
    list.append(first + QLatin1Char('$') + second);
    setRecentPlan(list);
}

bool UserSettings::askDeleteTask() const
{
    // Both a missing store and a missing entry give true, so the prompt is shown unless it was
    // turned off.
    return m_settings ? m_settings->value(kAskDeleteTask, true).toBool() : true;
}

void UserSettings::setAskDeleteTask(bool ask)
{
    if (m_settings)
        m_settings->write(kAskDeleteTask, ask);
}

void UserSettings::saveCloudFileDownloadPath(const QString& path)
{
    if (m_settings)
        m_settings->write(kCloudFileInfo, path);
}

QString UserSettings::loadCloudFileDownloadPath() const
{
    return m_settings ? m_settings->value(kCloudFileInfo).toString() : QString();
}

void UserSettings::savePrjDynSeqId(const QString& projectId, int seqId)
{
    // Checks a single entry before merging; the hash overload itself writes whatever keys and
    // values it is given.
    if (projectId.isEmpty() || seqId < 0)
        return;
    QHash<QString, int> one;
    one.insert(projectId, seqId);
    savePrjDynSeqId(one);
}

void UserSettings::savePrjDynSeqId(const QHash<QString, int>& ids)
{
    // This is a merge: keys of the group that are not in ids keep their values, and keys that are
    // in ids overwrite the stored ones.
    if (!m_settings || ids.isEmpty())
        return;
    m_settings->beginGroup(kSeqIdGroup);
    for (auto it = ids.constBegin(); it != ids.constEnd(); ++it)
        m_settings->write(it.key(), it.value());
    m_settings->endGroup();
}

QHash<QString, int> UserSettings::loadPrjDynSeqId() const
{
    QHash<QString, int> ids;
    if (!m_settings)
        return ids;
    m_settings->beginGroup(kSeqIdGroup);
    // childKeys lists only the keys directly inside the group; a value that is not a number loads
    // as 0.
    const QStringList keys = m_settings->childKeys();
    for (const QString& key : keys)
        ids.insert(key, m_settings->value(key).toInt());
    m_settings->endGroup();
    return ids;
}
