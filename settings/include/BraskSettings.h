#pragma once

#include "DVNSettingsGlobal.h"
#include "UserLoginConfigInfo.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QVariant>

class QSettingsWrapper;
class SavedLogins;

// The program-wide settings in "<program folder>/config/settings.ini": options,
// style sheet, the main window's last position, saved logins and the avatar id.
// Made for one short use; nothing is cached, every read goes to the file.
class DVNSETTINGS_EXPORT BraskSettings
{
public:
    BraskSettings();
    ~BraskSettings();

    BraskSettings(const BraskSettings&) = delete;
    BraskSettings& operator=(const BraskSettings&) = delete;

    // The value of key inside group (an empty group is the top level).
    QVariant groupValue(const QString& key, const QString& group,
                        const QVariant& defaultValue = QVariant()) const;
    // Options live in the group "main".
    QVariant optionValue(const QString& key, const QVariant& defaultValue = QVariant()) const;
    void setOptionValue(const QString& key, const QVariant& value);
    // Writes what was set through this object to the file now. False when the
    // file could not be written (a full disk, a folder that may not be
    // written): the file keeps what it held, and the values set stay in
    // this process only, until a later write succeeds.
    bool save();
    // Removes a top-level entry: a group name removes the whole group,
    // "group/key" a single entry.
    void remove(const QString& key);

    void saveLastPosition(const QRect& rect);
    QRect lastPosition() const;

    // The style sheet file name; "default.qss" (and written back) when none is set.
    QString qssFile();

    int recentPlanNum() const;
    // Ignores counts below 1.
    void setRecentPlanNum(int n);

    // False (and nothing written) for an empty id.
    bool saveAvatarUuid(const QString& uuid);
    QString getAvatarUuid() const;

    // Stores info as the newest saved login; false when its user is empty.
    bool saveLoginInfo(const UserLoginConfigInfo& info);
    // Fills info with the saved login of user; false when there is none
    // (then only info.user is set).
    bool loadLoginInfo(const QString& user, UserLoginConfigInfo& info);
    // Appends every saved login to list, newest first; always true.
    bool loadLoginInfo(QList<UserLoginConfigInfo>& list);

private:
    QSettingsWrapper* m_settings;
    SavedLogins* m_logins;
};
