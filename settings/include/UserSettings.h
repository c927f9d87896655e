#pragma once

#include "DVNSettingsGlobal.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QSettingsWrapper;

// One signed-in user's settings in "<program folder>/UserData/<user>/Project.ini":
// current project, recently used plans, the task deletion prompt, the cloud
// file download folder and the feed's read position per project.
class DVNSETTINGS_EXPORT UserSettings
{
public:
    // user names the user's folder; it must be a single folder name; any
    // other text leaves the object detached (defaults, nothing written).
    explicit UserSettings(const QString& user);
    ~UserSettings();

    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    void setCurrentProject(const QString& id);
    QString currentProject() const;

    // Replaces the contents of list with the stored list.
    void recentPlan(QStringList& list) const;
    void setRecentPlan(const QStringList& list);
    // Appends first + "$" + second, keeping at most the three newest entries
    // once the list holds three or more.
    void appendRecentPlan(const QString& first, const QString& second);

    bool askDeleteTask() const;
    void setAskDeleteTask(bool ask);

    void saveCloudFileDownloadPath(const QString& path);
    QString loadCloudFileDownloadPath() const;

    // Ignored for an empty project id or a negative sequence id.
    void savePrjDynSeqId(const QString& projectId, int seqId);
    // Merges ids into the stored ones.
    void savePrjDynSeqId(const QHash<QString, int>& ids);
    QHash<QString, int> loadPrjDynSeqId() const;

private:
    QSettingsWrapper* m_settings; // null when the user text was refused
};
